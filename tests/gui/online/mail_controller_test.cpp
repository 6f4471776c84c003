/*
 * Tests MailController inside a full main window started with a stored login "racer_1" and the
 * "inet" setting at "0". Because the mail and donation windows are modal, whileModal schedules its
 * checks on a zero-delay timer, which fires inside the dialog's own event loop, and rejects the
 * dialog afterwards if it is still open. The tests cover the access switch on the label versus F2,
 * removal of reply files when the mail or donation window closes, the Timer5 tick that colours the
 * donation link and may start a refresh, the donation window's placement and digit filter, and the
 * URLs its payment buttons open.
 */
#include "online/MailController.h"

#include "app/ClickableLabel.h"
#include "app/MainWindow.h"
#include "app/Style.h"
#include "online/Donation.h"
#include "online/DonationWindow.h"
#include "online/MailService.h"
#include "online/MailWindow.h"
#include "online/ServiceAccess.h"
#include "race/RaceController.h"
#include "storage/Settings.h"

#include "GuiFixture.h"

#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

// Catches what the program hands to the system's browser.
class BrowserProbe : public QObject {
    Q_OBJECT
public:
    // Registering an "http" handler sends QDesktopServices::openUrl calls to the open slot instead
    // of a browser. The destructor removes it so later tests are unaffected.
    BrowserProbe() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open"); }
    ~BrowserProbe() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

class MailControllerTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ApplyStyle(*qApp);
        // The settings are written before startMainWindow so the window reads them at start-up.
        SetSetting(*db, "login", "racer_1");
        SetSetting(*db, "inet", "0");
        window = startMainWindow();
    }

    MailController &controller() { return *window->findChild<MailController *>(); }
    QTimer &timer(const char *name) { return *window->findChild<QTimer *>(name); }

    // Runs `inside` once the modal window the action opens is up.
    void whileModal(const std::function<void()> &action, const std::function<void(QDialog &)> &inside)
    {
        bool ran = false;
        // The timer is queued before action runs, and the dialog's exec loop fires it while the
        // dialog is up. A failed ASSERT leaves ran false, which the check after action reports.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ran = true;
            inside(*dialog);
            // Rejecting a dialog that is still open lets exec, and with it action, return.
            if (dialog->isVisible())
                dialog->reject();
        });
        action();
        EXPECT_TRUE(ran);
    }

    std::unique_ptr<MainWindow> window;
};

// With the access switch ticked, the label only shows the restricted-access message and opens
// nothing, while F2 opens the mail window anyway. Timer5 is stopped while that window is up and
// runs again after it closes.
TEST_F(MailControllerTest, TheLabelHonoursTheAccessSwitchAndF2Does_Not)
{
    context->accessSwitch.setTicked(true);
    QTest::mouseClick(child(window.get(), "Label45"), Qt::LeftButton);
    EXPECT_EQ(fake.prompts.messages, QStringList{kInternetRestrictedMessage});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    bool timer5Stopped = false;
    whileModal([&] { QTest::keyClick(window.get(), Qt::Key_F2); },
               [&](QDialog &mail) {
                   EXPECT_EQ(mail.objectName(), "mailform");
                   EXPECT_EQ(mail.windowTitle(), "Почтовый ящик");
                   timer5Stopped = !timer("Timer5").isActive();
               });
    EXPECT_TRUE(timer5Stopped);
    EXPECT_TRUE(timer("Timer5").isActive()) << "running again after closing";
}

TEST_F(MailControllerTest, ClosingRemovesTheReplyFiles)
{
    const QStringList replies{"mail.xml", "send.xml", "read.xml", "del.xml"};
    const std::pair<const char *, std::function<void()>> openers[] = {
        {"mail", [&] { QTest::keyClick(window.get(), Qt::Key_F2); }},
        {"donation", [&] { QTest::mouseClick(child(window.get(), "StaticText2"), Qt::LeftButton); }},
    };
    // For each window, the four reply files are created empty, the window is opened and closed
    // with Escape, and then every file must be gone.
    for (const auto &[name, open] : openers) {
        for (const QString &reply : replies) {
            QFile file(ReplyFilePath(*paths, reply));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        whileModal(open, [](QDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        for (const QString &reply : replies)
            EXPECT_FALSE(QFile::exists(ReplyFilePath(*paths, reply))) << name << " " << reply.toStdString();
    }
}

TEST_F(MailControllerTest, TheBackgroundTickColoursTheLinkAndRefreshesOnlyWhenItMayGoOnline)
{
    ASSERT_TRUE(timer("Timer5").isActive());
    EXPECT_EQ(timer("Timer5").interval(), 5000);
    auto *link = child<ClickableLabel>(window.get(), "StaticText2");
    MailService &service = controller().service();
    struct Case {
        const char *name;
        bool ticked, connected;
        const char *login;
        bool racing;
        bool refreshes;
    };
    // Each of the first four cases blocks going online in one way; only the last, with every
    // condition met, may start a refresh.
    const Case cases[] = {
        {"switch ticked", true, true, "racer_1", false, false},
        {"no connection", false, false, "racer_1", false, false},
        {"no login", false, true, "", false, false},
        {"countdown under way", false, true, "racer_1", true, false},
        {"allowed", false, true, "racer_1", false, true},
    };
    RaceEngine &race = window->findChild<RaceController *>()->engine();
    int colour = 0x102030;
    for (const Case &c : cases) {
        context->accessSwitch.setTicked(c.ticked);
        fake.desktop.connected = c.connected;
        context->login = c.login;
        // NextText(false) gives the race the state this case names; ResetRace after the tick
        // returns it to rest for the next case.
        if (c.racing)
            race.NextText(false);
        fake.random.scripted = {colour};
        controller().Timer5Timer();
        race.ResetRace();
        // The random colour, made readable on the bar.
        FakeRandom same;
        same.scripted = {colour};
        EXPECT_EQ(link->palette().color(QPalette::WindowText),
                  QColor::fromRgb(DonationLinkColour(same, colours::kBar.rgb() & 0xffffff)))
            << c.name;
        EXPECT_EQ(service.refreshing(), c.refreshes) << c.name;
        // After any tick the interval is 10000, up from the 5000 checked above.
        EXPECT_EQ(timer("Timer5").interval(), 10000);
        colour += 0x010101;
        QSignalSpy refreshed(&service, &MailService::refreshed);
        // A started refresh is waited out so the next case begins with the service idle.
        if (service.refreshing()) {
            ASSERT_TRUE(refreshed.wait(5000));
        }
        // The palette is reset and the colour stepped by 0x010101, so a colour left over from one
        // case cannot pass the next.
        link->setPalette(QPalette());
    }
}

// The donation window's position is taken from the main window's frame. For an 800 by 600 frame at
// (40, 30), it would be at 40 + 800 − 340 = 500 and 30 + 600 − 307 = 323.
TEST_F(MailControllerTest, DonationWindowSitsAtTheLowerRightAndTakesOnlyDigits)
{
    window->move(40, 30);
    whileModal([&] { QTest::mouseClick(child(window.get(), "StaticText2"), Qt::LeftButton); },
               [&](QDialog &donate) {
                   EXPECT_EQ(donate.objectName(), "TDonate");
                   EXPECT_EQ(donate.size(), QSize(330, 277));
                   const QRect main = window->frameGeometry();
                   EXPECT_EQ(donate.pos(),
                             QPoint(main.left() + main.width() - 330 - 10, main.top() + main.height() - 277 - 30));
                   auto *digits = child<QLineEdit>(&donate, "Edit1");
                   // Only the digits survive from "12ab3-4 ", giving "1234".
                   QTest::keyClicks(digits, "12ab3-4 ");
                   EXPECT_EQ(digits->text(), "1234");
                   QTest::keyClick(digits, Qt::Key_Backspace);
                   EXPECT_EQ(digits->text(), "123");
                   saveScreenshot(donate, "donation");
                   // Three digits are not enough; the window stays.
                   QTest::mouseClick(child(&donate, "SpeedButton1"), Qt::LeftButton);
                   EXPECT_EQ(fake.prompts.messages.value(0),
                             "Не введены последние четыре цифры мобильного телефона либо кошелька");
                   EXPECT_TRUE(donate.isVisible());
                   QTest::mouseClick(child(&donate, "SpeedButton2"), Qt::LeftButton);
                   EXPECT_EQ(fake.prompts.messages.value(1), "Все равно, спасибо за любопытство!");
                   EXPECT_FALSE(donate.isVisible());
               });
    // Shown again, it starts with an empty field.
    whileModal([&] { QTest::mouseClick(child(window.get(), "StaticText2"), Qt::LeftButton); },
               [&](QDialog &donate) { EXPECT_EQ(child<QLineEdit>(&donate, "Edit1")->text(), ""); });
}

// The servers file gets a chat section with a host and a port. Both payment buttons must then open
// the same donation page built from that host and port.
TEST_F(MailControllerTest, PaymentButtonsOpenTheDonationPageOfTheChatServer)
{
    QFile ini(paths->serversIni());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[chat]\nhost=chat.example.org\nport=8081\n");
    ini.close();
    BrowserProbe browser;
    whileModal([&] { QTest::mouseClick(child(window.get(), "StaticText2"), Qt::LeftButton); },
               [&](QDialog &donate) {
                   for (const char *button : {"WebMoneyButton", "YandexButton"})
                       QTest::mouseClick(child(&donate, button), Qt::LeftButton);
               });
    EXPECT_EQ(browser.opened, (QList<QUrl>{QUrl("http://chat.example.org:8081/TT/donate/"),
                                           QUrl("http://chat.example.org:8081/TT/donate/")}));
}

} // namespace

#include "mail_controller_test.moc"
