/*
 * Tests the dictionary repository dialog. Its rows list the .ttb files bundled in the test
 * directory's dictionaries folder and, when an [ftp1] server is configured, the files on a local
 * FTP server; each row has a state, a button and a fixed geometry. Installing runs a file's SQL
 * into the database, refused files show their reason, broken downloads leave nothing behind, and
 * an unreachable server adds only a status line. The opening tests drive F3 and the toolbar button
 * from the main window and check that the access switch blocks them.
 */
#include "online/RepositoryWindow.h"

#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "online/RepositoryController.h"
#include "online/ServiceAccess.h"
#include "storage/ModeName.h"
#include "storage/Settings.h"

#include "FtpServer.h"
#include "GuiFixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

// The bundled file of the regular mode, named with the same encoding the program uses, so no
// literal encoded name is needed.
const QString kRegularFile = EncodeModeName(kRegularMode) + ".ttb";

// Builds a dictionary file: two empty lines, a DROP and a CREATE of `table`, then `last`, then one
// line per text, each line ended with CRLF. The install test counts four rows from four texts, so
// each text line becomes one row. For table T and texts {"a"}, the result ends with "INSERT INTO T
// (type, subtype) VALUES ('text', 'text')\r\na\r\n".
QByteArray dictionary(const QString &table, const QStringList &texts,
                      const QString &last = QStringLiteral("INSERT INTO %1 (type, subtype) VALUES ('text', 'text')"))
{
    QStringList lines{"", "", "DROP TABLE IF EXISTS " + table,
                      "CREATE TABLE " + table + " (id INTEGER PRIMARY KEY, text TEXT, type TEXT, subtype TEXT)",
                      QString(last).replace("%1", table)};
    return ((lines + texts).join("\r\n") + "\r\n").toUtf8();
}

class RepositoryWindowTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        QDir(dir.path()).mkdir("dictionaries");
        // The "!"-prefixed copy of the same table is the one listed in the separate book box, in
        // the bslovar rows.
        bundle("AAAAaaab.ttb", dictionary("AAAAaaab", {"раз", "два"}));
        bundle("!AAAAaaab.ttb", dictionary("AAAAaaab", {"глава"}));
        bundle(kRegularFile, dictionary(EncodeModeName(kRegularMode), {"один", "два", "три", "четыре"}));
        // An upper-case extension with content that is not SQL; the rows test expects it to be
        // absent from the list.
        bundle("notes.TTB", "not listed");
    }

    // Writes into dictionaries/ under the test directory, replacing a file of the same name, which
    // the refusal test relies on.
    void bundle(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath("dictionaries/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The [ftp1] section names the repository server and replaces the whole servers ini.
    void configureServer(int port)
    {
        QFile ini(paths->serversIni());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[ftp1]\nhost=127.0.0.1\nport=%1\nuser=%2\npassword=%3\n")
                      .arg(port)
                      .arg(FtpServer::user(), FtpServer::password())
                      .toUtf8());
    }

    static QString text(QWidget *window, const QString &name)
    {
        // A missing label gives an empty string, so qWaitFor can poll for rows that the server
        // listing has not created yet.
        auto *label = child<QLabel>(window, name);
        return label ? label->text() : QString();
    }
};

TEST_F(RepositoryWindowTest, RowsShowBundledFilesInTheirBoxesWithStates)
{
    RepositoryWindow window(*context);
    window.ShowRepository();
    window.show();
    // Dictionaries in name order: Аб, then Обычный; the book in its own box.
    EXPECT_EQ(text(&window, "slovar0"), RepositorySizeText("Аб", dictionary("AAAAaaab", {"раз", "два"}).size()));
    EXPECT_EQ(text(&window, "status0"), "Доступен");
    EXPECT_EQ(child<QPushButton>(&window, "button0")->text(), "Установить");
    EXPECT_TRUE(text(&window, "slovar1").startsWith("Обычный ("));
    EXPECT_EQ(text(&window, "status1"), "Нужно обновить");
    EXPECT_EQ(child<QPushButton>(&window, "button1")->text(), "Обновить");
    EXPECT_EQ(window.findChild<QLabel *>("slovar2"), nullptr);
    EXPECT_TRUE(text(&window, "bslovar0").startsWith("Аб ("));
    EXPECT_EQ(text(&window, "bstatus0"), "Доступен");
    // With no server configured the status line stays empty.
    EXPECT_EQ(window.findChild<QLabel *>("serverStatus")->text(), QString()) << "no server configured, nothing to say";

    // Exact geometries pin the row layout in place.
    EXPECT_EQ(child<QWidget>(&window, "status1")->geometry(), QRect(252, 18, 108, 18));
    EXPECT_EQ(child<QWidget>(&window, "button1")->geometry(), QRect(372, 19, 98, 16));
    EXPECT_EQ(child<QWidget>(&window, "iB1"
                                      "1")
                  ->geometry()
                  .topLeft(),
              QPoint(250, 18));
    EXPECT_EQ(child<QWidget>(&window, "iB2"
                                      "1")
                  ->geometry()
                  .topLeft(),
              QPoint(360, 18));
    EXPECT_EQ(child<QWidget>(&window, "bB1"
                                      "0")
                  ->geometry()
                  .topLeft(),
              QPoint(250, 0));
    // Calling child for each name only checks that the widget exists.
    for (const char *name : {"Bev0", "bBev0",
                             "bB2"
                             "0",
                             "bbutton0"})
        child<QWidget>(&window, name);
    saveScreenshot(window, "repository_window");
}

TEST_F(RepositoryWindowTest, FilesThatCannotBeInstalledAreListedWithTheirReason)
{
    // A file that creates the settings table sorts after the other two rows and is refused.
    bundle("settings.ttb", dictionary("settings", {"x"}));
    RepositoryWindow window(*context);
    window.ShowRepository();
    window.show();
    // After Аб and Обычный in name order.
    EXPECT_TRUE(text(&window, "slovar2").startsWith("settings.ttb (")) << "named by its file";
    EXPECT_EQ(text(&window, "status2"), "Отклонен");
    EXPECT_TRUE(child<QWidget>(&window, "status2")->toolTip().contains("служебными данными"));
    // The refused row's button is disabled, and the status line says the file cannot be installed.
    EXPECT_FALSE(child<QPushButton>(&window, "button2")->isEnabled());
    EXPECT_TRUE(text(&window, "serverStatus").contains("установить нельзя"));
    saveScreenshot(window, "repository_window_refused");
}

TEST_F(RepositoryWindowTest, InstallingABundledFileKeepsItAndClosesTheWindow)
{
    RepositoryWindow window(*context);
    QSignalSpy installed(&window, &RepositoryWindow::dictionaryInstalled);
    // The click is queued on a zero timer so that it runs inside the event loop `exec` starts.
    QTimer::singleShot(0, [&] { QTest::mouseClick(child<QPushButton>(&window, "button1"), Qt::LeftButton); });
    window.exec();
    // The regular dictionary was already installed, so the message reports a reinstall.
    EXPECT_EQ(fake.prompts.messages, QStringList{"Словарь \"Обычный\" успешно переустановлен"});
    EXPECT_EQ(installed.count(), 1);
    EXPECT_FALSE(window.isVisible());
    // Four texts became four rows, and the bundled file is kept after installing.
    EXPECT_EQ(db->Query("SELECT count(*) FROM " + EncodeModeName(kRegularMode)).value(), "4");
    EXPECT_TRUE(QFile::exists(dir.filePath("dictionaries/" + kRegularFile)));

    // Showing the list again now marks the row as installed and offers to reinstall.
    window.ShowRepository();
    EXPECT_EQ(text(&window, "status1"), "Установлен");
    EXPECT_EQ(child<QPushButton>(&window, "button1")->text(), "Переустановить");
}

TEST_F(RepositoryWindowTest, RefusedFileShowsWhyAndKeepsTheWindowOpen)
{
    // The last line is replaced by a statement that drops the program's settings table.
    bundle("AAAAaaab.ttb", dictionary("AAAAaaab", {"раз"}, "DROP TABLE _settings"));
    RepositoryWindow window(*context);
    QSignalSpy installed(&window, &RepositoryWindow::dictionaryInstalled);
    window.ShowRepository();
    window.show();
    QTest::mouseClick(child<QPushButton>(&window, "button0"), Qt::LeftButton);
    ASSERT_EQ(fake.prompts.messages.size(), 1);
    // The refusal message quotes the offending statement.
    EXPECT_TRUE(fake.prompts.messages[0].contains("DROP TABLE _settings")) << fake.prompts.messages[0].toStdString();
    EXPECT_EQ(installed.count(), 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(child<QWidget>(&window, "RzPanel1")->isVisible());
    // Nothing ran: the settings table survives, the progress panel stays hidden and the row keeps
    // its state.
    EXPECT_TRUE(db->TableExists("_settings"));
    EXPECT_EQ(text(&window, "status0"), "Доступен");
}

TEST_F(RepositoryWindowTest, ServerFilesAreListedDownloadedInstalledAndRemoved)
{
    FtpServer server;
    server.put("AAAAaaab.ttb", dictionary("AAAAaaab", {"с сервера", "второй", "третий"}));
    server.put("AAAAaaac.ttb", dictionary("AAAAaaac", {"ав"}));
    // A file without the .ttb extension is not listed.
    server.put("readme.txt", "not listed");
    configureServer(server.port);
    RepositoryWindow window(*context);
    QSignalSpy installed(&window, &RepositoryWindow::dictionaryInstalled);
    window.ShowRepository();
    window.show();
    // The server listing arrives asynchronously, so the test waits for a third row to appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.findChild<QLabel *>("slovar2") != nullptr; }, 15000));
    // The server's files first, then the bundled ones it lacks; its Аб wins.
    EXPECT_EQ(text(&window, "slovar0"),
              RepositorySizeText("Аб", dictionary("AAAAaaab", {"с сервера", "второй", "третий"}).size()));
    EXPECT_EQ(text(&window, "slovar1"), RepositorySizeText("Ав", dictionary("AAAAaaac", {"ав"}).size()));
    EXPECT_TRUE(text(&window, "slovar2").startsWith("Обычный"));
    saveScreenshot(window, "repository_window_server");

    QTest::mouseClick(child<QPushButton>(&window, "button0"), Qt::LeftButton);
    // The progress panel is visible while the download runs.
    EXPECT_TRUE(child<QWidget>(&window, "RzPanel1")->isVisible());
    saveScreenshot(window, "repository_window_progress");
    ASSERT_TRUE(installed.wait(15000));
    EXPECT_EQ(fake.prompts.messages, QStringList{"Словарь \"Аб\" успешно переустановлен"});
    // The server's texts replaced the bundled ones, and the downloaded reply file was removed
    // afterwards.
    EXPECT_EQ(db->QueryColumn("SELECT text FROM AAAAaaab"), (QStringList{"с сервера", "второй", "третий"}));
    EXPECT_FALSE(QFile::exists(ReplyFilePath(*paths, "AAAAaaab.ttb")));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(RepositoryWindowTest, BrokenDownloadShowsTheReasonAndLeavesNothingBehind)
{
    FtpServer server(256 * 1024);
    // An 8 MiB file gives a progress maximum of 8 × 1024 = 8192, so the bar counts in KiB.
    server.put("AAAAaaac.ttb", QByteArray(8 * 1024 * 1024, 'x'));
    configureServer(server.port);
    RepositoryWindow window(*context);
    QSignalSpy installed(&window, &RepositoryWindow::dictionaryInstalled);
    window.ShowRepository();
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(&window, "slovar0").startsWith("Ав"); }, 15000));
    QTest::mouseClick(child<QPushButton>(&window, "button0"), Qt::LeftButton);
    auto *bar = child<QProgressBar>(&window, "ProgressBar1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() > 0; }, 15000));
    EXPECT_EQ(bar->maximum(), 8 * 1024);
    // Rejecting the dialog while the download is in flight does not close it.
    window.reject();
    EXPECT_TRUE(window.isVisible()) << "a download in flight keeps the window";
    // Stopping the server breaks the download. The failure message then arrives, and no table or
    // reply file is left.
    server.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.prompts.messages.isEmpty(); }, 15000));
    EXPECT_FALSE(child<QWidget>(&window, "RzPanel1")->isVisible());
    EXPECT_EQ(installed.count(), 0);
    EXPECT_FALSE(db->TableExists("AAAAaaac"));
    EXPECT_FALSE(QFile::exists(ReplyFilePath(*paths, "AAAAaaac.ttb")));
}

TEST_F(RepositoryWindowTest, UnreachableServerStillListsBundledFilesWithOneQuietLine)
{
    // Listening and then closing yields a local port on which connections are refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int port = closed.serverPort();
    closed.close();
    configureServer(port);
    RepositoryWindow window(*context);
    window.ShowRepository();
    auto *status = child<QLabel>(&window, "serverStatus");
    // The only sign of the failure is the status line; no message is shown and the bundled rows
    // are still listed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !status->text().isEmpty(); }, 15000));
    saveScreenshot(window, "repository_window_no_server");
    EXPECT_TRUE(fake.prompts.messages.isEmpty());
    EXPECT_TRUE(text(&window, "slovar0").startsWith("Аб ("));
}

class RepositoryOpeningTest : public RepositoryWindowTest {
protected:
    // Not a first run: the first-run step would open the repository by itself.
    std::unique_ptr<MainWindow> mainWindow()
    {
        firstRun = false;
        return startMainWindow();
    }
};

TEST_F(RepositoryOpeningTest, F3AndTheButtonOpenItUnlessAccessIsSwitchedOff)
{
    auto window = mainWindow();
    auto *button = child<QToolButton>(window.get(), "SpeedButton10");
    EXPECT_EQ(button->toolTip(), "Репозиторий словарей (F3)");
    int shown = 0;
    // Each opening needs its own arming, because a single-shot timer fires once. The timer runs
    // inside the dialog's modal loop, where it counts the showing and rejects the dialog.
    const auto closeWhenShown = [&] {
        QTimer::singleShot(0, [&] {
            auto *repository = window->findChild<QDialog *>("Form19");
            if (repository && repository->isVisible()) {
                ++shown;
                repository->reject();
            }
        });
    };
    const auto pressF3 = [&] {
        QApplication::setActiveWindow(window.get());
        QTest::keyClick(window.get(), Qt::Key_F3);
    };
    closeWhenShown();
    pressF3();
    closeWhenShown();
    button->click();
    EXPECT_EQ(shown, 2);

    context->accessSwitch.setTicked(true); // as the profile's check box does, saved or not
    pressF3();
    // The blocked opening shows only the message, and the count stays at 2.
    EXPECT_EQ(fake.prompts.messages, QStringList{"Доступ программы в Интернет ограничен в настройках профиля!"});
    EXPECT_EQ(shown, 2);
}

TEST_F(RepositoryOpeningTest, InstallingReturnsToRegularWithItsText)
{
    auto window = mainWindow();
    // The timer clicks the regular dictionary's button inside the dialog's loop, while `open`
    // blocks below it.
    QTimer::singleShot(0, [&] {
        auto *repository = window->findChild<QDialog *>("Form19");
        QTest::mouseClick(child<QPushButton>(repository, "button1"), Qt::LeftButton);
    });
    window->findChild<RepositoryController *>()->open();
    // After the install the main window returns to the regular mode.
    EXPECT_EQ(child<QLabel>(window.get(), "Label39")->text(), kRegularMode);
}

} // namespace
