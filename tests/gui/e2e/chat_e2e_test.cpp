// The chat in the real program: switched on from the bottom bar, a line typed
// into it with real keys reaching the server, another typist's lines arriving,
// and a whole race typed while the chat polls.
#include "Accessibility.h"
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

bool shows(const AccessibilityBus &screenReader, const QString &name)
{
    const QList<AccessibleNode> nodes = screenReader.nodes();
    return std::any_of(nodes.begin(), nodes.end(),
                       [&](const AccessibleNode &node) { return node.name == name && node.showing; });
}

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
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-display"), XSession::instance().display(),
                                                 QStringLiteral("-window"), QStringLiteral("root"),
                                                 QStringLiteral(TESMI_BUILD_DIR "/screenshots/") + name});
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
    // The first read leaves the oldest line out: a greeting takes that place.
    ASSERT_EQ(server.command({"chat", "say", "Добро пожаловать"}), 0) << server.output.constData();
    ASSERT_EQ(server.command({"chat", "say", "--as", "boris_2", "Привет, anna_1! Заезд?"}), 0)
        << server.output.constData();

    AccessibilityBus screenReader;
    QProcessEnvironment env;
    screenReader.addTo(env);
    run.start(QStringLiteral("ru_RU.UTF-8"), env);
    const unsigned long main = run.waitForMainWindow();
    ASSERT_NE(main, 0u) << "no main window";

    ASSERT_TRUE(waitUntil([&] { return shows(screenReader, QStringLiteral("Чат")); }));
    XSession::instance().click(screenReader.extentsOf(QStringLiteral("Чат")).center());
    ASSERT_TRUE(waitUntil([] { return !XSession::instance().windowsTitled(QStringLiteral("Chat")).isEmpty(); }));
    const unsigned long chat = XSession::instance().windowsTitled(QStringLiteral("Chat")).value(0);
    ASSERT_TRUE(waitUntil([&] { return chatShown(screenReader).contains(QStringLiteral("<boris_2> Привет, anna_1! Заезд?")); }))
        << chatShown(screenReader).toStdString();

    // A line typed into the chat with real keys, Cyrillic and markup characters among them.
    const QString line = QStringLiteral("Давай! №5 & <b>\"Обычный\"</b>");
    XSession::instance().typeText(chat, line, 40);
    XSession::instance().pressKey(chat, QStringLiteral("Return"));
    ASSERT_TRUE(waitUntil([&] { return roomTexts(server).contains(line); })) << roomTexts(server).join('\n').toStdString();
    EXPECT_TRUE(waitUntil([&] { return chatShown(screenReader).contains(QStringLiteral("<anna_1> ") + line); }));
    screenshot(QStringLiteral("chat_e2e.png"));

    // boris keeps talking while anna races: every poll brings new lines.
    QProcess talker;
    talker.start(QStringLiteral("bash"),
                 {QStringLiteral("-c"), QStringLiteral("for i in $(seq 1 30); do \"$0\" chat say --data \"$1\" --as boris_2 "
                                                       "\"строка $i\"; sleep 0.5; done"),
                  QStringLiteral(TESMI_SERVER_BINARY), server.data.path()});
    const int readsBefore = chatReads(server);
    XSession::instance().pressKey(main, QStringLiteral("ctrl+Right"));
    ASSERT_TRUE(waitUntil([&] { return shows(screenReader, QStringLiteral("00:00")); }, 10000));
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
    EXPECT_GE(chatReads(server) - readsBefore, int(typedMs / 3000) - 1) << "the chat polled during the race";
    EXPECT_TRUE(chatShown(screenReader).contains(QStringLiteral("<boris_2> строка "))) << "and showed new lines";
    // The keys came no faster than xdotool's pace and no slower than we watched.
    EXPECT_LE(speed, RaceSpeed(kText.size(), (kText.size() - 1) * kKeySpacingMs));
    EXPECT_GE(speed, RaceSpeed(kText.size(), typedMs + 3000)) << typedMs << " ms to type";

    XSession::instance().closeLikeUser(main);
    ASSERT_TRUE(run.finished());
    auto db = Database::OpenDatabase(run.file("data.db"));
    const QueryResult rows = db->Query("SELECT speed, error FROM " + ResultsTableName(kRegularMode));
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.rows.front(), (QStringList{QString::number(speed), "0"})) << "stored as shown, no errors";
}

} // namespace
