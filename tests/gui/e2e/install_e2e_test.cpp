// The program installed the way a desktop program is: its files where the
// desktop looks for them, the validators' verdict on its desktop entry and
// metainfo, and a start from the menu by a user of the computer.
#include "XSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace tesmi::e2e;

namespace {

const QString kPrefix = QStringLiteral("/usr/local");
const QString kDesktopEntry = QStringLiteral("share/applications/tesmitrainer.desktop");
const QString kMetainfo = QStringLiteral("share/metainfo/io.github.tesmitrainer.TesmiTrainer.metainfo.xml");

// The files the package puts in the program's folder.
const std::string kInstalledFiles = "cars.dll per-user-data tesmitrainer";

const QFile::Permissions kReadableByAll =
    QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

struct ToolResult {
    int exitCode = -1;
    QString output;
};

ToolResult runTool(const QString &program, const QStringList &arguments,
                   const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(program, arguments);
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit)
        return {-1, program + QStringLiteral(" did not finish")};
    return {tool.exitCode(), QString::fromUtf8(tool.readAll())};
}

// The names of the files in a folder, in name order.
std::string filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name).join(' ').toStdString();
}

// The value of `key` in the [Desktop Entry] group of a desktop entry file.
QString desktopEntryValue(const QString &file, const QString &key)
{
    QFile entry(file);
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream lines(&entry);
    bool inGroup = false;
    for (QString line = lines.readLine(); !line.isNull(); line = lines.readLine()) {
        if (line.startsWith('['))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.startsWith(key + '='))
            return line.mid(key.size() + 1);
    }
    return {};
}

class InstallE2ETest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stage stands for the root folder, which every user may enter.
        QFile::setPermissions(stage_.path(), kReadableByAll | QFile::WriteOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), stage_.path());
        const ToolResult install =
            runTool(QStringLiteral(TESMI_CMAKE), {"--install", TESMI_BUILD_DIR, "--prefix", kPrefix}, env);
        ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    }

    QString installed(const QString &path = {}) const { return stage_.path() + kPrefix + '/' + path; }

    QTemporaryDir stage_;
};

TEST_F(InstallE2ETest, ProgramSharesItsFolderWithCarsPackAndDictionaries)
{
    const QString program = installed("lib/tesmitrainer/tesmitrainer");
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    const QFileInfo link(installed("bin/tesmitrainer"));
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.canonicalFilePath(), QFileInfo(program).canonicalFilePath());
    EXPECT_GT(QFileInfo(installed("lib/tesmitrainer/cars.dll")).size(), 0);

    const std::string bundled = filesIn(QStringLiteral(TESMI_DICTIONARIES));
    ASSERT_FALSE(bundled.empty());
    EXPECT_EQ(filesIn(installed("lib/tesmitrainer/dictionaries")), bundled);
}

TEST_F(InstallE2ETest, IconComesInEverySizeDesktopsShow)
{
    const QString icon = desktopEntryValue(installed(kDesktopEntry), "Icon");
    ASSERT_EQ(icon.toStdString(), "tesmitrainer");
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImageReader reader(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(icon)));
        EXPECT_EQ(reader.format(), "png") << size;
        EXPECT_EQ(reader.size(), QSize(size, size)) << size;
    }
}

TEST_F(InstallE2ETest, DesktopEntryPassesItsValidatorWithoutHints)
{
    const ToolResult verdict = runTool(QStringLiteral("desktop-file-validate"), {installed(kDesktopEntry)});
    EXPECT_EQ(verdict.exitCode, 0);
    EXPECT_EQ(verdict.output.toStdString(), "");
}

TEST_F(InstallE2ETest, MetainfoPassesItsValidatorAlone)
{
    const ToolResult verdict = runTool(QStringLiteral("appstreamcli"), {"validate", "--no-net", installed(kMetainfo)});
    EXPECT_EQ(verdict.exitCode, 0) << verdict.output.toStdString();
}

TEST_F(InstallE2ETest, MetainfoPassesItsValidatorWithDesktopEntry)
{
    // The tree check also finds the desktop entry the metainfo launches.
    const ToolResult verdict = runTool(QStringLiteral("appstreamcli"), {"validate-tree", "--no-net", installed()});
    EXPECT_EQ(verdict.exitCode, 0) << verdict.output.toStdString();
}

// Who starts the installed program: a user of the computer, or the owner of its
// folder, who may write there (root always may).
enum class Starter { User, FolderOwner };

// The installed program started as a desktop's menu starts it: the entry's
// command line, in a session whose language is English, for a user with a home
// folder of their own.
class MenuStart : public RunningProgram {
public:
    MenuStart(const QString &programFolder, Starter starter = Starter::User)
        : programFolder_(programFolder), asNobody_(starter == Starter::User && runsAsRoot())
    {
        QDir(home_.path()).mkdir(QStringLiteral("runtime"));
        QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (starter == Starter::FolderOwner)
            return;
        // An installed program's folder is closed to its users, but the stage
        // belongs to whoever runs the test: close it by hand. Root passes every
        // permission check, so as root the program runs as nobody.
        QFile::setPermissions(programFolder_, kReadableByAll);
        if (asNobody_)
            handHomeToNobody();
    }

    ~MenuStart()
    {
        kill();
        QFile::setPermissions(programFolder_, kReadableByAll | QFile::WriteOwner);
    }

    void start(const QString &binFolder, const QString &command)
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), binFolder + QStringLiteral(":/usr/bin:/bin"));
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        QStringList arguments = QProcess::splitCommand(command);
        if (asNobody_)
            arguments = asNobody() + arguments;
        const QString program = arguments.takeFirst();
        startCommand(program, arguments, env);
    }

    QString perUserDataFile(const QString &name) const
    {
        return home_.filePath(QStringLiteral(".local/share/TesmiTrainer/") + name);
    }

private:
    static bool runsAsRoot() { return geteuid() == 0; }

    QString runtimeDir() const { return home_.filePath(QStringLiteral("runtime")); }

    void handHomeToNobody()
    {
        const passwd *nobody = getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        for (const QString &folder : {home_.path(), runtimeDir()})
            ASSERT_EQ(chown(QFile::encodeName(folder).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    }

    static QStringList asNobody() { return {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"}; }

    QString programFolder_;
    bool asNobody_;
    QTemporaryDir home_;
};

TEST_F(InstallE2ETest, MenuStartsProgramThatKeepsDataInUsersOwnFolder)
{
    const QString entry = installed(kDesktopEntry);
    MenuStart run(installed("lib/tesmitrainer"));
    run.start(installed("bin"), desktopEntryValue(entry, "Exec"));
    const unsigned long main = run.waitForMainWindow();
    ASSERT_NE(main, 0u) << "no main window: the program refused to start";
    EXPECT_EQ(XSession::instance().windowClass(main).toStdString(),
              desktopEntryValue(entry, "StartupWMClass").toStdString());
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(run.perUserDataFile("data.db")); }));

    // The dictionaries beside the installed program install into the user's data.
    const unsigned long firstRunMessage = run.waitForMessageBox();
    ASSERT_NE(firstRunMessage, 0u);
    XSession::instance().pressKey(firstRunMessage, "Return");
    const unsigned long repository = run.waitForRepository();
    ASSERT_NE(repository, 0u);
    XSession::instance().pressKey(repository, "space");
    const unsigned long installedMessage = run.waitForMessageBox();
    ASSERT_NE(installedMessage, 0u) << "no message after the installation";
    XSession::instance().pressKey(installedMessage, "Return");
    // The repository closes by itself only after a successful installation.
    ASSERT_TRUE(waitUntil([&] { return XSession::instance().windowsTitled("Репозиторий словарей").isEmpty(); }));

    ASSERT_TRUE(waitUntil([&] { return XSession::instance().windowsTitled("TesmiTrainer").size() == 1; }));
    XSession::instance().closeLikeUser(main);
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.exitCode(), 0);
    // Nothing of the run was written beside the program.
    EXPECT_EQ(filesIn(installed("lib/tesmitrainer")), kInstalledFiles);
}

TEST_F(InstallE2ETest, ProgramKeepsDataInUsersOwnFolderWhereItMayWriteBesideItself)
{
    // As root, or as the stage's owner: the program's folder takes files from
    // this user, but a package's folder must hold nothing the package did not bring.
    MenuStart run(installed("lib/tesmitrainer"), Starter::FolderOwner);
    run.start(installed("bin"), desktopEntryValue(installed(kDesktopEntry), "Exec"));
    ASSERT_NE(run.waitForMainWindow(), 0u) << "no main window: the program refused to start";
    // The database is open before the main window shows.
    EXPECT_TRUE(QFile::exists(run.perUserDataFile("data.db")));
    EXPECT_EQ(filesIn(installed("lib/tesmitrainer")), kInstalledFiles);
}

} // namespace
