// The cost of one key in a race, the typing area's repaint included, on a
// short text and on a book-sized one: it must not grow with the text, and the
// key statistics may add little to it. And the
// same with the chat open beside the race, polling the project's own server
// on loopback while another typist talks; and with the mail and the chat
// receiving replies far larger than any honest one.
#include "app/AppPaths.h"
#include "online/ChatService.h"
#include "online/ChatWindow.h"
#include "online/MailService.h"
#include "online/ServiceAccess.h"
#include "platform/CarsPack.h"
#include "race/RaceEngine.h"
#include "race/TypingArea.h"
#include "storage/Database.h"
#include "storage/Schema.h"

#include "FakePlatform.h"
#include "HttpProbeServer.h"
#include "RaceFakes.h"
#include "TesmiServer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace tesmi;

namespace {

QString textOfLength(int length)
{
    const QString sentence = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. ");
    return QString(sentence).repeated(length / int(sentence.size()) + 1).left(length);
}

// A shown typing area with a race running on a text of the given length.
class Race {
public:
    explicit Race(int length)
    {
        cars.open(QStringLiteral(TESMI_CARS_PACK));
        area = std::make_unique<TypingArea>(cars);
        host.mode.name = QStringLiteral("Обычный");
        host.mode.ModeType = QStringLiteral("text");
        host.mode.lighting = QStringLiteral("символ");
        host.mode.fontFamily = QStringLiteral("Tahoma");
        host.mode.Speedometr = true;
        host.setText(textOfLength(length));
        engine = std::make_unique<RaceEngine>(*area, host, platform);
        area->resize(TypingArea::kNaturalWidth, area->naturalHeight(TypingArea::kNaturalWidth));
        area->show();
        restart();
    }

    void restart()
    {
        engine->NextText(false);
        for (int tick = 0; tick < 3; ++tick)
            engine->CountdownTick();
        area->resize(TypingArea::kNaturalWidth, area->naturalHeight(TypingArea::kNaturalWidth));
        QApplication::processEvents();
    }
    // The key the text expects next.
    QChar expected() const { return engine->state().RaceText[engine->state().TextPos - 1]; }
    bool nearEnd() const { return engine->state().TextPos + 1 >= engine->state().RaceText.size(); }

    fakes::FakePlatform fake;
    Platform platform = fake.platform();
    CarsPack cars;
    fakes::FakeRaceHost host;
    std::unique_ptr<TypingArea> area;
    std::unique_ptr<RaceEngine> engine;
};

// The chat window shown and polling, 30 times as often as its own timer does,
// while another typist (the server's command line, a process of its own) says a
// line every 100 ms: most polls bring lines to show.
class ChatBeside {
public:
    ChatBeside()
    {
        server.configure(paths);
        access.setTicked(false);
        window.enterLogin(QStringLiteral("anna_1"));
        service.setLogin(QStringLiteral("anna_1"));
        window.resize(600, 300);
        window.show();
        QObject::connect(&polls, &QTimer::timeout, &service, &ChatService::PollChat);
        QObject::connect(&service, &ChatService::readFinished, [this] { ++reads; });
        polls.start(100);
        talker.start(QStringLiteral("bash"),
                     {QStringLiteral("-c"),
                      QStringLiteral("while true; do \"$0\" chat say --data \"$1\" --as boris_2 \"кто на заезд?\"; "
                                     "sleep 0.1; done"),
                      QStringLiteral(TESMI_SERVER_BINARY), server.data.path()});
    }
    ~ChatBeside()
    {
        talker.kill();
        talker.waitForFinished();
    }

    fakes::TesmiServer server{"[limits]\nchat_interval_ms=0\n"};
    QTemporaryDir dir;
    AppPaths paths{dir.path()};
    fakes::FakePlatform fake;
    Platform platform = fake.platform();
    AccessSwitch access;
    QString programLogin; // none: the chat's own login entry gives it
    ChatWindow window;
    ChatService service{paths, platform, access, programLogin, window};
    QTimer polls;
    QProcess talker;
    int reads = 0;
};

// The mail and the chat of a program whose server (a process of its own on
// loopback) answers every mail list with 100 000 letters (12.5 MB) and every
// chat read with 100 000 messages (9 MB). The mail lists its folders every
// second (its background refresh comes every few minutes), the chat polls ten
// times a second (30 times its own rate).
class HugeRepliesArriving {
public:
    HugeRepliesArriving()
    {
        QFile ini(paths.serversIni());
        ini.open(QIODevice::WriteOnly);
        const QByteArray server = "host=127.0.0.1\nport=" + QByteArray::number(probe.port) + "\nscheme=http\n";
        ini.write("[service]\n" + server + "[chat]\n" + server);
        ini.close();
        EnsureSchema(*db);
        access.setTicked(false);
        window.enterLogin(login);
        window.resize(600, 300);
        window.show();
        QObject::connect(&polls, &QTimer::timeout, &chat, &ChatService::PollChat);
        QObject::connect(&chat, &ChatService::readFinished, [this] { ++chatReads; });
        QObject::connect(&mailPolls, &QTimer::timeout, &mail, &MailService::RefreshMail);
        QObject::connect(&mail, &MailService::refreshed, [this] { ++mailLists; });
        polls.start(100);
        mailPolls.start(1000);
        mail.RefreshMail();
        // The probe makes each huge reply once, at its first request: the
        // typing starts when both flow.
        const QDeadlineTimer deadline(60000);
        while ((chatReads == 0 || mailLists == 0) && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 100);
    }

    fakes::HttpProbeServer probe;
    QTemporaryDir dir;
    AppPaths paths{dir.path()};
    std::unique_ptr<Database> db = Database::OpenDatabase(paths.databaseFile());
    fakes::FakePlatform fake;
    Platform platform = fake.platform();
    AccessSwitch access;
    const QString login = QStringLiteral("huge_chat"); // the probe's huge chat replies are this login's
    ChatWindow window;
    ChatService chat{paths, platform, access, login, window};
    MailService mail{*db, paths, platform, access, login, [] { return false; }};
    QTimer polls;
    QTimer mailPolls;
    int chatReads = 0;
    int mailLists = 0;
};

void typeAcceptedKeys(benchmark::State &state, Race &race)
{
    for (auto _ : state) {
        if (race.nearEnd()) {
            state.PauseTiming();
            race.restart();
            state.ResumeTiming();
        }
        race.engine->HandleCharKey(race.expected());
        QApplication::processEvents(); // the repaint of what the key changed
    }
}

void AcceptedKey(benchmark::State &state)
{
    Race race(int(state.range(0)));
    typeAcceptedKeys(state, race);
}

// The key statistics' share of a key: recording off (0) against on (1).
void AcceptedKeyRecording(benchmark::State &state)
{
    Race race(int(state.range(0)));
    race.engine->setKeyRecording(state.range(1) != 0);
    typeAcceptedKeys(state, race);
}

void WrongKeyAndBackspace(benchmark::State &state)
{
    Race race(int(state.range(0)));
    // Somewhere inside the text, not at its start.
    for (int i = 0; i < 150; ++i)
        race.engine->HandleCharKey(race.expected());
    for (auto _ : state) {
        race.engine->HandleCharKey(QChar('#'));
        QApplication::processEvents();
        race.engine->HandleCharKey(kBackspaceKey);
        QApplication::processEvents();
    }
}

void AcceptedKeyWhileTheChatPolls(benchmark::State &state)
{
    ChatBeside chat;
    AcceptedKey(state);
    state.counters["chat reads"] = chat.reads;
}

void AcceptedKeyWhileHugeRepliesArrive(benchmark::State &state)
{
    HugeRepliesArriving replies;
    AcceptedKey(state);
    state.counters["chat reads"] = replies.chatReads;
    state.counters["mail lists"] = replies.mailLists;
}

BENCHMARK(AcceptedKey)->Arg(300)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(AcceptedKeyRecording)
    ->ArgNames({"length", "recording"})
    ->ArgsProduct({{300, 20000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(AcceptedKeyWhileTheChatPolls)->Arg(300)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(AcceptedKeyWhileHugeRepliesArrive)->Arg(300)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(WrongKeyAndBackspace)->Arg(300)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace
