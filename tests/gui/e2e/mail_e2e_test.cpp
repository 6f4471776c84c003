// The administrator's answer to a donation notice, sent with the server's own
// command line, reaching the real program: the points, the thanks, and the
// donation link resting at the next start.
#include "Accessibility.h"
#include "XSession.h"

#include "TesmiServer.h"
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

bool shows(const AccessibilityBus &screenReader, const QString &name)
{
    const QList<AccessibleNode> nodes = screenReader.nodes();
    return std::any_of(nodes.begin(), nodes.end(),
                       [&](const AccessibleNode &node) { return node.name == name && node.showing; });
}

TEST(MailE2ETest, TheAdministratorsAnswerCreditsTheDonationAndRestsTheLink)
{
    fakes::TesmiServer server;
    ProgramRun run;
    server.configure(AppPaths(run.folder()));
    {
        auto db = Database::OpenDatabase(run.file("data.db"));
        EnsureSchema(*db);
        SetSetting(*db, "login", "anna_1");
        SetSetting(*db, "inet", "0");
    }
    // The server writes only to logins it has seen.
    HttpClient().get(server.url(MailListTarget("anna_1", MailFolder::Inbox)));
    ASSERT_EQ(server.command({"mail", "--from", "Kwentorbal", "--to", "anna_1", "--subject", "Re: Donate", "--text",
                              "Спасибо!"}),
              0)
        << server.output.constData();

    AccessibilityBus screenReader;
    QProcessEnvironment env;
    screenReader.addTo(env);
    run.start(QStringLiteral("ru_RU.UTF-8"), env);
    unsigned long main = run.waitForMainWindow();
    ASSERT_NE(main, 0u) << "no main window";
    EXPECT_TRUE(shows(screenReader, kDonationLink));

    // F2 opens the mail; a second after the inbox is listed the answer is deleted and credited.
    XSession::instance().pressKey(main, QStringLiteral("F2"));
    ASSERT_TRUE(waitUntil([&] { return !XSession::instance().windowsTitled("Почтовый ящик").isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return shows(screenReader, kThanks); }, 20000)) << "no thanks";
    const unsigned long thanks = run.waitForMessageBox();
    ASSERT_NE(thanks, 0u);
    XSession::instance().pressKey(thanks, QStringLiteral("Return"));
    const unsigned long mail = XSession::instance().windowsTitled("Почтовый ящик").value(0);
    ASSERT_NE(mail, 0u);
    XSession::instance().pressKey(mail, QStringLiteral("Escape"));
    ASSERT_TRUE(waitUntil([&] { return XSession::instance().windowsTitled("Почтовый ящик").isEmpty(); }));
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
    ASSERT_TRUE(waitUntil([&] { return shows(screenReader, QStringLiteral("Почта")); }));
    EXPECT_FALSE(shows(screenReader, kDonationLink));
    XSession::instance().closeLikeUser(main);
    ASSERT_TRUE(run.finished());
    auto db = Database::OpenDatabase(run.file("data.db"));
    EXPECT_EQ(CurrentPoints(*db), 100000);
}

} // namespace
