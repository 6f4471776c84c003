// The chat in the real program: two programs talking through the server, and
// one switched on from the bottom bar, a line typed into it with real keys
// reaching the server, another typist's lines arriving, and a whole race typed
// while the chat polls.
#include "Accessibility.h"
#include "UserSteps.h"
#include "XSession.h"

#include "TesmiServer.h"
#include "app/AppPaths.h"
#include "online/Chat.h"
#include "online/HttpClient.h"
#include "online/ReplyReader.h"
#include "online/ServiceRequests.h"
#include "race/RaceOutcome.h"
#include "storage/Database.h"
#include "storage/ModeName.h"
#include "storage/Schema.h"
#include "storage/Settings.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace tesmi;
using namespace tesmi::e2e;

namespace {

// The one text of Обычный in a fresh database.
const QString kText = QStringLiteral("Это базовый текст, означающий, что нужно обновить текстовую базу!");
const QString kSpeedUnit = QStringLiteral("зн/мин");
// As in the race's own run: 100 ms a character keeps the race near 600 зн/мин.
constexpr int kKeyDelayMs = 200;
constexpr int kKeySpacingMs = kKeyDelayMs / 2;

// The chat's message view as a screen reader reads it.
QString chatShown(const AccessibilityBus &screenReader)
{
    for (const AccessibleNode &node : screenReader.nodes()) {
        if (node.role == kRoleText && node.text.startsWith(u'['))
            return node.text;
    }
    return {};
}

// The speedometer: the number just before its unit.
QString speedShown(const QList<AccessibleNode> &nodes)
{
    for (qsizetype i = 1; i < nodes.size(); ++i) {
        if (nodes[i].name == kSpeedUnit)
            return nodes[i - 1].name;
    }
    return {};
}

// The texts of the room's newest lines, as another typist's program reads them.
QStringList roomTexts(const fakes::TesmiServer &server)
{
    const QByteArray reply = HttpClient().get(server.url(ChatReadTarget(QStringLiteral("boris_2"))));
    QStringList texts;
    for (const ChatMessage &message : ReadChatReply(ParseReply(reply)).messages)
        texts << message.text;
    return texts;
}

int chatReads(const fakes::TesmiServer &server)
{
    int reads = 0;
    for (const QByteArray &line : server.accessLog())
        reads += line.contains("/TT/Chat/getMessage.php?login=anna_1") ? 1 : 0;
    return reads;
}

void screenshot(const QString &name)
{
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-display"), XSession::instance().display(), QStringLiteral("-window"),
                       QStringLiteral("root"), QStringLiteral(TESMI_BUILD_DIR "/screenshots/") + name});
}

// How many of the chat views on the screen show this text: one per program.
int viewsShowing(const AccessibilityBus &screenReader, const QString &text)
{
    const QList<AccessibleNode> nodes = screenReader.nodes();
    return int(std::count_if(nodes.begin(), nodes.end(), [&](const AccessibleNode &node) {
        return node.role == kRoleText && node.text.startsWith(u'[') && node.text.contains(text);
    }));
}

// A window with this caption other than `besides`, as large as `minimum`; 0 when none comes.
unsigned long waitForAnother(const QString &caption, unsigned long besides, QSize minimum = {})
{
    unsigned long found = 0;
    waitUntil([&] {
        for (unsigned long window : XSession::instance().windowsTitled(caption)) {
            const QRect place = XSession::instance().geometry(window);
            if (window != besides && place.width() >= minimum.width() && place.height() >= minimum.height())
                found = window;
        }
        return found != 0;
    });
    return found;
}

// A user's program, not at its first run, pointed at the server.
void prepareTypist(const ProgramRun &run, const fakes::TesmiServer &server, const QString &login)
{
    server.configure(AppPaths(run.folder()));
    auto db = Database::OpenDatabase(run.file("data.db"));
    EnsureSchema(*db);
    SetSetting(*db, "login", login);
    SetSetting(*db, "inet", "0");
}

TEST(ChatE2ETest, TwoProgramsTalkThroughTheServer)
{
    fakes::TesmiServer server("[limits]\nchat_interval_ms=0\n");
    ProgramRun anna, boris;
    prepareTypist(anna, server, QStringLiteral("anna_1"));
    prepareTypist(boris, server, QStringLiteral("boris_2"));
    // The room opens with a greeting, as a server's announcement would.
    ASSERT_EQ(server.command({"chat", "say", "Добро пожаловать"}), 0) << server.output.constData();
    AccessibilityBus screenReader;
    QProcessEnvironment env;
    screenReader.addTo(env);
    const QSize mainSize(1024, 650);

    anna.start(QStringLiteral("ru_RU.UTF-8"), env);
    const unsigned long annasMain = anna.waitForMainWindow();
    ASSERT_NE(annasMain, 0u) << "no main window";
    ASSERT_TRUE(waitUntil([&] { return showsName(screenReader, QStringLiteral("Чат")); }));
    const QPoint switchOffset =
        screenReader.extentsOf(QStringLiteral("Чат")).center() - XSession::instance().geometry(annasMain).topLeft();
    XSession::instance().click(XSession::instance().geometry(annasMain).topLeft() + switchOffset);
    const unsigned long annasChat = waitForAnother(QStringLiteral("Chat"), 0);
    ASSERT_NE(annasChat, 0u) << "anna's chat did not open";

    boris.start(QStringLiteral("ru_RU.UTF-8"), env);
    const unsigned long borisMain = waitForAnother(QStringLiteral("TesmiTrainer"), annasMain, mainSize);
    ASSERT_NE(borisMain, 0u) << "no second main window";
    // The newest window lies on top: the click at his switch reaches his program.
    // A click that comes before the new window takes clicks is lost: click again then.
    unsigned long borisChat = 0;
    for (int click = 0; click < 3 && borisChat == 0; ++click) {
        XSession::instance().click(XSession::instance().geometry(borisMain).topLeft() + switchOffset);
        borisChat = waitForAnother(QStringLiteral("Chat"), annasChat);
    }
    ASSERT_NE(borisChat, 0u) << "boris's chat did not open";

    const QString hello = QStringLiteral("Привет, boris_2! №1 & <b>\"гонка\"</b>");
    XSession::instance().typeText(annasChat, hello, 40);
    XSession::instance().pressKey(annasChat, QStringLiteral("Return"));
    EXPECT_TRUE(waitUntil([&] { return viewsShowing(screenReader, QStringLiteral("<anna_1> ") + hello) == 2; }))
        << "both chats show anna's line";

    const QString answer = QStringLiteral("Ёлки, давай: 5 минут & поехали");
    XSession::instance().typeText(borisChat, answer, 40);
    XSession::instance().pressKey(borisChat, QStringLiteral("Return"));
    EXPECT_TRUE(waitUntil([&] { return viewsShowing(screenReader, QStringLiteral("<boris_2> ") + answer) == 2; }))
        << "both chats show boris's answer";
    screenshot(QStringLiteral("chat_two_programs_e2e.png"));

    XSession::instance().closeLikeUser(borisMain);
    ASSERT_TRUE(boris.finished());
    XSession::instance().closeLikeUser(annasMain);
    ASSERT_TRUE(anna.finished());
}

TEST(ChatE2ETest, TalkingThroughTheServerAndARaceWhileTheChatPolls)
{
    fakes::TesmiServer server("[limits]\nchat_interval_ms=0\n");
    ProgramRun run;
    server.configure(AppPaths(run.folder()));
    {
        auto db = Database::OpenDatabase(run.file("data.db"));
        EnsureSchema(*db);
        SetSetting(*db, "login", "anna_1");
        SetSetting(*db, "inet", "0");
        SetModeSettings(*db, kRegularMode, {{"speedometr", "1"}});
    }
    // The room opens with a greeting, as a server's announcement would.
    ASSERT_EQ(server.command({"chat", "say", "Добро пожаловать"}), 0) << server.output.constData();
    ASSERT_EQ(server.command({"chat", "say", "--as", "boris_2", "Привет, anna_1! Заезд?"}), 0)
        << server.output.constData();

    AccessibilityBus screenReader;
    const unsigned long main = startWatched(run, screenReader);
    ASSERT_NE(main, 0u) << "no main window";

    ASSERT_TRUE(waitUntil([&] { return showsName(screenReader, QStringLiteral("Чат")); }));
    XSession::instance().click(screenReader.extentsOf(QStringLiteral("Чат")).center());
    ASSERT_TRUE(waitUntil([] { return !XSession::instance().windowsTitled(QStringLiteral("Chat")).isEmpty(); }));
    const unsigned long chat = XSession::instance().windowsTitled(QStringLiteral("Chat")).value(0);
    ASSERT_TRUE(waitUntil([&] {
        return chatShown(screenReader).contains(QStringLiteral("<boris_2> Привет, anna_1! Заезд?"));
    })) << chatShown(screenReader).toStdString();

    // A line typed into the chat with real keys, Cyrillic and markup characters among them.
    const QString line = QStringLiteral("Давай! №5 & <b>\"Обычный\"</b>");
    XSession::instance().typeText(chat, line, 40);
    XSession::instance().pressKey(chat, QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return roomTexts(server).contains(line); }))
        << roomTexts(server).join('\n').toStdString();
    EXPECT_TRUE(waitUntil([&] { return chatShown(screenReader).contains(QStringLiteral("<anna_1> ") + line); }));
    screenshot(QStringLiteral("chat_e2e.png"));

    // boris keeps talking while anna races: every poll brings new lines.
    QProcess talker;
    talker.start(QStringLiteral("bash"),
                 {QStringLiteral("-c"),
                  QStringLiteral("for i in $(seq 1 30); do \"$0\" chat say --data \"$1\" --as boris_2 "
                                 "\"строка $i\"; sleep 0.5; done"),
                  QStringLiteral(TESMI_SERVER_BINARY), server.data.path()});
    const int readsBefore = chatReads(server);
    QElapsedTimer sinceStartKey;
    sinceStartKey.start();
    ASSERT_TRUE(startRace(screenReader, main));
    QElapsedTimer typing;
    typing.start();
    XSession::instance().typeText(main, kText, kKeyDelayMs);
    const qint64 typedMs = typing.elapsed();
    talker.waitForFinished(30000);

    QList<AccessibleNode> nodes;
    bool isNumber = false;
    int speed = 0;
    ASSERT_TRUE(waitUntil([&] {
        nodes = screenReader.nodes();
        speed = speedShown(nodes).toInt(&isNumber);
        return isNumber && std::any_of(nodes.begin(), nodes.end(), [](const AccessibleNode &node) {
                   return node.text == kText;
               });
    })) << "the race did not end";
    // The race started after Ctrl+Right and ended before it was seen ended:
    // a first key later than the start's grace times it from the start.
    const qint64 raceMsAtMost = sinceStartKey.elapsed();
    EXPECT_GE(chatReads(server) - readsBefore, int(typedMs / 3000) - 1) << "the chat polled during the race";
    EXPECT_TRUE(chatShown(screenReader).contains(QStringLiteral("<boris_2> строка "))) << "and showed new lines";
    // The keys came no faster than xdotool's pace and no slower than we watched.
    EXPECT_LE(speed, RaceSpeed(kText.size(), (kText.size() - 1) * kKeySpacingMs));
    EXPECT_GE(speed, RaceSpeed(kText.size(), raceMsAtMost))
        << typedMs << " ms to type, " << raceMsAtMost << " ms in all";

    XSession::instance().closeLikeUser(main);
    ASSERT_TRUE(run.finished());
    auto db = Database::OpenDatabase(run.file("data.db"));
    const QueryResult rows = db->Query("SELECT speed, error FROM " + ResultsTableName(kRegularMode));
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.rows.front(), (QStringList{QString::number(speed), "0"})) << "stored as shown, no errors";
}

} // namespace
