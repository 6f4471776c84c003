// The Debian package: what it installs, what it depends on, and that removing
// it runs nothing that could touch users' data.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ToolResult {
    int exitCode = -1;
    QString output;
};

ToolResult runTool(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(300000) || tool.exitStatus() != QProcess::NormalExit)
        return {-1, program + QStringLiteral(" did not finish")};
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError())};
}

class DebPackageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new QTemporaryDir;
        const ToolResult cpack =
            runTool(QStringLiteral(TESMI_CPACK), {"-G", "DEB", "--config", TESMI_CPACK_CONFIG, "-B", folder_->path()});
        ASSERT_EQ(cpack.exitCode, 0) << cpack.output.toStdString();
    }

    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }

    static QString package()
    {
        const QStringList built = QDir(folder_->path()).entryList({"*.deb"}, QDir::Files);
        return built.size() == 1 ? QDir(folder_->path()).filePath(built.front()) : QString();
    }

    static QString field(const QString &name)
    {
        return runTool("dpkg-deb", {"--field", package(), name}).output.trimmed();
    }

    // Every path the package installs, without dpkg-deb's leading "./", links as "path -> target".
    static QStringList contents()
    {
        QStringList paths;
        for (const QString &line :
             runTool("dpkg-deb", {"--contents", package()}).output.split('\n', Qt::SkipEmptyParts))
            paths << line.mid(line.indexOf(QStringLiteral(" ./")) + 3);
        return paths;
    }

    static QTemporaryDir *folder_;
};

QTemporaryDir *DebPackageTest::folder_ = nullptr;

TEST_F(DebPackageTest, IsNamedForProgramVersionAndArchitecture)
{
    ASSERT_FALSE(package().isEmpty()) << "no single package built";
    EXPECT_EQ(QFileInfo(package()).fileName().toStdString(),
              "tesmitrainer_" TESMI_VERSION "_" + field("Architecture").toStdString() + ".deb");
    EXPECT_EQ(field("Package").toStdString(), "tesmitrainer");
    EXPECT_EQ(field("Version").toStdString(), TESMI_VERSION);
    EXPECT_EQ(field("Section").toStdString(), "education");
}

TEST_F(DebPackageTest, InstallsProgramFolderAndDesktopFilesUnderUsr)
{
    const QStringList paths = contents();
    QStringList expected = {
        "usr/bin/tesmitrainer -> ../lib/tesmitrainer/tesmitrainer",
        "usr/lib/tesmitrainer/tesmitrainer",
        "usr/lib/tesmitrainer/cars.dll",
        "usr/lib/tesmitrainer/per-user-data",
        "usr/share/applications/tesmitrainer.desktop",
        "usr/share/metainfo/io.github.tesmitrainer.TesmiTrainer.metainfo.xml",
    };
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        expected << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/tesmitrainer.png").arg(size);
    for (const QString &dictionary : QDir(QStringLiteral(TESMI_DICTIONARIES)).entryList(QDir::Files))
        expected << QStringLiteral("usr/lib/tesmitrainer/dictionaries/") + dictionary;
    for (const QString &path : expected)
        EXPECT_TRUE(paths.contains(path)) << path.toStdString();

    // Folders aside, nothing more: no build tools, tests or benchmarks.
    const QStringList files = paths.filter(QRegularExpression(QStringLiteral("[^/]$")));
    EXPECT_EQ(files.size(), expected.size()) << files.join('\n').toStdString();
}

TEST_F(DebPackageTest, DependsOnWhatTheProgramLinksAndLoads)
{
    QStringList depends;
    for (const QString &dependency : field("Depends").split(','))
        depends << dependency.trimmed().section(' ', 0, 0);
    for (const char *name :
         {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libsqlite3-0", "libx11-6", "qt6-qpa-plugins", "libcurl4",
          "fonts-dejavu-core", "fonts-dejavu-extra", "fonts-liberation2", "qt6-translations-l10n"})
        EXPECT_TRUE(depends.contains(QLatin1String(name)))
            << name << " missing from " << depends.join(", ").toStdString();
}

// The packages scripts/setup installs on a build machine.
QStringList setupPackages()
{
    QFile setup(QStringLiteral(TESMI_SETUP));
    if (!setup.open(QIODevice::ReadOnly))
        return {};
    const QString script = QString::fromUtf8(setup.readAll());
    const QString opening = QStringLiteral("packages=(");
    const qsizetype start = script.indexOf(opening);
    const qsizetype end = script.indexOf(')', start);
    if (start < 0 || end < 0)
        return {};
    const qsizetype first = start + opening.size();
    return script.mid(first, end - first).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The window tests must see the fonts and Qt's translations a user's machine gets.
TEST_F(DebPackageTest, TheLooksItDependsOnAreInstalledForTheTests)
{
    const QStringList installed = setupPackages();
    ASSERT_FALSE(installed.isEmpty()) << "no package list in " TESMI_SETUP;
    for (const QString &dependency : field("Depends").split(',')) {
        const QString name = dependency.trimmed().section(' ', 0, 0);
        if (name.startsWith(QLatin1String("fonts-")) || name.startsWith(QLatin1String("qt6-translations")))
            EXPECT_TRUE(installed.contains(name)) << name.toStdString() << " missing from scripts/setup";
    }
}

TEST_F(DebPackageTest, RemovalRunsNoScriptThatCouldTouchUsersData)
{
    QTemporaryDir control;
    ASSERT_EQ(runTool("dpkg-deb", {"--control", package(), control.path()}).exitCode, 0);
    EXPECT_EQ(QDir(control.path()).entryList(QDir::Files, QDir::Name).join(' ').toStdString(), "control md5sums");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
