// The Debian packages of the program and of its server: what they install,
// what they depend on, what their scripts do, and that the server's systemd
// unit passes systemd's own check.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Exit code and output of one external tool run; exitCode keeps -1 when the tool did not finish
// normally, so every check against 0 fails and the output names the program instead.
struct ToolResult {
    int exitCode = -1;
    QString output;
};

// Starts the program and waits up to 300000 ms, five minutes, for it to end; a timeout or a crash
// both give -1 with a short message, otherwise the exit code with standard output followed by
// standard error as UTF-8, joined rather than interleaved.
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
    // Builds the packages once for the whole suite with cpack's DEB generator into a temporary
    // folder that every test then reads; on failure cpack's own output is printed, and later tests
    // find no package there.
    static void SetUpTestSuite()
    {
        folder_ = new QTemporaryDir;
        const ToolResult cpack =
            runTool(QStringLiteral(TESMI_CPACK), {"-G", "DEB", "--config", TESMI_CPACK_CONFIG, "-B", folder_->path()});
        ASSERT_EQ(cpack.exitCode, 0) << cpack.output.toStdString();
    }

    // Deleting the QTemporaryDir removes the folder and the built packages with it; the pointer is
    // cleared so nothing reads a freed folder.
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }

    // The one package built of that name: the program's unless another is named.
    static QString package(const QString &name = kProgram)
    {
        // The pattern "name_*.deb" keeps the two packages apart, since "tesmitrainer_" never
        // matches "tesmi-server_"; with none or several matches the path is empty, so later
        // dpkg-deb calls fail and the naming tests report it first.
        const QStringList built = QDir(folder_->path()).entryList({name + "_*.deb"}, QDir::Files);
        return built.size() == 1 ? QDir(folder_->path()).filePath(built.front()) : QString();
    }

    static QString field(const QString &name, const QString &packageName = kProgram)
    {
        // dpkg-deb prints the value with a trailing newline, which trimmed() drops; because
        // runTool merges standard error, a failed call returns an error text rather than an empty
        // value.
        return runTool("dpkg-deb", {"--field", package(packageName), name}).output.trimmed();
    }

    // Every path the package installs, without dpkg-deb's leading "./", links as "path -> target".
    static QStringList contents(const QString &packageName = kProgram)
    {
        // Each line of the listing ends in " ./path", and mid() keeps what follows it; folders end
        // in "/", which the tests use to leave them out, and a line without " ./" comes back from
        // its third character on.
        QStringList paths;
        for (const QString &line :
             runTool("dpkg-deb", {"--contents", package(packageName)}).output.split('\n', Qt::SkipEmptyParts))
            paths << line.mid(line.indexOf(QStringLiteral(" ./")) + 3);
        return paths;
    }

    static QStringList depends(const QString &packageName = kProgram)
    {
        // Splits Depends on commas and keeps the first word of each, dropping version constraints:
        // "libc6 (>= 2.34)" gives "libc6", and an alternative "a | b" gives only "a".
        QStringList names;
        for (const QString &dependency : field("Depends", packageName).split(','))
            names << dependency.trimmed().section(' ', 0, 0);
        return names;
    }

    // The control files (scripts, conffiles) of a package, unpacked into `folder`.
    static bool unpackControl(const QString &packageName, const QString &folder)
    {
        // dpkg-deb --control unpacks the control archive of the package into `folder`; true only
        // when it exits with 0.
        return runTool("dpkg-deb", {"--control", package(packageName), folder}).exitCode == 0;
    }

    // Inline static, so the default arguments of package(), field(), contents() and depends() can
    // name it.
    static inline const QString kProgram = QStringLiteral("tesmitrainer");
    static inline const QString kServer = QStringLiteral("tesmi-server");
    // Owned by the suite: created in SetUpTestSuite, deleted in TearDownTestSuite and shared by
    // every test in between.
    static QTemporaryDir *folder_;
};

QTemporaryDir *DebPackageTest::folder_ = nullptr;

TEST_F(DebPackageTest, IsNamedForProgramVersionAndArchitecture)
{
    // Stops the test early, so the name comparison below is not made against an empty path.
    ASSERT_FALSE(package().isEmpty()) << "no single package built";
    // The adjacent literals and TESMI_VERSION are joined at compile time before the Architecture
    // field is appended, so with Architecture amd64 the name must end in "_amd64.deb".
    EXPECT_EQ(QFileInfo(package()).fileName().toStdString(),
              "tesmitrainer_" TESMI_VERSION "_" + field("Architecture").toStdString() + ".deb");
    EXPECT_EQ(field("Package").toStdString(), "tesmitrainer");
    EXPECT_EQ(field("Version").toStdString(), TESMI_VERSION);
    EXPECT_EQ(field("Section").toStdString(), "education");
}

TEST_F(DebPackageTest, InstallsProgramFolderAndDesktopFilesUnderUsr)
{
    const QStringList paths = contents();
    // Paths as contents() gives them: no leading "./", and the symlink in "path -> target" form,
    // so the link and its target are both checked.
    QStringList expected = {
        "usr/bin/tesmitrainer -> ../lib/tesmitrainer/tesmitrainer",
        "usr/lib/tesmitrainer/tesmitrainer",
        "usr/lib/tesmitrainer/cars.dll",
        "usr/lib/tesmitrainer/per-user-data",
        "usr/share/applications/tesmitrainer.desktop",
        "usr/share/metainfo/io.github.tesmitrainer.TesmiTrainer.metainfo.xml",
    };
    // The same argument fills both %1, so 48 gives "48x48"; seven sizes, seven icon paths.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        expected << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/tesmitrainer.png").arg(size);
    // One entry per file in the source dictionaries folder, so a dictionary added there is
    // expected in the package without editing this test.
    for (const QString &dictionary : QDir(QStringLiteral(TESMI_DICTIONARIES)).entryList(QDir::Files))
        expected << QStringLiteral("usr/lib/tesmitrainer/dictionaries/") + dictionary;
    // Every expected path must be listed; a missing one is named in the failure.
    for (const QString &path : expected)
        EXPECT_TRUE(paths.contains(path)) << path.toStdString();

    // Folders aside, nothing more: no build tools, tests or benchmarks.
    const QStringList files = paths.filter(QRegularExpression(QStringLiteral("[^/]$")));
    // The filter keeps lines not ending in "/", which means files and links; with every expected
    // path present, an equal count leaves no room for anything extra.
    EXPECT_EQ(files.size(), expected.size()) << files.join('\n').toStdString();
}

TEST_F(DebPackageTest, DependsOnWhatTheProgramLinksAndLoads)
{
    // Qualified because the local variable takes the member function's name.
    const QStringList depends = DebPackageTest::depends();
    // Each name must appear as a whole dependency name, with no version part.
    for (const char *name :
         {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libsqlite3-0", "libx11-6", "qt6-qpa-plugins", "libcurl4",
          "fonts-dejavu-core", "fonts-dejavu-extra", "fonts-liberation2", "qt6-translations-l10n"})
        EXPECT_TRUE(depends.contains(QLatin1String(name)))
            << name << " missing from " << depends.join(", ").toStdString();
}

// The packages scripts/setup installs on a build machine.
QStringList setupPackages()
{
    // An unreadable script yields an empty list, which the test that uses it turns into a failure.
    QFile setup(QStringLiteral(TESMI_SETUP));
    if (!setup.open(QIODevice::ReadOnly))
        return {};
    const QString script = QString::fromUtf8(setup.readAll());
    const QString opening = QStringLiteral("packages=(");
    // Takes the first "packages=(" and the first ")" after it; the words between, split on any
    // whitespace including newlines, are the package names, so a comment or a quote inside the
    // parentheses would come through as words too.
    const qsizetype start = script.indexOf(opening);
    const qsizetype end = script.indexOf(')', start);
    // Either marker missing gives an empty list rather than a slice of the wrong text.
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
    // Only fonts- and qt6-translations dependencies are compared, since those change what the
    // window tests render.
    for (const QString &dependency : field("Depends").split(',')) {
        const QString name = dependency.trimmed().section(' ', 0, 0);
        if (name.startsWith(QLatin1String("fonts-")) || name.startsWith(QLatin1String("qt6-translations"))) {
            EXPECT_TRUE(installed.contains(name)) << name.toStdString() << " missing from scripts/setup";
        }
    }
}

TEST_F(DebPackageTest, RemovalRunsNoScriptThatCouldTouchUsersData)
{
    // The temporary folder is removed with everything unpacked into it when the test ends.
    QTemporaryDir control;
    ASSERT_TRUE(unpackControl(kProgram, control.path()));
    // Files only, sorted by name and joined by spaces; exactly "control md5sums" means the package
    // carries no maintainer scripts and no conffiles.
    EXPECT_EQ(QDir(control.path()).entryList(QDir::Files, QDir::Name).join(' ').toStdString(), "control md5sums");
}

TEST_F(DebPackageTest, ServerPackageHoldsTheServiceItsSettingsAndItsGuide)
{
    ASSERT_FALSE(package(kServer).isEmpty()) << "no tesmi-server package built";
    EXPECT_EQ(QFileInfo(package(kServer)).fileName().toStdString(),
              "tesmi-server_" TESMI_VERSION "_" + field("Architecture", kServer).toStdString() + ".deb");
    EXPECT_EQ(field("Section", kServer).toStdString(), "net");
    const QStringList expected = {
        "etc/tesmi-server/server.ini",
        "usr/bin/tesmi-server",
        "usr/lib/systemd/system/tesmi-server.service",
        "usr/lib/sysusers.d/tesmi-server.conf",
        "usr/share/doc/tesmi-server/deploy.md",
    };
    // Files and links only, sorted so the comparison does not depend on dpkg-deb's order; the
    // expected list is already sorted, and joining both into one text makes the failure show the
    // whole difference.
    QStringList files = contents(kServer).filter(QRegularExpression(QStringLiteral("[^/]$")));
    files.sort();
    EXPECT_EQ(files.join('\n').toStdString(), QStringList(expected).join('\n').toStdString());
    // depends() is called once per name, so dpkg-deb runs three times.
    for (const char *name : {"libqt6core6", "libsqlite3-0", "systemd"})
        EXPECT_TRUE(depends(kServer).contains(QLatin1String(name))) << name;
    EXPECT_FALSE(contents().contains("usr/bin/tesmi-server")) << "the program's package leaves the server out";
}

TEST_F(DebPackageTest, ServerPackageMakesItsUserAndLeavesTheSettingsAndDataAlone)
{
    QTemporaryDir control;
    ASSERT_TRUE(unpackControl(kServer, control.path()));
    // A missing file reads as an empty string, so a missing postinst fails the contains check, and
    // the executable check below fails for any missing script.
    const auto read = [&control](const char *name) {
        QFile file(QDir(control.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // Trimmed text must be the single path, so a second conffile or a different path fails.
    EXPECT_EQ(read("conffiles").trimmed(), "/etc/tesmi-server/server.ini") << "the operator's edits survive upgrades";
    EXPECT_TRUE(read("postinst").contains("systemd-sysusers tesmi-server.conf"));
    for (const char *script : {"postinst", "prerm", "postrm"}) {
        EXPECT_TRUE(QFileInfo(QDir(control.path()).filePath(script)).isExecutable()) << script;
        // The word boundaries match "rm" or "userdel" as whole words only, so a word such as
        // "form" does not count.
        EXPECT_FALSE(read(script).contains(QRegularExpression(QStringLiteral("\\b(rm|userdel|deluser)\\b"))))
            << script << " must leave the data and the user alone";
    }
}

TEST_F(DebPackageTest, ServerUnitPassesSystemdsCheck)
{
    QTemporaryDir root;
    // Unpacks the whole package tree under a temporary root, so the unit, the binary and the
    // settings are read as installed.
    ASSERT_EQ(runTool("dpkg-deb", {"--extract", package(kServer), root.path()}).exitCode, 0);
    QFile unit(root.filePath("usr/lib/systemd/system/tesmi-server.service"));
    ASSERT_TRUE(unit.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(unit.readAll());
    // Each directive must appear followed by '\n', so a longer value on the same line does not
    // match, nor does a last line that lacks its newline.
    for (const char *line : {"User=tesmi-server", "StateDirectory=tesmi-server", "Restart=on-failure",
                             "ExecStart=/usr/bin/tesmi-server --config /etc/tesmi-server/server.ini",
                             "ProtectSystem=strict", "NoNewPrivileges=yes"})
        EXPECT_TRUE(text.contains(QLatin1String(line) + '\n')) << line;

    // systemd checks that the command exists: point it at the unpacked one.
    QFile checked(root.filePath("tesmi-server.service"));
    ASSERT_TRUE(checked.open(QIODevice::WriteOnly));
    // The copy is written at the root with every "/usr/bin/tesmi-server" replaced by the unpacked
    // binary's path; `text` is left unchanged, since replace() works on a copy.
    checked.write(QString(text).replace("/usr/bin/tesmi-server", root.filePath("usr/bin/tesmi-server")).toUtf8());
    checked.close();
    const ToolResult verify = runTool(QStringLiteral("systemd-analyze"), {"verify", checked.fileName()});
    EXPECT_EQ(verify.exitCode, 0);
    // systemd-analyze can print warnings and still exit with 0, so its output must also be empty.
    EXPECT_EQ(verify.output.toStdString(), "") << "every line of the unit understood";

    // Reads the packaged settings as an INI file; "server/data" is the "data" key of the [server]
    // group.
    const QSettings settings(root.filePath("etc/tesmi-server/server.ini"), QSettings::IniFormat);
    EXPECT_EQ(settings.value("server/data").toString().toStdString(), "/var/lib/tesmi-server");
    EXPECT_TRUE(settings.contains("people/moderators"));
}

} // namespace

int main(int argc, char **argv)
{
    // Created before Google Test starts, so every Qt object the tests create exists under an
    // application instance.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
