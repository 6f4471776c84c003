// The chat between real chat windows and the project's own server on loopback.
#include "online/ChatService.h"

#include "app/AppPaths.h"
#include "app/Version.h"
#include "online/ChatWindow.h"
#include "online/LoginKey.h"
#include "online/ServiceAccess.h"
#include "online/ServiceRequests.h"

#include "FakePlatform.h"
#include "TesmiServer.h"
#include "TestAuthority.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

// Each wait for a service signal gives up after 15000 ms, so a server that never answers fails the
// test instead of hanging it.
constexpr int kWaitMs = 15000;
// chat_interval_ms=0 lets one login post lines back to back; the refusals test uses 60000 so that
// a second line comes too early.
const QByteArray kServerSettings = "[limits]\nchat_interval_ms=0\n";

// One user's program: its folder, fakes, chat window and chat service; over
// HTTPS it trusts the authority `caFile` where one is given.
struct Chatter {
    Chatter(const QString &login, const TesmiServer &server, const QString &caFile = QString())
    {
        EXPECT_TRUE(dir.isValid());
        // Points this program's paths at the running server, trusting caFile when one is given.
        server.configure(paths, caFile);
        // Left unticked, the switch lets reads, polls and posts go out (see
        // WhatGoesOutFollowsTheGatesAndTheSpaceRule).
        access.setTicked(false);
        window.resize(600, 300);
        // Both connections are made before enterLogin, so a loginConfirmed signal from it reaches
        // setLogin.
        QObject::connect(&window, &ChatWindow::loginConfirmed, &service, &ChatService::setLogin);
        QObject::connect(&window, &ChatWindow::messageEntered, &service, &ChatService::PostChatMessage);
        window.enterLogin(login);
        window.show();
    }

    void read()
    {
        finish([this] { service.ReadChat(); });
    }
    void poll()
    {
        finish([this] { service.PollChat(); });
    }
    // Types the message and presses Enter; the read after the post included.
    void say(const QString &text)
    {
        messageField()->setText(text);
        // The spies exist before the signal is emitted, so a quick finish is not missed.
        QSignalSpy posted(&service, &ChatService::postFinished);
        QSignalSpy read(&service, &ChatService::readFinished);
        emit window.messageEntered(messageField()->text());
        // ChatBusy straight after the emit shows that the request started rather than being
        // refused on the spot.
        ASSERT_TRUE(service.ChatBusy()) << "the post went out";
        ASSERT_TRUE(posted.wait(kWaitMs));
        // A post is followed by a read. If the service is still busy once postFinished arrived,
        // that read is waited for as well, so the view holds the own line afterwards.
        if (service.ChatBusy()) {
            ASSERT_TRUE(read.wait(kWaitMs));
        }
    }

    void finish(const std::function<void()> &request)
    {
        // The spy is made before the request so readFinished cannot come before it listens.
        QSignalSpy read(&service, &ChatService::readFinished);
        request();
        ASSERT_TRUE(service.ChatBusy()) << "the read went out";
        ASSERT_TRUE(read.wait(kWaitMs));
    }

    QPlainTextEdit *view() const { return window.findChild<QPlainTextEdit *>("chatik"); }
    QLineEdit *messageField() const { return window.findChild<QLineEdit *>("Edit2"); }
    QString lastLine() const { return view()->document()->lastBlock().text(); }
    QStringList people() const
    {
        QStringList items;
        const auto *list = window.findChild<QListWidget *>("Userlist");
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }
    // The look of the character at a position of a line of the view.
    QTextCharFormat formatAt(int line, int position) const
    {
        const QTextBlock block = view()->document()->findBlockByNumber(line);
        QTextCursor cursor(block);
        // QTextCursor::charFormat gives the format of the character before the cursor, so the
        // cursor is set one past the wanted position.
        cursor.setPosition(block.position() + position + 1);
        return cursor.charFormat();
    }
    // The line of the view that holds the text, or -1.
    int lineHolding(const QString &text) const
    {
        // Blocks are scanned from the first, and the first one containing the text wins.
        for (QTextBlock block = view()->document()->begin(); block.isValid(); block = block.next()) {
            if (block.text().contains(text))
                return block.blockNumber();
        }
        return -1;
    }

    QTemporaryDir dir;
    // Members are built in declaration order: dir before paths, which uses its path, fake before
    // platform, and all of them before service, which is built from paths, platform, access,
    // programLogin and window.
    AppPaths paths{dir.path()};
    FakePlatform fake;
    Platform platform = fake.platform();
    AccessSwitch access;
    QString programLogin; // none: the chat's own login entry gives it
    ChatWindow window;
    ChatService service{paths, platform, access, programLogin, window};
};

// The room opens with a greeting, as a server's announcement would.
void greet(TesmiServer &server)
{
    // A non-zero exit code prints the server's output with the failure.
    ASSERT_EQ(server.command({"chat", "say", "Добро пожаловать"}), 0) << server.output.constData();
}

// The text part of a line: everything after "<login> ".
QString textOf(const QString &line)
{
    // For "<anna_1> text", "> " is found at 7, so mid(9) yields "text".
    return line.mid(line.indexOf(QStringLiteral("> ")) + 2);
}

TEST(ChatServerTest, TwoUsersTalkBothWaysWithTextIntact)
{
    TesmiServer server(kServerSettings);
    Chatter anna("anna_1", server);
    Chatter boris("boris_2", server);
    // Markup, entities, quotes and symbols must come back as literal text in the view.
    const QString question = QStringLiteral("Привет! №5 & <b>жирно</b> &amp; \"кавычки\" 'да' — 100% + ещё?#");
    const QString answer = QStringLiteral("Ёжик, конечно: «да» & <i>нет</i>");
    greet(server);

    anna.say(question);
    EXPECT_EQ(textOf(anna.lastLine()), question);
    EXPECT_TRUE(anna.lastLine().contains(QStringLiteral("<anna_1>")));
    boris.poll();
    EXPECT_EQ(textOf(boris.lastLine()), question) << "a poll shows the other user's line";
    boris.say(answer);
    anna.poll();
    EXPECT_EQ(textOf(anna.lastLine()), answer);
    // The line before the answer is the question, shown once even though anna both posted it and
    // polled after.
    EXPECT_EQ(textOf(anna.view()->document()->lastBlock().previous().text()), question)
        << "the line before it is not shown twice";
    EXPECT_FALSE(QFile::exists(ReplyFilePath(anna.paths, kChatReplyFile))) << "1.xml is removed after a read";

    const int lines = anna.view()->document()->blockCount();
    anna.poll();
    // A poll with nothing new adds no line.
    EXPECT_EQ(anna.view()->document()->blockCount(), lines) << "nothing new, nothing added";
    EXPECT_TRUE(anna.people().contains(QStringLiteral("boris_2")));
}

TEST(ChatServerTest, FirstLineOfANewRoomReachesEveryone)
{
    TesmiServer server(kServerSettings);
    Chatter anna("anna_1", server);
    Chatter boris("boris_2", server);
    // boris writes the first line of an empty room, and anna's say includes a read.
    boris.say(QStringLiteral("первая строка комнаты"));
    anna.say(QStringLiteral("вторая"));
    boris.poll();
    // Both views must hold exactly these two lines in this order, the first neither lost nor
    // doubled.
    for (const Chatter *chatter : {&anna, &boris}) {
        QStringList texts;
        for (QTextBlock block = chatter->view()->document()->begin(); block.isValid(); block = block.next())
            texts << textOf(block.text());
        EXPECT_EQ(texts, QStringList({"первая строка комнаты", "вторая"}));
    }
}

TEST(ChatServerTest, AServerThatStopsAnsweringIsToldInTheChat)
{
    TesmiServer server(kServerSettings);
    Chatter anna("anna_1", server);
    const auto trouble = [&anna] { return anna.window.findChild<QLabel *>("serverTrouble")->isVisible(); };
    anna.read();
    EXPECT_FALSE(trouble());
    server.kill();
    // The poll after the server stops must bring up the trouble label.
    anna.poll();
    EXPECT_TRUE(trouble());
    EXPECT_TRUE(anna.window.findChild<QLabel *>("serverTrouble")->text().startsWith(QStringLiteral("Сервер чата")));
}

TEST(ChatServerTest, OverHttpsTheGroupsAuthorityIsTrustedAndAnotherServerIsToldWhyNot)
{
    TestAuthority authority;
    authority.issue(QStringLiteral("server"), QStringLiteral("DNS:localhost,IP:127.0.0.1"));
    TesmiServer server(kServerSettings, {}, authority.serverOptions(QStringLiteral("server")));
    Chatter anna("anna_1", server, authority.certificate());
    anna.say(QStringLiteral("привет по HTTPS"));
    EXPECT_TRUE(anna.lastLine().endsWith(QStringLiteral("привет по HTTPS"))) << anna.lastLine().toStdString();
    const auto *trouble = anna.window.findChild<QLabel *>("serverTrouble");
    EXPECT_FALSE(trouble->isVisible());

    // The count of served requests before boris, who trusts no extra authority.
    const qsizetype served = server.accessLog().size();
    Chatter boris("boris_2", server);
    boris.read();
    const auto *told = boris.window.findChild<QLabel *>("serverTrouble");
    EXPECT_TRUE(told->isVisible());
    // The message names the host and the reason the certificate was refused.
    EXPECT_EQ(told->text(), kUntrustedServerMessage.arg(QStringLiteral("127.0.0.1"), kUnknownAuthorityReason));
    boris.window.resize(1024, 650);
    QApplication::processEvents();
    boris.window.grab().save(QStringLiteral(TESMI_SCREENSHOT_DIR "/chat_untrusted_server.png"));
    // A message typed meanwhile is not sent either, and stays in its field.
    boris.messageField()->setText(QStringLiteral("не уйдет"));
    QSignalSpy posted(&boris.service, &ChatService::postFinished);
    emit boris.window.messageEntered(boris.messageField()->text());
    ASSERT_TRUE(posted.wait(kWaitMs));
    EXPECT_EQ(boris.messageField()->text(), QStringLiteral("не уйдет"));
    // An unchanged access log shows the refused read and post never reached the server.
    EXPECT_EQ(server.accessLog().size(), served);
}

TEST(ChatServerTest, WhatTheServerRefusesIsToldInTheChatInRussianAndTheLineIsKept)
{
    TesmiServer server("[limits]\nchat_interval_ms=60000\n");
    ASSERT_EQ(server.command({"chat", "ban", "spammer_1"}), 0) << server.output.constData();
    const QString protectedLogin = QStringLiteral(
        "Этот логин принадлежит администрации, и сервер не принимает от него запросов. Смените логин в профиле.");
    struct Case {
        const char *what;
        QString login;
        QStringList said; // the last one is refused
        QString told;
    } cases[] = {
        {"a banned login", "spammer_1", {"купите"}, "Вам запрещено писать в чат."},
        {"a second line at once",
         "fast_1",
         {"раз", "два"},
         "Сервер не принял сообщение: слишком часто. Отправьте его через пару секунд."},
        {"the announcements' login", "SYSTEM", {"объявление"}, protectedLogin},
        {"the administrator's look-alike", "KwentorbaI", {"я админ"}, protectedLogin},
    };
    // Each case gets its own program on the shared server; every line but the last goes through,
    // and the last is refused.
    for (const Case &c : cases) {
        Chatter chatter(c.login, server);
        for (const QString &text : c.said)
            chatter.say(text);
        const auto *trouble = chatter.window.findChild<QLabel *>("serverTrouble");
        EXPECT_TRUE(trouble->isVisible()) << c.what;
        EXPECT_EQ(trouble->text(), c.told) << c.what;
        // The refused line stays in the field for sending again.
        EXPECT_EQ(chatter.messageField()->text(), c.said.last()) << c.what << ": not sent, not lost";
    }
}

// Every file of a folder, and its files' names, that holds the text.
QStringList filesHolding(const QString &folder, const QByteArray &text)
{
    QStringList holding;
    // Hidden files and subfolders are searched too.
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // A file's name is tested first; its contents are read only when the name does not match.
        if (file.fileName().contains(QString::fromLatin1(text))
            || (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)))
            holding << file.fileName();
    }
    return holding;
}

TEST(ChatServerTest, ALoginTakenByAnotherProgramIsToldUntilItsKeyIsPastedIn)
{
    TesmiServer server(kServerSettings);
    Chatter anna("anna_1", server);
    anna.say(QStringLiteral("моя строка"));
    // The key exists only after anna's first line went out.
    const std::optional<QByteArray> key = LoginKeyStore(anna.paths).read();
    ASSERT_TRUE(key) << "made when the login first went online";

    // Same login, but its own folder and no key.
    Chatter impostor("anna_1", server);
    const auto trouble = [&impostor] { return impostor.window.findChild<QLabel *>("serverTrouble"); };
    impostor.read();
    EXPECT_TRUE(trouble()->isVisible());
    EXPECT_EQ(trouble()->text(), kLoginTakenMessage);
    impostor.say(QStringLiteral("чужая строка"));
    EXPECT_EQ(impostor.messageField()->text(), QStringLiteral("чужая строка")) << "not sent, not lost";
    anna.poll();
    EXPECT_EQ(textOf(anna.lastLine()), QStringLiteral("моя строка"));

    // The owner's key, carried over to the other computer.
    ASSERT_TRUE(LoginKeyStore(impostor.paths).store(*key));
    impostor.read();
    EXPECT_FALSE(trouble()->isVisible());
    impostor.say(QStringLiteral("с другого компьютера"));
    EXPECT_EQ(textOf(impostor.lastLine()), QStringLiteral("с другого компьютера"));

    // In anna's folder only the key file holds the key, and no file under the server's data holds
    // it.
    EXPECT_EQ(filesHolding(anna.dir.path(), *key), QStringList{LoginKeyStore(anna.paths).file()});
    EXPECT_EQ(filesHolding(server.data.path(), *key), QStringList()) << "nor the log nor the store";
}

TEST(ChatServerTest, ModeratorLineUnderlinedSystemGreyBannedGrey)
{
    TesmiServer server(kServerSettings);
    Chatter anna("anna_1", server);
    Chatter spammer("spammer", server);
    greet(server);
    spammer.read();
    // spammer read once before the ban, so the server knows the login and lists it.
    ASSERT_EQ(server.command({"chat", "ban", "spammer"}), 0) << server.output.constData();
    ASSERT_EQ(server.command({"chat", "say", "--as", "Kwentorbal", "Правила чата — в профиле"}), 0);
    ASSERT_EQ(server.command({"chat", "say", "Сервер перезапустится в 22:00"}), 0);
    anna.say(QStringLiteral("последняя строка"));

    const int moderator = anna.lineHolding(QStringLiteral("Правила чата"));
    const int system = anna.lineHolding(QStringLiteral("Сервер перезапустится"));
    ASSERT_GE(moderator, 0);
    ASSERT_GE(system, 0);
    // Two past '<' is the login's second character, which formatAt reads by placing the cursor one
    // further.
    const int nick = int(anna.view()->document()->findBlockByNumber(moderator).text().indexOf(u'<')) + 2;
    EXPECT_TRUE(anna.formatAt(moderator, nick).fontUnderline()) << "Kwentorbal underlined";
    EXPECT_NE(anna.formatAt(moderator, nick).fontWeight(), QFont::Bold);
    const QString systemLine = anna.view()->document()->findBlockByNumber(system).text();
    // The start, the middle and the second-to-last position of the system line are all 0x808080.
    for (int position : {0, int(systemLine.size()) / 2, int(systemLine.size()) - 2})
        EXPECT_EQ(anna.formatAt(system, position).foreground().color(), QColor(0x80, 0x80, 0x80)) << position;

    // The list pads logins by group: three spaces for a banned one, five for a moderator, none for
    // a member.
    EXPECT_TRUE(anna.people().contains(QStringLiteral("spammer   "))) << "banned: three spaces";
    EXPECT_TRUE(anna.people().contains(QStringLiteral("Kwentorbal     "))) << "moderator: five spaces";
    EXPECT_TRUE(anna.people().contains(QStringLiteral("anna_1")));

    spammer.messageField()->setText(QStringLiteral("реклама"));
    QSignalSpy posted(&spammer.service, &ChatService::postFinished);
    emit spammer.window.messageEntered(spammer.messageField()->text());
    ASSERT_TRUE(posted.wait(kWaitMs));
    // The banned login's post is refused, and its text stays in the field.
    EXPECT_EQ(spammer.messageField()->text(), QStringLiteral("реклама")) << "refused: the text is kept";
}

TEST(ChatServerTest, OwnColourChangeFillsTheViewAgainInTheNewColour)
{
    TesmiServer server(kServerSettings);
    Chatter anna("anna_1", server);
    greet(server);
    anna.say(QStringLiteral("первая"));
    anna.say(QStringLiteral("вторая"));
    const int lines = anna.view()->document()->blockCount();

    // The spy is made before the change, since the change itself starts the read that refills the
    // view.
    QSignalSpy read(&anna.service, &ChatService::readFinished);
    anna.service.ChangeOwnColour(0xC00000);
    EXPECT_TRUE(anna.view()->document()->isEmpty()) << "emptied at once";
    ASSERT_TRUE(read.wait(kWaitMs));
    // The refill brings back as many lines as before, now drawn with the new colour.
    EXPECT_EQ(anna.view()->document()->blockCount(), lines);
    const int own = anna.lineHolding(QStringLiteral("вторая"));
    ASSERT_GE(own, 0);
    const int nick = int(anna.view()->document()->findBlockByNumber(own).text().indexOf(u'<')) + 2;
    EXPECT_EQ(anna.formatAt(own, nick).foreground().color(), QColor(0xC0, 0, 0));
}

TEST(ChatServerTest, FullReadAsksAboutANewerVersionAndPollsDoNot)
{
    TesmiServer server(kServerSettings + "[update]\nversion=9.9.9.9\nurl=http://127.0.0.1:1/get\n");
    Chatter anna("anna_1", server);
    // The first question is answered no and the second yes, so only the second opens the address.
    anna.fake.prompts.answers = {false, true};

    anna.read();
    ASSERT_EQ(anna.fake.prompts.questions, QStringList{"Доступна новая версия TesmiTrainer! Cкачать?"});
    EXPECT_EQ(anna.fake.prompts.questionCaptions, QStringList{"Проверка обновлений"});
    EXPECT_TRUE(anna.fake.desktop.openedAddresses.isEmpty()) << "No opens nothing";
    anna.poll();
    EXPECT_EQ(anna.fake.prompts.questions.size(), 1) << "a poll does not ask";
    anna.read();
    EXPECT_EQ(anna.fake.prompts.questions.size(), 2) << "asked again at the next full read";
    EXPECT_EQ(anna.fake.desktop.openedAddresses, QStringList{"http://127.0.0.1:1/get"});
}

TEST(ChatServerTest, SameVersionAsksNothing)
{
    // The server reports the program's own version, so a full read asks nothing.
    TesmiServer server(kServerSettings + "[update]\nversion=" + kProgramVersion.toUtf8()
                       + "\nurl=http://127.0.0.1:1/\n");
    Chatter anna("anna_1", server);
    anna.read();
    EXPECT_TRUE(anna.fake.prompts.questions.isEmpty());
}

TEST(ChatServerTest, PostWhileAReadRunsShowsTheBusyHintAndKeepsTheText)
{
    TesmiServer server(kServerSettings);
    Chatter anna("anna_1", server);
    QSignalSpy read(&anna.service, &ChatService::readFinished);
    // The poll is left in flight, so the post that follows finds the service busy.
    anna.service.PollChat();
    anna.messageField()->setText(QStringLiteral("не сейчас"));
    emit anna.window.messageEntered(anna.messageField()->text());
    const auto *hint = anna.window.findChild<QLabel *>("hint");
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), "Сервер занят, отправьте сообщение через пару секунд");
    EXPECT_EQ(anna.messageField()->text(), QStringLiteral("не сейчас"));
    // The test ends only after the running read finishes.
    ASSERT_TRUE(read.wait(kWaitMs));
}

TEST(ChatServerTest, WhatGoesOutFollowsTheGatesAndTheSpaceRule)
{
    TesmiServer server(kServerSettings);
    struct Case {
        const char *what;
        bool switchTicked;
        bool connected;
        bool readGoesOut;
        bool pollGoesOut;
    };
    // One read and one poll per case; a ticked switch stops the read but still lets the poll test
    // the connection, and no connection stops both.
    const Case cases[] = {
        {"online", false, true, true, true},
        {"switch ticked: the poll only tests the connection", true, true, false, true},
        {"no connection", false, false, false, false},
    };
    for (const Case &c : cases) {
        Chatter anna("anna_1", server);
        anna.access.setTicked(c.switchTicked);
        anna.fake.desktop.connected = c.connected;
        QSignalSpy read(&anna.service, &ChatService::readFinished);
        anna.service.ReadChat();
        EXPECT_EQ(anna.service.ChatBusy(), c.readGoesOut) << c.what;
        if (anna.service.ChatBusy()) {
            ASSERT_TRUE(read.wait(kWaitMs));
        }
        anna.service.PollChat();
        EXPECT_EQ(anna.service.ChatBusy(), c.pollGoesOut) << c.what;
        if (anna.service.ChatBusy()) {
            ASSERT_TRUE(read.wait(kWaitMs));
        }
        anna.service.PostChatMessage(QStringLiteral("     "));
        // Five spaces go out exactly where a read would.
        EXPECT_EQ(anna.service.ChatBusy(), c.readGoesOut) << c.what << ": five spaces go out when online";
        QSignalSpy posted(&anna.service, &ChatService::postFinished);
        if (anna.service.ChatBusy()) {
            ASSERT_TRUE(posted.wait(kWaitMs));
        }
    }
    Chatter anna("anna_1", server);
    // Four spaces are not sent, even online.
    anna.service.PostChatMessage(QStringLiteral("    "));
    EXPECT_FALSE(anna.service.ChatBusy()) << "four spaces are not sent";
}

TEST(ChatServerTest, FailedPostGivesTheTextBackAndPollingGoesOn)
{
    TesmiServer server(kServerSettings);
    Chatter anna("anna_1", server);
    anna.read();
    const int lines = anna.view()->document()->blockCount();
    server.kill();

    anna.messageField()->setText(QStringLiteral("потеряется?"));
    QSignalSpy posted(&anna.service, &ChatService::postFinished);
    emit anna.window.messageEntered(anna.messageField()->text());
    // The poll timer is stopped while the post runs and starts again once the post has failed.
    EXPECT_FALSE(anna.window.findChild<QTimer *>("Timer1")->isActive()) << "no poll while posting";
    ASSERT_TRUE(posted.wait(kWaitMs));
    EXPECT_EQ(anna.messageField()->text(), QStringLiteral("потеряется?"));
    EXPECT_TRUE(anna.window.findChild<QTimer *>("Timer1")->isActive());

    anna.poll();
    // The read against the stopped server adds no line to the view.
    EXPECT_EQ(anna.view()->document()->blockCount(), lines) << "a failed read shows nothing";
}

} // namespace
