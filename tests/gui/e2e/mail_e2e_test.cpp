// The mail between real programs and the project's own server: a letter typed
// in one program read in another, and the administrator's answer to a donation
// notice, sent with the server's own command line: the points, the thanks, and
// the donation link resting at the next start.
#include "Accessibility.h"
#include "UserSteps.h"
#include "XSession.h"

#include "TesmiServer.h"
#include "TestAuthority.h"
#include "app/AppPaths.h"
#include "online/HttpClient.h"
#include "online/ServiceRequests.h"
#include "progress/Points.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/Settings.h"

#include <gtest/gtest.h>

using namespace tesmi;
using namespace tesmi::e2e;

namespace {

const QString kThanks = QStringLiteral("Вам было начислено 100000 очков. Спасибо за поддержку проекта!");
const QString kDonationLink = QStringLiteral("Поддержать проект");
const QString kMailCaption = QStringLiteral("Почтовый ящик");

// A user's program, not at its first run, pointed at the server, which knows
// the login; over HTTPS it trusts the authority `caFile` where one is given.
void prepareTypist(const ProgramRun &run, const fakes::TesmiServer &server, const QString &login,
                   const QString &caFile = QString())
{
    server.configure(AppPaths(run.folder()), caFile);
    {
        auto db = Database::OpenDatabase(run.file("data.db"));
        EnsureSchema(*db);
        SetSetting(*db, "login", login);
        SetSetting(*db, "inet", "0");
    }
    // The server writes only to logins it has seen.
    HttpClient().get(server.url(MailListTarget(login, MailFolder::Inbox)), caFile);
}

// F2 in the main window; the mail window, or 0 when it did not come.
unsigned long openMail(unsigned long main)
{
    XSession::instance().pressKey(main, QStringLiteral("F2"));
    return waitForWindowTitled(kMailCaption);
}

void closeMail(unsigned long mail)
{
    XSession::instance().pressKey(mail, QStringLiteral("Escape"));
    EXPECT_TRUE(waitUntil([&] { return XSession::instance().windowsTitled(kMailCaption).isEmpty(); }));
}

// Anna types a letter to Boris in her program and sends it; Boris's program,
// started after hers has ended, counts it and shows it.
void exchangeALetter(const fakes::TesmiServer &server, const QString &caFile = QString())
{
    const QString subject = QStringLiteral("Вызов №1 & \"кавычки\"");
    ProgramRun anna, boris;
    prepareTypist(anna, server, QStringLiteral("anna_1"), caFile);
    prepareTypist(boris, server, QStringLiteral("boris_2"), caFile);
    AccessibilityBus screenReader;
    QProcessEnvironment env;
    screenReader.addTo(env);

    anna.start(QStringLiteral("ru_RU.UTF-8"), env);
    const unsigned long annasMain = anna.waitForMainWindow();
    ASSERT_NE(annasMain, 0u) << "no main window";
    const unsigned long writing = openMail(annasMain);
    ASSERT_NE(writing, 0u) << "no mail window";
    // A click that comes before the new window takes clicks is lost: click the tab until its page shows.
    ASSERT_TRUE(waitUntil([&] {
        const QRect tab = screenReader.extentsOf(QStringLiteral("Написать письмо"));
        if (tab.isValid())
            XSession::instance().click(tab.center());
        return screenReader.extentsOf(QStringLiteral("Логин получателя:")).isValid();
    })) << "the compose tab does not show";
    const auto fill = [&](const QString &field, const QString &typed) {
        ASSERT_TRUE(clickOn(screenReader, field)) << field.toStdString();
        XSession::instance().typeText(writing, typed);
    };
    fill(QStringLiteral("Логин получателя:"), QStringLiteral("boris_2"));
    fill(QStringLiteral("Заголовок письма:"), subject);
    EXPECT_TRUE(waitUntil([&] { return showsText(screenReader, subject); })) << "the subject is typed";
    fill(QStringLiteral("Текст письма:"), QStringLiteral("Привет!"));
    // Return by itself: typed amid the text, xdotool can lose it while it switches keyboard groups.
    for (const QString &line : {QStringLiteral("    Гонка в 20:00 & не опаздывай."), QStringLiteral("Жду.")}) {
        XSession::instance().pressKey(writing, QStringLiteral("Return"));
        XSession::instance().typeText(writing, line);
    }
    ASSERT_TRUE(clickOn(screenReader, QStringLiteral("Отправить")));
    ASSERT_TRUE(waitUntil([&] { return showsName(screenReader, QStringLiteral("Письмо отправлено.")); })) << "not sent";
    const unsigned long sent = anna.waitForMessageBox();
    ASSERT_NE(sent, 0u);
    XSession::instance().pressKey(sent, QStringLiteral("Return"));
    closeMail(writing);
    XSession::instance().closeLikeUser(annasMain);
    ASSERT_TRUE(anna.finished());

    boris.start(QStringLiteral("ru_RU.UTF-8"), env);
    const unsigned long borisMain = boris.waitForMainWindow();
    ASSERT_NE(borisMain, 0u) << "no main window";
    // The background refresh, five seconds after the start, counts the letter.
    EXPECT_TRUE(waitUntil([&] { return showsName(screenReader, QStringLiteral("Почта (1)")); }, 30000));
    const unsigned long reading = openMail(borisMain);
    ASSERT_NE(reading, 0u) << "no mail window";
    ASSERT_TRUE(clickOn(screenReader, subject)) << "the letter is not listed";
    EXPECT_TRUE(waitUntil([&] { return showsName(screenReader, QStringLiteral("Отправитель: anna_1")); }));
    EXPECT_TRUE(waitUntil(
        [&] { return showsText(screenReader, QStringLiteral("Привет! Гонка в 20:00 & не опаздывай. Жду.")); }));
    closeMail(reading);
    XSession::instance().closeLikeUser(borisMain);
    ASSERT_TRUE(boris.finished());
}

TEST(MailE2ETest, ALetterTypedInOneProgramIsReadInAnother)
{
    const fakes::TesmiServer server;
    exchangeALetter(server);
}

TEST(MailE2ETest, ALetterTravelsOverHttpsWithTheGroupsAuthority)
{
    fakes::TestAuthority authority;
    authority.issue(QStringLiteral("server"), QStringLiteral("DNS:localhost,IP:127.0.0.1"));
    const fakes::TesmiServer server({}, {}, authority.serverOptions(QStringLiteral("server")));
    exchangeALetter(server, authority.certificate());
}

TEST(MailE2ETest, TheAdministratorsAnswerCreditsTheDonationAndRestsTheLink)
{
    fakes::TesmiServer server;
    ProgramRun run;
    prepareTypist(run, server, QStringLiteral("anna_1"));
    ASSERT_EQ(server.command(
                  {"mail", "--from", "Kwentorbal", "--to", "anna_1", "--subject", "Re: Donate", "--text", "Спасибо!"}),
              0)
        << server.output.constData();

    AccessibilityBus screenReader;
    QProcessEnvironment env;
    screenReader.addTo(env);
    run.start(QStringLiteral("ru_RU.UTF-8"), env);
    unsigned long main = run.waitForMainWindow();
    ASSERT_NE(main, 0u) << "no main window";
    // A screen reader learns of a program starting on a busy machine late.
    EXPECT_TRUE(waitUntil([&] { return showsName(screenReader, kDonationLink); }, 30000));

    // F2 opens the mail; a second after the inbox is listed the answer is deleted and credited.
    const unsigned long mail = openMail(main);
    ASSERT_NE(mail, 0u) << "no mail window";
    ASSERT_TRUE(waitUntil([&] { return showsName(screenReader, kThanks); }, 20000)) << "no thanks";
    const unsigned long thanks = run.waitForMessageBox();
    ASSERT_NE(thanks, 0u);
    XSession::instance().pressKey(thanks, QStringLiteral("Return"));
    closeMail(mail);
    XSession::instance().closeLikeUser(main);
    ASSERT_TRUE(run.finished());
    {
        auto db = Database::OpenDatabase(run.file("data.db"));
        EXPECT_EQ(CurrentPoints(*db), 100000);
    }
    EXPECT_FALSE(QFile::exists(run.file("mail.xml")));
    EXPECT_FALSE(QFile::exists(run.file("del.xml")));

    // The next start: the link rests, and the deleted answer credits nothing more.
    run.start(QStringLiteral("ru_RU.UTF-8"), env);
    main = run.waitForMainWindow();
    ASSERT_NE(main, 0u);
    // A screen reader learns of a program starting on a busy machine late.
    ASSERT_TRUE(waitUntil([&] { return showsName(screenReader, QStringLiteral("Почта")); }, 30000));
    EXPECT_FALSE(showsName(screenReader, kDonationLink));
    XSession::instance().closeLikeUser(main);
    ASSERT_TRUE(run.finished());
    auto db = Database::OpenDatabase(run.file("data.db"));
    EXPECT_EQ(CurrentPoints(*db), 100000);
}

} // namespace
