/*
 * Exercises the profile dialog two ways: opened from the main window with F10, and built directly
 * as a ProfileWindow. It covers showing and changing the login, totals recomputed at each showing,
 * and the internet-access switch and auto-replace words that only the save button stores. It also
 * covers the login key checked against a local group server and the userbar upload to a local FTP
 * server. Servers are configured by writing the servers ini before the window exists, prompts are
 * answered and recorded through fake.prompts, and asynchronous outcomes are awaited with
 * QSignalSpy or QTest::qWaitFor bounded at 15 seconds.
 */
#include "online/ProfileWindow.h"

#include "modes/BuiltInModes.h"
#include "online/HttpClient.h"
#include "online/Login.h"
#include "online/LoginKey.h"
#include "online/Profile.h"
#include "online/ServiceRequests.h"
#include "online/UserbarUpload.h"
#include "progress/Points.h"
#include "race/AutoReplace.h"
#include "storage/Settings.h"

#include "FtpServer.h"
#include "GuiFixture.h"
#include "ModeFixture.h"
#include "TesmiServer.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

class ProfileWindowTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        firstRun = false; // its repository window would open over the profile on a slow machine
        // Every test starts logged in as racer_1; tests needing no login or another login store
        // over it afterwards.
        StoreLogin(*db, "racer_1");
        AddPoints(*db, 20000); // level 1
    }

    // The userbar account, and a chat server unless `chat` is empty.
    void configureServers(int ftpPort, const QString &chat = QStringLiteral("[chat]\nhost=chat.example\nport=8080\n"))
    {
        // Writing replaces any earlier servers ini, so each call describes the whole server set.
        QFile ini(paths->serversIni());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The [ftp2] section is the userbar account. The three-argument arg fills %2, %3 and %4 in
        // one pass, so a % sequence inside the user, password or chat text is not substituted
        // again. An empty `chat` leaves no chat section at all.
        ini.write(QStringLiteral("[ftp2]\nhost=127.0.0.1\nport=%1\nuser=%2\npassword=%3\n%4")
                      .arg(ftpPort)
                      .arg(FtpServer::user(), FtpServer::password(), chat)
                      .toUtf8());
    }

    // Runs `inspect` on the modal window that F10 opens, then closes it with Escape.
    void withProfileFromF10(QWidget &main, const std::function<void(QDialog &)> &inspect)
    {
        // Stays false if the modal dialog never became active, which the EXPECT after the key
        // click then reports.
        bool opened = false;
        // A zero timer fires inside the modal event loop that the F10 handler enters, so the
        // lambda runs while the dialog is the active modal widget and the key click returns only
        // after it closes.
        QTimer::singleShot(0, [&] {
            auto *profile = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // An ASSERT inside the lambda only leaves the lambda, so a missing dialog shows up as
            // `opened` staying false.
            ASSERT_NE(profile, nullptr);
            opened = true;
            inspect(*profile);
            // The inspection may already have closed the dialog, for example through its save
            // button, and Escape is then skipped.
            if (profile->isVisible())
                QTest::keyClick(profile, Qt::Key_Escape);
        });
        // The window is made active first so that the F10 press reaches its shortcuts.
        QApplication::setActiveWindow(&main);
        QTest::keyClick(&main, Qt::Key_F10);
        EXPECT_TRUE(opened);
    }

    // Reads the text of a QLabel looked up by object name under the given window.
    static QString text(const QWidget *window, const QString &name) { return child<QLabel>(window, name)->text(); }

    // Clicks the userbar button and waits for the upload's outcome.
    static void makeUserbar(ProfileWindow &window)
    {
        // The transfer object is found by type among the window's children, so the spy can be
        // attached before anything starts it.
        auto *transfer = window.findChild<UserbarUpload *>();
        ASSERT_NE(transfer, nullptr);
        // The spy exists before the click, so an emission is counted however soon it comes.
        QSignalSpy uploaded(transfer, &UserbarUpload::uploaded);
        child<QPushButton>(&window, "SpeedButton1")->click();
        // Right after the click the link field shows the waiting text while the transfer runs.
        EXPECT_EQ(child<QLineEdit>(&window, "Edit1")->text(), kUserbarWaitText);
        // `uploaded` is awaited on failure as well as on success; callers then check what each
        // outcome left behind.
        ASSERT_TRUE(uploaded.wait(15000));
    }
};

TEST_F(ProfileWindowTest, UsernameAsksForALoginFirstAndOpensFromLevelOne)
{
    // With no login and level 0, the Username label offers to log in and the profile stays closed.
    StoreLogin(*db, "");
    SetSetting(*db, "level", "0");
    auto main = startMainWindow();
    auto *username = child<QLabel>(main.get(), "Username");
    EXPECT_EQ(username->text(), "Войти");
    // The queued answer is consumed by the login prompt that the click raises.
    fake.prompts.textAnswers.push_back(QString("racer_1"));
    QTest::mouseClick(username, Qt::LeftButton);
    EXPECT_EQ(username->text(), "racer_1");
    EXPECT_EQ(fake.prompts.questions, QStringList{kLoginPrompt});

    // A second click, now with a login, tries to open the profile; level 0 is refused with a
    // message and no Tprofile dialog is created.
    QTest::mouseClick(username, Qt::LeftButton);
    EXPECT_EQ(fake.prompts.messages, QStringList{kProfileLevelMessage});
    EXPECT_EQ(main->findChild<QDialog *>("Tprofile"), nullptr);

    // Points are added after the refusal so that the level check passes when F10 is pressed.
    AddPoints(*db, 12001);
    withProfileFromF10(*main, [](QDialog &profile) {
        EXPECT_EQ(profile.objectName(), "Tprofile");
        EXPECT_EQ(profile.windowTitle(), "Профиль");
    });
}

TEST_F(ProfileWindowTest, TotalsAreComputedAtEveryShowing)
{
    auto main = startMainWindow();
    // The first showing has no results, so mileage is 0 and the speed and rank labels show a dash.
    withProfileFromF10(*main, [&](QDialog &profile) {
        EXPECT_EQ(text(&profile, "prof_label"), "racer_1");
        EXPECT_EQ(text(&profile, "sumprobeg"), "0");
        EXPECT_EQ(text(&profile, "sumspeedl"), "—");
        EXPECT_EQ(text(&profile, "rangname"), "—");
        EXPECT_EQ(text(&profile, "Label10"), "0");
        EXPECT_TRUE(child(&profile, "SpeedButton1")->isVisible());
        EXPECT_FALSE(child(&profile, "Edit1")->isVisible());
        saveScreenshot(profile, "profile_no_races");
    });
    // Four results across two modes give a mileage of 4 and an average of (3 × 412 + 300) / 4 =
    // 1536 / 4 = 384,00. Label10 expects 412, the highest of the four speeds. Showing again after
    // adding them proves the labels are recomputed rather than kept from the first showing.
    addResults(*db, kRegularMode, 3, "412");
    addResults(*db, kErrorlessMode, 1, "300");
    withProfileFromF10(*main, [&](QDialog &profile) {
        EXPECT_EQ(text(&profile, "sumprobeg"), "4");
        EXPECT_EQ(text(&profile, "sumspeedl"), "384,00 зн/мин");
        EXPECT_EQ(text(&profile, "rangname"), "Профи");
        EXPECT_EQ(text(&profile, "Label6"), "racer_1");
        EXPECT_EQ(text(&profile, "Label10"), "412");
        EXPECT_FALSE(child<QLabel>(&profile, "Image2")->pixmap().isNull());
        saveScreenshot(profile, "profile");
    });
}

TEST_F(ProfileWindowTest, SwitchActsAtTheClickButOnlySavingStoresItWithTheWords)
{
    // The empty middle word checks that blank entries survive as empty lines in both directions.
    StoreAutoReplaceWords(*db, {"т.е.", "", "и т.д."});
    auto main = startMainWindow();
    ASSERT_FALSE(context->accessSwitch.ticked());
    withProfileFromF10(*main, [&](QDialog &profile) {
        EXPECT_EQ(child<QPlainTextEdit>(&profile, "AZmemo")->toPlainText(), "т.е.\n\nи т.д.");
        // The click ticks the shared access switch at once, before any saving.
        child<QCheckBox>(&profile, "CheckBox1")->click();
        EXPECT_TRUE(context->accessSwitch.ticked());
        child<QPlainTextEdit>(&profile, "AZmemo")->setPlainText("новое\n\nслово");
    });
    // Closed without saving: the switch holds for the run, nothing is stored.
    EXPECT_TRUE(context->accessSwitch.ticked());
    // Closing with Escape stored neither the inet setting nor the edited words.
    EXPECT_EQ(GetSetting(*db, "inet"), "0");
    EXPECT_EQ(LoadAutoReplaceWords(*db), (QStringList{"т.е.", "", "и т.д."}));

    withProfileFromF10(*main, [&](QDialog &profile) {
        // The reopened dialog takes the switch state from the context, even though it was never
        // saved.
        EXPECT_TRUE(child<QCheckBox>(&profile, "CheckBox1")->isChecked());
        // Button1 saves and closes; the words are then split by lines, keeping the empty one.
        child<QPushButton>(&profile, "Button1")->click();
        EXPECT_FALSE(profile.isVisible());
    });
    EXPECT_EQ(GetSetting(*db, "inet"), "1");
    EXPECT_EQ(LoadAutoReplaceWords(*db), (QStringList{"новое", "", "слово"}));
}

TEST_F(ProfileWindowTest, LoginChangesWithTheSameChecksAndReachesTheMainWindow)
{
    auto main = startMainWindow();
    // The first answer is refused with kLoginRefused and the label keeps racer_1; the second
    // answer is accepted.
    fake.prompts.textAnswers = {QString("no"), QString("racer_2")};
    withProfileFromF10(*main, [&](QDialog &profile) {
        auto *change = child<QLabel>(&profile, "changeLogin");
        QTest::mouseClick(change, Qt::LeftButton);
        EXPECT_EQ(fake.prompts.messages, QStringList{kLoginRefused});
        EXPECT_EQ(text(&profile, "prof_label"), "racer_1");
        QTest::mouseClick(change, Qt::LeftButton);
        EXPECT_EQ(text(&profile, "prof_label"), "racer_2");
        EXPECT_EQ(text(&profile, "Label6"), "racer_2");
    });
    // The accepted login is stored and also reaches the main window's Username label.
    EXPECT_EQ(UserLogin(*db), "racer_2");
    EXPECT_EQ(text(main.get(), "Username"), "racer_2");
}

// The login taken on the group's server by the key of another computer.
QByteArray takeLoginElsewhere(const TesmiServer &server, const QString &login)
{
    // A fixed key of 32 'd' bytes that differs from every key the tests paste other than its own
    // upper-cased copy, so the server sees a second client.
    const QByteArray key(32, 'd');
    HttpClient elsewhere;
    elsewhere.setLoginKey(key);
    // The server holds the login for this key after the request. When the server refuses the
    // request, `get` throws CurlError, which the last login test relies on.
    elsewhere.get(server.url(ChatReadTarget(login)));
    return key;
}

TEST_F(ProfileWindowTest, ShowsTheKeyAndKeepsAPastedOneOnlyOnceTheServerTakesIt)
{
    TesmiServer web;
    web.configure(*paths);
    // racer_1 is now held on the server by the returned key.
    const QByteArray ownKey = takeLoginElsewhere(web, "racer_1");
    ProfileWindow window(*context);
    // Totals are filled before showing, as the F10 path does.
    window.ShowProfileTotals();
    window.show();
    auto *key = child<QLineEdit>(&window, "loginKey");
    EXPECT_EQ(key->text(), "") << "no key before the first use";
    EXPECT_EQ(key->placeholderText(), kLoginKeyPlaceholder);
    saveScreenshot(window, "profile_login_key");

    // Each paste raises exactly one message. The count is cumulative, so waiting for the next
    // count waits for this paste's answer.
    const auto paste = [&](const QString &text, int messages) {
        key->setText(text);
        child<QPushButton>(&window, "saveKey")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return fake.prompts.messages.size() == messages; }, 15000));
    };
    // Text that is not a key is rejected without the key store being written.
    paste("не ключ", 1);
    EXPECT_EQ(fake.prompts.messages.last(), kNotALoginKeyMessage);
    // A well-formed key that the server refuses, because racer_1 belongs to the other key.
    paste(QString(32, u'e'), 2);
    EXPECT_EQ(fake.prompts.messages.last(), kLoginKeyRefusedMessage.arg("racer_1"));
    EXPECT_EQ(LoginKeyStore(*paths).read(), std::nullopt) << "a refused key is not kept";

    // The upper-cased copy of the holding key is accepted, stored in lower case, and shown in
    // lower case in the field.
    paste(QString::fromLatin1(ownKey.toUpper()), 3);
    EXPECT_EQ(fake.prompts.messages.last(), kLoginKeyKeptMessage);
    EXPECT_EQ(LoginKeyStore(*paths).read(), ownKey);
    EXPECT_EQ(key->text(), QString::fromLatin1(ownKey));
    saveScreenshot(window, "profile_login_key_kept");

    // With the server down the key cannot be checked, and the stored key is left as it was.
    web.kill();
    paste(QString(32, u'f'), 4);
    EXPECT_EQ(fake.prompts.messages.last(), kLoginKeyUncheckedMessage);
    EXPECT_EQ(LoginKeyStore(*paths).read(), ownKey);
}

TEST_F(ProfileWindowTest, ChangedLoginTakesTheKeyOrComesBackWhenItIsTaken)
{
    TesmiServer web;
    web.configure(*paths);
    takeLoginElsewhere(web, "taken_1");
    // racer_1 went online from this program before.
    const QByteArray ownKey = LoginKeyStore(*paths).readOrMake();
    HttpClient program;
    program.setLoginKey(ownKey);
    // This binds racer_1 to the program's key on the server.
    program.get(web.url(ChatReadTarget("racer_1")));
    auto main = startMainWindow();
    // racer_2 is free on the server; taken_1 is held by the other key.
    fake.prompts.textAnswers = {QString("racer_2"), QString("taken_1")};
    withProfileFromF10(*main, [&](QDialog &profile) {
        auto *change = child<QLabel>(&profile, "changeLogin");
        QTest::mouseClick(change, Qt::LeftButton);
        EXPECT_EQ(text(&profile, "prof_label"), "racer_2");
        // After the change the field shows the program's key, which now claims racer_2.
        EXPECT_EQ(child<QLineEdit>(&profile, "loginKey")->text(), QString::fromLatin1(ownKey));
        auto *check = profile.findChild<LoginKeyCheck *>();
        // Waits until the background check finishes, so the second change does not overlap it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !check->busy(); }, 15000));
        QTest::mouseClick(change, Qt::LeftButton);
        // The refusal for taken_1 arrives asynchronously as a single message, and the login stays
        // racer_2.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.prompts.messages.isEmpty(); }, 15000));
        EXPECT_EQ(fake.prompts.messages, QStringList{kLoginTakenMessage});
        EXPECT_EQ(text(&profile, "prof_label"), "racer_2");
    });
    EXPECT_EQ(UserLogin(*db), "racer_2");
    EXPECT_EQ(text(main.get(), "Username"), "racer_2");
    // The key took racer_2 on the server and holds racer_1 still.
    for (const char *login : {"racer_1", "racer_2"})
        EXPECT_THROW(takeLoginElsewhere(web, login), CurlError) << login;
}

TEST_F(ProfileWindowTest, UserbarArrivesOnTheServerAsAPngOfItsSize)
{
    // A writable FTP server on a port the test reads back from `server.port`.
    FtpServer server(0, FtpServer::Access::Writable);
    configureServers(server.port);
    // The space in the login is percent-encoded both in the stored file name and in the link.
    StoreLogin(*db, "my racer"); // from an older file, where any login was taken
    addResults(*db, kRegularMode, 1, "512");
    ProfileWindow window(*context);
    window.ShowProfileTotals();
    window.show();
    makeUserbar(window);

    const QByteArray stored = server.stored("my%20racer.png");
    QBuffer buffer;
    buffer.setData(stored);
    QImageReader reader(&buffer);
    // The upload is a PNG of 460 × 60 pixels.
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.size(), QSize(460, 60));
    auto *link = child<QLineEdit>(&window, "Edit1");
    EXPECT_EQ(link->text(), "http://chat.example:8080/TT/userbars/my%20racer.png");
    // The whole link is selected, ready to copy.
    EXPECT_EQ(link->selectedText(), link->text());
    EXPECT_TRUE(link->isVisible());
    EXPECT_FALSE(child(&window, "SpeedButton1")->isVisible());
    EXPECT_TRUE(child(&window, "Image3")->isVisible());
    // The image is not left behind as a file in the test directory.
    EXPECT_FALSE(QFile::exists(dir.filePath("my%20racer.png")));
    EXPECT_TRUE(fake.prompts.messages.isEmpty());
    saveScreenshot(window, "profile_userbar_link");
    // Keeps the uploaded image alongside the screenshots.
    QImage::fromData(stored).save(QStringLiteral(TESMI_SCREENSHOT_DIR "/userbar.png"));

    window.ShowProfileTotals(); // the next showing offers the button again
    EXPECT_TRUE(child(&window, "SpeedButton1")->isVisible());
    EXPECT_FALSE(link->isVisible());
}

TEST_F(ProfileWindowTest, TheGroupsOwnServerShowsTheUserbarAtTheLink)
{
    // The FTP account writes where tesmi-server serves its userbars from.
    TesmiServer web;
    // The FTP root is the group server's userbars directory, so the upload lands where the web
    // server serves it from.
    ASSERT_TRUE(QDir(web.data.path()).mkpath("userbars"));
    FtpServer ftp(0, FtpServer::Access::Writable, web.data.filePath("userbars"));
    // No chat section is written, so the link must come from the group server's address.
    configureServers(ftp.port, QString());
    web.configure(*paths);
    ProfileWindow window(*context);
    window.ShowProfileTotals();
    window.show();
    makeUserbar(window);

    const QString link = child<QLineEdit>(&window, "Edit1")->text();
    EXPECT_EQ(link, QString::fromLatin1(web.url("/TT/userbars/racer_1.png")));
    // Fetching the link returns exactly the bytes that were uploaded.
    const QByteArray served = HttpClient().get(link.toLatin1());
    EXPECT_EQ(served, ftp.stored("racer_1.png"));
    EXPECT_EQ(QImage::fromData(served, "PNG").size(), QSize(460, 60));
}

TEST_F(ProfileWindowTest, FailedUploadSaysSoBringsTheButtonBackAndLeavesNoFile)
{
    // A default FtpServer refuses uploads.
    FtpServer server; // takes no uploads
    configureServers(server.port);
    ProfileWindow window(*context);
    window.ShowProfileTotals();
    window.show();
    makeUserbar(window);
    // A single failure message, the button back in place, the link hidden, and no file either
    // locally or on the server.
    EXPECT_EQ(fake.prompts.messages, QStringList{kUserbarFailedMessage});
    EXPECT_TRUE(child(&window, "SpeedButton1")->isVisible());
    EXPECT_FALSE(child(&window, "Edit1")->isVisible());
    EXPECT_FALSE(QFile::exists(dir.filePath("racer_1.png")));
    EXPECT_TRUE(server.stored("racer_1.png").isEmpty());
}

TEST_F(ProfileWindowTest, AUserbarTheServerRefusesSaysWhyAndBringsTheButtonBack)
{
    TesmiServer web;
    web.configure(*paths);
    // The server's refusal text is shown to the user as it arrives, and the button comes back.
    StoreLogin(*db, "SYSTEM"); // a login the server takes only from its own command line
    ProfileWindow window(*context);
    window.ShowProfileTotals();
    window.show();
    makeUserbar(window);
    EXPECT_EQ(fake.prompts.messages,
              QStringList{"Этот логин принадлежит администрации, и сервер не принимает от него запросов. Смените "
                          "логин в профиле."});
    EXPECT_TRUE(child(&window, "SpeedButton1")->isVisible());
    EXPECT_FALSE(QFile::exists(dir.filePath("SYSTEM.png")));
    EXPECT_FALSE(QFile::exists(web.data.filePath("userbars/SYSTEM.png")));
}

TEST_F(ProfileWindowTest, NoUserbarAccountConfiguredFailsAtOnce)
{
    // No servers ini is written, so the click fails synchronously and no wait is needed.
    ProfileWindow window(*context);
    window.ShowProfileTotals();
    window.show();
    child<QPushButton>(&window, "SpeedButton1")->click();
    EXPECT_EQ(fake.prompts.messages, QStringList{kUserbarFailedMessage});
    EXPECT_TRUE(child(&window, "SpeedButton1")->isVisible());
    EXPECT_FALSE(QFile::exists(dir.filePath("racer_1.png")));
}

} // namespace
