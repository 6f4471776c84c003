// The mail and the donation credit between real programs' windows and the
// project's own server on loopback.
#include "online/MailController.h"

#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "app/Style.h"
#include "online/Donation.h"
#include "online/DonationWindow.h"
#include "online/LoginKey.h"
#include "online/MailService.h"
#include "online/MailWindow.h"
#include "online/ServiceConventions.h"
#include "progress/Points.h"
#include "race/RaceController.h"
#include "storage/Settings.h"

#include "GuiFixture.h"
#include "TesmiServer.h"
#include "TestAuthority.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <signal.h>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

// This is the upper bound for every signal wait and qWaitFor in this file. Loopback answers
// normally come far sooner, so the bound only limits how long a stuck step takes to fail.
constexpr int kWaitMs = 15000;

// One user's program: its own folder, data.db, fakes and main window; over
// HTTPS it trusts the authority `caFile` where one is given.
struct Typist {
    // The setup order matters. The paths come from the temporary folder, then the server writes
    // its settings into them, with the authority file when caFile is given. Next come the
    // database, its schema and the login and inet settings. Only then are the context and the
    // window built, since start() builds the window from the context.
    Typist(const QString &login, const TesmiServer &server, CarsPack &cars, const QString &caFile = QString())
    {
        EXPECT_TRUE(dir.isValid());
        paths = std::make_unique<AppPaths>(dir.path());
        server.configure(*paths, caFile);
        db = Database::OpenDatabase(paths->databaseFile());
        EnsureSchema(*db);
        SetSetting(*db, "login", login);
        SetSetting(*db, "inet", "0");
        context = std::make_unique<AppContext>(
            AppContext{fake.platform(), Guard(fake.prompts, fake.termination), *paths, *db, cars});
        start();
    }

    // The program started anew over the same folder.
    void start()
    {
        // The old window is destroyed before the new one is built, so two windows never exist at
        // once over the same context and database.
        window.reset();
        window = std::make_unique<MainWindow>(*context, false, splash);
        // As at a real start, restoreState runs before the window is shown.
        window->restoreState();
        window->show();
    }

    // This takes the first MailController found under the window and dereferences it without a
    // null check, so a window without one crashes the test here.
    MailController &mail() { return *window->findChild<MailController *>(); }
    MailService &service() { return mail().service(); }
    // Label45 is the mail label that the tests compare with "Почта", or with "Почта (N)" once the
    // inbox holds unread letters.
    QString label() { return window->findChild<QLabel *>("Label45")->text(); }

    // Both folders listed anew, as the background timer does it.
    void refresh()
    {
        // The spy is connected before the request, so a refreshed signal that comes quickly is
        // still counted by the wait.
        QSignalSpy refreshed(&service(), &MailService::refreshed);
        // An ASSERT failure here ends only this helper, not the calling test, so later steps still
        // run after a failed listing. A false return fails at once, because no refreshed signal
        // would arrive for the wait below.
        ASSERT_TRUE(service().BackgroundRefresh());
        ASSERT_TRUE(refreshed.wait(kWaitMs));
    }

    // Runs `inside` while the mail window is open, then closes it.
    void inMailWindow(const std::function<void(MailWindow &)> &inside)
    {
        // F2 opens the mail window modally, so keyClick returns only after that window closes. The
        // body therefore runs from a zero-delay timer queued before the key click, which fires
        // inside the modal event loop. The flag ran records whether that happened at all.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto *mailWindow = qobject_cast<MailWindow *>(QApplication::activeModalWidget());
            ASSERT_NE(mailWindow, nullptr);
            ran = true;
            // If opening the window started a listing, this waits for it, so that inside sees
            // filled folders rather than a listing still on its way.
            QSignalSpy refreshed(&service(), &MailService::refreshed);
            if (service().refreshing()) {
                EXPECT_TRUE(refreshed.wait(kWaitMs));
            }
            inside(*mailWindow);
            // Rejecting the dialog ends its modal loop, which lets the keyClick below return.
            mailWindow->reject();
        });
        // Key events go to the active window; without this, the F2 may reach no widget and no mail
        // window opens.
        QApplication::setActiveWindow(window.get());
        QTest::keyClick(window.get(), Qt::Key_F2);
        EXPECT_TRUE(ran);
    }

    // Members are destroyed in reverse order of declaration: window goes first and dir last. Each
    // object therefore outlives everything built on it (window on context, context on db and
    // paths, paths on dir). New members must keep that order.
    QTemporaryDir dir;
    FakePlatform fake;
    std::unique_ptr<AppPaths> paths;
    std::unique_ptr<Database> db;
    std::unique_ptr<AppContext> context;
    SplashWindow splash;
    std::unique_ptr<MainWindow> window;
};

// This finds a named child of type T and records a non-fatal failure naming it when it is absent.
// It then returns null, so callers must check the result.
template <typename T = QWidget> T *part(QWidget *window, const QString &name)
{
    T *found = window->findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

QString text(QWidget *window, const QString &name)
{
    // A missing label gives an empty string, so the comparison fails instead of dereferencing
    // null.
    QLabel *label = part<QLabel>(window, name);
    return label ? label->text() : QString();
}

void saveScreenshot(QWidget &window, const QString &name)
{
    // Processing pending events first lets layout and painting catch up, so the saved picture
    // shows the current state. The file is name.png under TESMI_SCREENSHOT_DIR.
    QApplication::processEvents();
    window.grab().save(QStringLiteral(TESMI_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
}

void click(QWidget *window, const QString &name)
{
    // When the widget is missing, part has already recorded the failure and no click is made.
    if (QWidget *widget = part(window, name))
        QTest::mouseClick(widget, Qt::LeftButton);
}

class MailServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cars.open(QStringLiteral(TESMI_CARS_PACK)));
        // The program's style is applied so that fonts and screenshots look as they do in the
        // program itself.
        ApplyStyle(*qApp);
        // Everyone the server has seen can be written to.
        anna.refresh();
        boris.refresh();
    }

    CarsPack cars;
    // The limits section sets mail_interval_ms to zero. This lets the letters that tests send one
    // right after another go through without that interval getting in the way.
    TesmiServer server{"[limits]\nmail_interval_ms=0\n"};
    // Members are built in declaration order, so the server exists before anna and boris configure
    // their folders against it.
    Typist anna{"anna_1", server, cars};
    Typist boris{"boris_2", server, cars};
};

// The subject and text mix Cyrillic, №, ampersands, quotes and tags, so any loss in escaping or
// encoding shows. kOneLine is kText as the program displays it: the CRLF pairs, the newline, the
// tab and the run of spaces each collapse into one space. For example, "Привет!\r\n\r\n    Гонка"
// becomes "Привет! Гонка".
const QString kSubject = QStringLiteral("Вызов №1 & \"кавычки\" <b>");
const QString kText = QStringLiteral("Привет!\r\n\r\n    Гонка в 20:00 & не опаздывай, \"друг\" №7 <i>\n\tЖду.");
const QString kOneLine = QStringLiteral("Привет! Гонка в 20:00 & не опаздывай, \"друг\" №7 <i> Жду.");

TEST_F(MailServerTest, LettersTravelBothWaysWithTheirCharactersIntact)
{
    anna.inMailWindow([&](MailWindow &mail) {
        // startLetter fills in the recipient and subject; the body is typed next, and BitBtn1
        // sends the letter.
        mail.startLetter(QStringLiteral("boris_2"), kSubject);
        part<QPlainTextEdit>(&mail, "sendtext")->setPlainText(kText);
        QSignalSpy sent(&anna.service(), &MailService::letterSent);
        click(&mail, "BitBtn1");
        // On failure, the prompts shown so far are printed to say why the letter did not go.
        ASSERT_TRUE(sent.wait(kWaitMs)) << anna.fake.prompts.messages.join("|").toStdString();
        EXPECT_EQ(anna.fake.prompts.messages.last(), "Письмо отправлено.");
        // A sent letter empties the compose fields and moves the tabs to index 1, the sent folder
        // checked just below.
        EXPECT_EQ(mail.recipient(), "");
        EXPECT_EQ(part<QTabWidget>(&mail, "PageControl1")->currentIndex(), 1);
        // A second later the sent folder shows it.
        QSignalSpy refreshed(&anna.service(), &MailService::refreshed);
        ASSERT_TRUE(refreshed.wait(kWaitMs));
        EXPECT_EQ(text(&mail, "outfrom1"), "boris_2");
        EXPECT_EQ(text(&mail, "outtheme1"), kSubject);
    });

    boris.refresh();
    EXPECT_EQ(boris.label(), "Почта (1)");
    boris.inMailWindow([&](MailWindow &mail) {
        EXPECT_EQ(text(&mail, "inputfrom1"), "anna_1");
        EXPECT_EQ(text(&mail, "inputtheme1"), kSubject);
        EXPECT_TRUE(part<QLabel>(&mail, "inputtheme1")->font().bold());
        // The preview is " - ", then the first 40 characters of the one-line text, then "...".
        EXPECT_EQ(text(&mail, "inputtext1"), " - " + kOneLine.left(40) + "...");
        saveScreenshot(mail, "mail_server_inbox");

        // Opening marks it read on the server; the entry keeps its look until the next listing.
        QSignalSpy opened(&boris.service(), &MailService::letterOpened);
        click(&mail, "inputtheme1");
        ASSERT_TRUE(opened.wait(kWaitMs));
        EXPECT_EQ(text(&mail, "lblfrommail"), "Отправитель: anna_1");
        EXPECT_EQ(text(&mail, "lblthememail"), kSubject);
        EXPECT_EQ(part<QPlainTextEdit>(&mail, "textmailopen")->toPlainText(), kOneLine);
        EXPECT_TRUE(part<QLabel>(&mail, "inputtheme1")->font().bold());
        saveScreenshot(mail, "mail_server_letter");

        // "Ответить" starts the answer and closes the view.
        click(&mail, "BitBtn2");
        EXPECT_FALSE(mail.letterOpen());
        EXPECT_EQ(mail.recipient(), "anna_1");
        EXPECT_EQ(mail.subject(), "Re: " + kSubject);
        part<QPlainTextEdit>(&mail, "sendtext")->setPlainText(QStringLiteral("Принято! Ёжик & «ёлка»"));
        QSignalSpy sent(&boris.service(), &MailService::letterSent);
        click(&mail, "BitBtn1");
        ASSERT_TRUE(sent.wait(kWaitMs));

        // "Назад" closes the letter and lists the folders anew: the entry loses its unread look.
        part<QTabWidget>(&mail, "PageControl1")->setCurrentIndex(0);
        QSignalSpy reopened(&boris.service(), &MailService::letterOpened);
        click(&mail, "inputtheme1");
        // The letter was already read by the click above, so it may open without any server round
        // trip. letterOpened may then have fired during the click itself, and a count of 1 is
        // accepted without waiting.
        ASSERT_TRUE(reopened.size() == 1 || reopened.wait(kWaitMs));
        ASSERT_TRUE(mail.letterOpen());
        QSignalSpy listed(&boris.service(), &MailService::refreshed);
        // BitBtn4 is "Назад": it closes the letter at once, while the new listing arrives later
        // through refreshed.
        click(&mail, "BitBtn4");
        EXPECT_FALSE(mail.letterOpen());
        ASSERT_TRUE(listed.wait(kWaitMs));
        EXPECT_FALSE(part<QLabel>(&mail, "inputtheme1")->font().bold());
    });
    // Read now: the label has nothing to count.
    boris.refresh();
    EXPECT_EQ(boris.label(), "Почта");
    EXPECT_FALSE(boris.service().letters(MailFolder::Inbox).front().unread);

    anna.refresh();
    EXPECT_EQ(anna.label(), "Почта (1)");
    // Anna's newest inbox letter is Boris's answer, with the "Re: " subject built by the reply
    // button.
    const MailLetter answer = anna.service().letters(MailFolder::Inbox).front();
    EXPECT_EQ(answer.login, "boris_2");
    EXPECT_EQ(answer.subject, "Re: " + kSubject);
    EXPECT_EQ(answer.text, "Принято! Ёжик & «ёлка»");
}

TEST_F(MailServerTest, TheUnreadCountFollowsReadingAndDeleting)
{
    // The letters go one at a time, each awaited, so the server stores them in this order and
    // "Три" is the newest.
    for (const char *subject : {"Раз", "Два", "Три"}) {
        QSignalSpy sent(&anna.service(), &MailService::letterSent);
        anna.service().SendMail("boris_2", subject, "текст");
        ASSERT_TRUE(sent.wait(kWaitMs));
    }
    boris.refresh();
    EXPECT_EQ(boris.label(), "Почта (3)");
    saveScreenshot(*boris.window, "main_window_unread_mail");
    MailService &service = boris.service();
    EXPECT_EQ(service.caption(MailFolder::Inbox), "Входящие");
    EXPECT_EQ(service.letters(MailFolder::Inbox).front().subject, "Три") << "the newest on top";

    // Opening indices 0 and 1 marks "Три" and "Два" read on the server. The next listing then
    // counts only "Раз", giving "Почта (1)".
    for (int i = 0; i < 2; ++i) {
        QSignalSpy opened(&service, &MailService::letterOpened);
        service.OpenMail(MailFolder::Inbox, i);
        ASSERT_TRUE(opened.wait(kWaitMs));
    }
    boris.refresh();
    EXPECT_EQ(boris.label(), "Почта (1)");

    // Deleting asks first; "No" keeps the letter.
    boris.fake.prompts.answers = {false, true};
    QSignalSpy refreshSoon(&service, &MailService::refreshSoon);
    // Answers are used in order: the first delete of index 2 ("Раз") is refused, so the second
    // call still finds "Раз" at index 2 and deletes it. The two letters left are both read, so the
    // label shows no count.
    service.DeleteMail(MailFolder::Inbox, 2);
    service.DeleteMail(MailFolder::Inbox, 2);
    ASSERT_TRUE(refreshSoon.wait(kWaitMs));
    EXPECT_EQ(boris.fake.prompts.questions,
              (QStringList{"Вы действительно хотите удалить письмо?", "Вы действительно хотите удалить письмо?"}));
    EXPECT_EQ(boris.fake.prompts.questionCaptions, (QStringList{"Удаление письма", "Удаление письма"}));
    EXPECT_EQ(boris.fake.prompts.messages.last(), "Письмо удалено.");
    boris.refresh();
    EXPECT_EQ(boris.label(), "Почта");
    EXPECT_EQ(service.letters(MailFolder::Inbox).size(), 2);

    // Deleting from the view closes it; an empty inbox says so.
    for (int left = 2; left > 0; --left) {
        QSignalSpy opened(&service, &MailService::letterOpened);
        service.OpenMail(MailFolder::Inbox, 0);
        // Every letter left has been read, so OpenMail opens it at once and the spy already holds
        // one signal without waiting.
        ASSERT_TRUE(opened.size() == 1) << "a letter read before opens at once";
        QSignalSpy closed(&service, &MailService::letterClosed);
        service.DeleteOpenMail();
        ASSERT_TRUE(closed.wait(kWaitMs));
        EXPECT_FALSE(service.openLetter());
        boris.refresh();
    }
    EXPECT_TRUE(service.letters(MailFolder::Inbox).isEmpty());
    // With no letters, both captions gain the "none" phrase. Boris sent nothing in this test, so
    // his sent folder is empty as well.
    EXPECT_EQ(service.caption(MailFolder::Inbox), "Входящие (нет входящих писем)");
    EXPECT_EQ(service.caption(MailFolder::Sent), "Отправленные (нет отправленных писем)");
}

TEST_F(MailServerTest, ARefusedLetterIsExplainedAndChecksComeFirst)
{
    MailService &service = anna.service();
    // A 21-character login and a 1001-character text are both refused before any request. Both
    // messages are already there when checked, with no wait in between.
    service.SendMail(QString(21, 'x'), "Тема", "Текст");
    service.SendMail("boris_2", "Тема", QString(1001, 'x'));
    EXPECT_EQ(anna.fake.prompts.messages,
              (QStringList{"Слишком длинный логин получателя.",
                           "Текст письма не должен превышать 1000 знаков. У вас сейчас: 1001"}));
    QSignalSpy sent(&service, &MailService::letterSent);
    // A well-formed letter to an unknown login does reach the server. Its refusal arrives later as
    // the third message, and no letterSent is emitted.
    service.SendMail("nobody_here", "Тема", "Текст");
    ASSERT_TRUE(QTest::qWaitFor([&] { return anna.fake.prompts.messages.size() == 3; }, kWaitMs));
    EXPECT_EQ(anna.fake.prompts.messages.last(), "Возможно получатель указан неверно.");
    EXPECT_EQ(sent.size(), 0);
}

TEST_F(MailServerTest, ALetterTheServerRefusesSaysWhyInRussian)
{
    Typist helper{"Palvo", server, cars}; // a login the server takes only from its own command line
    QSignalSpy sent(&helper.service(), &MailService::letterSent);
    helper.service().SendMail("anna_1", "Тема", "Текст");
    // This waits for any message, since the refusal comes back only after the server answers.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !helper.fake.prompts.messages.isEmpty(); }, kWaitMs));
    EXPECT_EQ(helper.fake.prompts.messages,
              QStringList{"Этот логин принадлежит администрации, и сервер не принимает от него запросов. Смените "
                          "логин в профиле."});
    EXPECT_EQ(sent.size(), 0);
}

TEST_F(MailServerTest, TheDonationNoticeGoesToTheAdministrator)
{
    DonationWindow &donate = anna.mail().donationWindow();
    donate.show();
    // The typed number ends up at the end of the notice text that is checked on the server below.
    QTest::keyClicks(part(&donate, "Edit1"), "5678");
    QSignalSpy noticed(&anna.service(), &MailService::noticeSent);
    // SpeedButton1 sends the notice; on success the thanks are shown and the donation window
    // hides.
    click(&donate, "SpeedButton1");
    ASSERT_TRUE(noticed.wait(kWaitMs));
    EXPECT_EQ(anna.fake.prompts.messages, QStringList{"Спасибо! Ваш вклад найдет свое применение."});
    EXPECT_FALSE(donate.isVisible());
    // The server's own command line lists Kwentorbal's inbox into server.output; a return of 0
    // means the command succeeded.
    ASSERT_EQ(server.command({"inbox", "Kwentorbal"}), 0);
    // The listing line is tab-separated: sender, the state "new", the subject Donate, and the text
    // with the typed number appended.
    EXPECT_TRUE(QString::fromUtf8(server.output).contains("\tanna_1\tnew\tDonate\tЯ сделал пожертвование. 5678"))
        << server.output.constData();
}

TEST_F(MailServerTest, TheAdministratorsAnswerCreditsOnceAndHidesTheLinkAtTheNextStart)
{
    // The answer is placed straight into the server through its command line, with a chosen
    // sender, so only the sender changes between the two cases.
    const auto answer = [&](const char *from, const QString &to) {
        ASSERT_EQ(server.command({"mail", "--from", from, "--to", to, "--subject", "Re: Donate", "--text",
                                  "Спасибо за поддержку!"}),
                  0)
            << server.output.constData();
    };
    // This is the sender whose "Re: Donate" the program credits; the end of the test shows that
    // another sender's does not.
    answer("Kwentorbal", "anna_1");
    MailService &service = anna.service();
    QSignalSpy creditSoon(&service, &MailService::creditSoon);
    // Listed twice before the credit's deletion goes out.
    anna.refresh();
    anna.refresh();
    // Each listing that finds the answer emits creditSoon, so two listings give two signals.
    EXPECT_EQ(creditSoon.size(), 2);
    QSignalSpy credited(&service, &MailService::donationCredited);
    QSignalSpy refreshSoon(&service, &MailService::refreshSoon);
    // Two calls lead to one credit: donationCredited fires once and the points are 100000, not
    // 200000.
    service.DonationCredit();
    service.DonationCredit();
    ASSERT_TRUE(refreshSoon.wait(kWaitMs));
    EXPECT_EQ(credited.size(), 1);
    EXPECT_EQ(CurrentPoints(*anna.db), 100000);
    EXPECT_EQ(anna.fake.prompts.messages,
              QStringList{"Вам было начислено 100000 очков. Спасибо за поддержку проекта!"});
    // The credit records the fake clock's date, which the later restarts compare against.
    EXPECT_EQ(LastDonationDate(*anna.db), anna.fake.clock.today());
    anna.refresh();
    EXPECT_TRUE(service.letters(MailFolder::Inbox).isEmpty()) << "the answer is deleted";
    EXPECT_TRUE(anna.window->findChild<QWidget *>("StaticText2")->isVisible()) << "until the next start";

    anna.start();
    // A restart on the same day hides StaticText2. Moving the clock 31 days ahead and restarting
    // shows it again.
    EXPECT_FALSE(anna.window->findChild<QWidget *>("StaticText2")->isVisible());
    anna.fake.clock.current = anna.fake.clock.current.addDays(31);
    anna.start();
    EXPECT_TRUE(anna.window->findChild<QWidget *>("StaticText2")->isVisible());
    // Restarting does not credit again: the points stay at the single credit.
    EXPECT_EQ(CurrentPoints(*anna.db), 100000);

    // Another sender's "Re: Donate" credits nothing and stays.
    answer("boris_2", "anna_1");
    QSignalSpy otherCredit(&anna.service(), &MailService::creditSoon);
    anna.refresh();
    EXPECT_EQ(otherCredit.size(), 0);
    EXPECT_EQ(anna.service().letters(MailFolder::Inbox).size(), 1);
}

TEST_F(MailServerTest, OnlyTheServersConfirmationCredits)
{
    ASSERT_EQ(server.command(
                  {"mail", "--from", "Kwentorbal", "--to", "anna_1", "--subject", "Re: Donate", "--text", "Спасибо"}),
              0);
    anna.refresh();
    // The same user deletes it in another copy of the program first, which has her key.
    Typist elsewhere{"anna_1", server, cars};
    // Anna's login key is copied into the second folder, so the server accepts this copy as anna_1
    // and lets it delete her letter.
    ASSERT_TRUE(LoginKeyStore(*elsewhere.paths).store(LoginKeyStore(*anna.paths).read().value_or("")));
    elsewhere.refresh();
    // This says yes to the delete confirmation that DeleteMail asks.
    elsewhere.fake.prompts.answers = {true};
    QSignalSpy deleted(&elsewhere.service(), &MailService::refreshSoon);
    elsewhere.service().DeleteMail(MailFolder::Inbox, 0);
    ASSERT_TRUE(deleted.wait(kWaitMs));

    // The credit's deletion now finds nothing (code 16): no points, nothing said.
    anna.service().DonationCredit();
    anna.refresh(); // listed after the deletion has had its answer
    EXPECT_EQ(CurrentPoints(*anna.db), 0);
    EXPECT_TRUE(anna.fake.prompts.messages.isEmpty());
}

TEST_F(MailServerTest, TheCreditWaitsForTheEndOfARace)
{
    ASSERT_EQ(server.command(
                  {"mail", "--from", "Kwentorbal", "--to", "anna_1", "--subject", "Re: Donate", "--text", "Спасибо"}),
              0);
    anna.refresh();
    RaceController *race = anna.window->findChild<RaceController *>();
    // Starting the next text makes a race active, which is the state the credit must wait out.
    race->engine().NextText(false);
    ASSERT_TRUE(race->engine().active());
    QSignalSpy creditSoon(&anna.service(), &MailService::creditSoon);
    // During a race, DonationCredit only asks again later through creditSoon. No points are added
    // and nothing is shown.
    anna.service().DonationCredit();
    EXPECT_EQ(creditSoon.size(), 1) << "asked again a second later, nothing sent";
    EXPECT_EQ(CurrentPoints(*anna.db), 0);
    EXPECT_TRUE(anna.fake.prompts.messages.isEmpty());

    // Once the race is reset, the same call goes through and credits the points.
    race->engine().ResetRace();
    QSignalSpy credited(&anna.service(), &MailService::donationCredited);
    anna.service().DonationCredit();
    ASSERT_TRUE(credited.wait(kWaitMs));
    EXPECT_EQ(CurrentPoints(*anna.db), 100000);
}

TEST(MailOverHttpsTest, LettersTravelWithTheGroupsAuthorityAndAnUntrustedServerIsToldOnce)
{
    CarsPack cars;
    ASSERT_TRUE(cars.open(QStringLiteral(TESMI_CARS_PACK)));
    TestAuthority authority;
    authority.issue(QStringLiteral("server"), QStringLiteral("DNS:localhost,IP:127.0.0.1"));
    // The server gets the TLS options for the issued certificate; the mail limits are the same as
    // in the fixture.
    TesmiServer server("[limits]\nmail_interval_ms=0\n", {}, authority.serverOptions(QStringLiteral("server")));
    // Both users trust the group's authority file. carl below is built without it.
    Typist anna("anna_1", server, cars, authority.certificate());
    Typist boris("boris_2", server, cars, authority.certificate());
    anna.refresh();
    boris.refresh();
    QSignalSpy sent(&anna.service(), &MailService::letterSent);
    anna.service().SendMail(QStringLiteral("boris_2"), kSubject, kText);
    ASSERT_TRUE(sent.wait(kWaitMs)) << anna.fake.prompts.messages.join("|").toStdString();
    boris.refresh();
    EXPECT_EQ(boris.label(), "Почта (1)");
    ASSERT_EQ(boris.service().letters(MailFolder::Inbox).size(), 1);
    EXPECT_EQ(boris.service().letters(MailFolder::Inbox).first().subject, kSubject);

    // Without the group's authority the program trusts only the system's: it
    // says why once, not at every background refresh, and sends nothing.
    const qsizetype served = server.accessLog().size();
    // carl trusts only the system's authorities, so his connections fail before any request. The
    // access log checked below therefore does not grow.
    Typist carl("carl_3", server, cars);
    carl.refresh();
    carl.refresh();
    // Two refreshes produce a single message, filled in with the host and the unknown-authority
    // reason.
    EXPECT_EQ(carl.fake.prompts.messages,
              QStringList{kUntrustedServerMessage.arg(QStringLiteral("127.0.0.1"), kUnknownAuthorityReason)});
    EXPECT_EQ(server.accessLog().size(), served);
}

TEST_F(MailServerTest, AFailedRequestSaysSoOnlyWhereTheUserWaitsForIt)
{
    QSignalSpy sent(&anna.service(), &MailService::letterSent);
    anna.service().SendMail("boris_2", "Тема", "Текст");
    ASSERT_TRUE(sent.wait(kWaitMs));
    boris.refresh();
    // The server is stopped only after Boris has listed the letter, so he has an unread entry to
    // open while nothing answers.
    server.kill();
    MailService &service = boris.service();

    // Opening an unread letter: the connection message, and the letter stays closed.
    service.OpenMail(MailFolder::Inbox, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boris.fake.prompts.messages.isEmpty(); }, kWaitMs));
    EXPECT_EQ(boris.fake.prompts.messages, QStringList{kConnectionFailedMessage});
    EXPECT_FALSE(service.openLetter());

    // Deleting from the list says nothing.
    boris.fake.prompts.messages.clear();
    QSignalSpy listed(&service, &MailService::refreshed);
    service.DeleteMail(MailFolder::Inbox, 0);
    // The listing also fails, yet refreshed is still emitted, so the wait below ends.
    service.RefreshMail();
    ASSERT_TRUE(listed.wait(kWaitMs));
    EXPECT_TRUE(boris.fake.prompts.messages.isEmpty());
    // A failed listing empties the folder but keeps its caption; the count stays.
    EXPECT_TRUE(service.letters(MailFolder::Inbox).isEmpty());
    EXPECT_EQ(service.caption(MailFolder::Inbox), "Входящие");
    // The label keeps the count from the last successful listing.
    EXPECT_EQ(boris.label(), "Почта (1)");
}

TEST_F(MailServerTest, AProgramWithAnotherKeyIsToldTheLoginIsTakenOnceAndReadsNothing)
{
    QSignalSpy sent(&anna.service(), &MailService::letterSent);
    anna.service().SendMail("boris_2", "Тема", "Только для Бориса");
    ASSERT_TRUE(sent.wait(kWaitMs));
    // The impostor has a folder of its own, so it does not have Boris's login key, although it
    // uses his login.
    Typist impostor{"boris_2", server, cars};
    impostor.refresh();
    // The first refresh says the login is taken and lists nothing, not even the letter sent to
    // Boris.
    EXPECT_EQ(impostor.fake.prompts.messages, QStringList{kLoginTakenMessage});
    EXPECT_TRUE(impostor.service().letters(MailFolder::Inbox).isEmpty());
    impostor.refresh();
    EXPECT_EQ(impostor.fake.prompts.messages.size(), 1) << "not again at every refresh";

    // What the user asks for is refused in the same words.
    impostor.service().SendMail("anna_1", "Тема", "От чужого имени");
    ASSERT_TRUE(QTest::qWaitFor([&] { return impostor.fake.prompts.messages.size() == 2; }, kWaitMs));
    EXPECT_EQ(impostor.fake.prompts.messages.last(), kLoginTakenMessage);
    // The refused letter reached nobody, and Boris's inbox still holds only Anna's letter.
    anna.refresh();
    EXPECT_EQ(anna.service().letters(MailFolder::Inbox).size(), 0);
    boris.refresh();
    EXPECT_EQ(boris.service().letters(MailFolder::Inbox).size(), 1);
}

TEST_F(MailServerTest, AListingThatHangsNeverHoldsUpARace)
{
    // The server stops answering: the refresh waits on its own thread.
    ASSERT_EQ(::kill(pid_t(server.process.processId()), SIGSTOP), 0);
    // The listing is started while the server is stopped, so its request hangs until SIGCONT
    // below.
    ASSERT_TRUE(anna.service().BackgroundRefresh());
    RaceController *race = anna.window->findChild<RaceController *>();
    RaceEngine &engine = race->engine();
    engine.NextText(false);
    // The countdown is ticked at most three times, until the race is running.
    for (int tick = 0; tick < 3 && !engine.state().RaceRunning; ++tick)
        engine.CountdownTick();
    ASSERT_TRUE(engine.state().RaceRunning);
    // Events are processed after every key, so any blocking of the GUI thread by the listing would
    // show here.
    for (QChar key : engine.state().RaceText.left(5)) {
        engine.HandleCharKey(key);
        QApplication::processEvents();
    }
    // Five keys took TextPos to 6 with no error: every key was handled while the listing still
    // hung.
    EXPECT_EQ(engine.state().TextPos, 6);
    EXPECT_EQ(engine.state().ErrorCount, 0);
    EXPECT_TRUE(anna.service().refreshing());
    ::kill(pid_t(server.process.processId()), SIGCONT);
    // Once the server is resumed, the hung listing completes, and the test ends only after
    // refreshed.
    QSignalSpy refreshed(&anna.service(), &MailService::refreshed);
    ASSERT_TRUE(refreshed.wait(kWaitMs));
}

} // namespace
