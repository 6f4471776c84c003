/*
 * Drives TopCommand end to end against a local test server. Each Typist is a separate program with
 * its own folder, database and servers.ini, so two typists share results only through the server.
 * A click posts the typist's result summary to the write script and then reads the table for the
 * mode's game type; a refusal before sending, a refused write, an untrusted certificate or an
 * unreachable server ends the command without a table. Tests wait for busy() to clear and read the
 * server's access log to see which requests went out and in what order.
 */
#include "online/TopCommand.h"

#include "app/AppPaths.h"
#include "modes/BuiltInModes.h"
#include "online/Login.h"
#include "online/ServiceAccess.h"
#include "storage/Database.h"
#include "storage/ModeName.h"
#include "storage/Schema.h"
#include "util/Guard.h"

#include "FakePlatform.h"
#include "ModeFixture.h"
#include "TesmiServer.h"
#include "TestAuthority.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tesmi;
using namespace tesmi::fakes;

namespace {

// One typist's program: its own folder, data.db and servers.ini.
struct Typist {
    // The schema and login are stored before any click; an empty login makes a typist without one.
    explicit Typist(const QString &login)
    {
        EnsureSchema(*db);
        StoreLogin(*db, login);
    }

    // Runs the command to its end; the table and banner it produced, if any.
    std::optional<std::pair<TopTable, QString>> showTop(const QString &mode)
    {
        // The lambda captures shown by reference, so the connection is dropped before returning,
        // leaving later ready signals nothing to write into.
        std::optional<std::pair<TopTable, QString>> shown;
        const auto connection =
            QObject::connect(&command, &TopCommand::ready, [&](const TopTable &table, const QString &banner) {
                shown = std::pair{table, banner};
            });
        // The click only starts the requests; finish() spins the event loop until the command is
        // idle.
        command.SpeedButton9Click(mode);
        finish();
        QObject::disconnect(connection);
        return shown;
    }

    // Waits until the requests of a command have ended.
    void finish()
    {
        // qWaitFor processes events while polling, which the replies need to arrive; after 15
        // seconds the check fails instead of hanging.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !command.busy(); }, 15000));
    }

    QTemporaryDir dir;
    AppPaths paths{dir.path()};
    // Opened on the file inside this typist's folder, before the constructor body creates the
    // schema.
    std::unique_ptr<Database> db = Database::OpenDatabase(paths.databaseFile());
    FakePrompts prompts;
    FakeTermination termination;
    Guard guard{prompts, termination};
    AccessSwitch accessSwitch;
    // Declared last because it takes the database, paths, guard, prompts and switch, and members
    // are built in declaration order.
    TopCommand command{*db, paths, guard, prompts, accessSwitch};
};

// Every typist made by typist() points at the one server, which keeps the table between typists of
// the same test.
class TopCommandTest : public ::testing::Test {
protected:
    std::unique_ptr<Typist> typist(const QString &login)
    {
        auto program = std::make_unique<Typist>(login);
        // Writes the server's address into this typist's servers.ini.
        server.configure(program->paths);
        return program;
    }

    // Access log lines start with a time and a space; dropping them leaves "METHOD target status"
    // for whole-line comparison.
    QList<QByteArray> requests() const
    {
        QList<QByteArray> lines;
        for (const QByteArray &line : server.accessLog())
            lines << line.mid(line.indexOf(' ') + 1); // without the time
        return lines;
    }

    TesmiServer server;
};

// The login column of each row, in table order.
QStringList logins(const TopTable &table)
{
    QStringList list;
    for (const TopRow &row : table.rows())
        list << row[kLoginColumn];
    return list;
}

// Anna posts first and sees only herself; Boris then posts a faster result and ranks first, and
// Anna's next look places her second of two. TopMark is the 1-based row of the typist's own login,
// and the expected row pins each column's text, the comma decimal included.
TEST_F(TopCommandTest, TwoTypistsSeeEachOtherAndTheirOwnPlace)
{
    auto anna = typist("anna_1");
    addResults(*anna->db, kRegularMode, 3, "350");
    auto boris = typist("boris_2");
    addResults(*boris->db, kRegularMode, 2, "420");

    auto shown = anna->showTop(kRegularMode);
    ASSERT_TRUE(shown);
    EXPECT_EQ(logins(shown->first), QStringList{"anna_1"});

    shown = boris->showTop(kRegularMode);
    ASSERT_TRUE(shown);
    EXPECT_EQ(logins(shown->first), (QStringList{"boris_2", "anna_1"}));
    EXPECT_EQ(shown->first.rows()[0], (TopRow{"1", "boris_2", "420", "420", "1,00", "2"}));
    EXPECT_EQ(shown->first.TopMark(), 1);
    EXPECT_EQ(shown->second, "Вы занимаете 1-ю из 2 позицию среди пользователей режима \"Обычный\"");

    shown = anna->showTop(kRegularMode);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->first.TopMark(), 2);
    EXPECT_EQ(shown->second, "Вы занимаете 2-ю из 2 позицию среди пользователей режима \"Обычный\"");
    // The reply stays beside the program under the game type's name.
    EXPECT_TRUE(QFile::exists(anna->paths.dataFile("Obychnyi.xml")));
    // A successful run shows no message.
    EXPECT_TRUE(anna->prompts.messages.isEmpty());

    // Each mode has a top of its own.
    addMode(*anna->db, {kFrequencyMode});
    addResults(*anna->db, kFrequencyMode, 1, "200");
    shown = anna->showTop(kFrequencyMode);
    ASSERT_TRUE(shown);
    EXPECT_EQ(logins(shown->first), QStringList{"anna_1"});
    // The frequency mode reads the top under its own game type.
    EXPECT_TRUE(requests().last().startsWith("GET /TT/NEW/result/top/read.php?gametype=Chastotnyi_slovar_ 200"));
}

TEST_F(TopCommandTest, AMistakeRateOverAHundredGoesOutAsAHundred)
{
    // Going wrong, erasing and going wrong again counts twice: a rate over 100 % is a real one.
    auto anna = typist("anna_1");
    // The row is written by hand with a mistake column over 100; the server takes the entry only
    // when the sent average is clipped to kTopMistakesCeiling.
    anna->db->Execute(QStringLiteral("INSERT INTO %1 (time, speed, errorr, date, error) VALUES (?, ?, ?, ?, ?)")
                          .arg(QuoteIdentifier(ResultsTableName(kRegularMode))),
                      {"60", "300", "250,000", "09.12.2010 9:05:03", "750"});
    const auto shown = anna->showTop(kRegularMode);
    ASSERT_TRUE(shown) << "the server refused the entry";
    EXPECT_EQ(shown->first.rows().value(0), (TopRow{"1", "anna_1", "300", "300", kTopMistakesCeiling, "1"}));
}

TEST(TopOverHttpsTest, ShownFromATrustedServerAndRefusedWithAReasonByAnother)
{
    TestAuthority authority;
    authority.issue(QStringLiteral("server"), QStringLiteral("DNS:elsewhere.example,IP:127.0.0.1"));
    TesmiServer server({}, {}, authority.serverOptions(QStringLiteral("server")));
    struct Case {
        const char *what;
        QString host;
        QString caFile;
        QStringList told;
    } cases[] = {
        {"the group's authority", "127.0.0.1", authority.certificate(), {}},
        {"the system's authorities",
         "127.0.0.1",
         "",
         {kUntrustedServerMessage.arg(QStringLiteral("127.0.0.1"), kUnknownAuthorityReason)}},
        {"a name the certificate does not hold",
         "localhost",
         authority.certificate(),
         {kUntrustedServerMessage.arg(QStringLiteral("localhost"), kWrongHostReason)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new Typist per case, so its messages and servers.ini start empty.
        Typist anna("anna_1");
        addResults(*anna.db, kRegularMode, 2, "350");
        QFile ini(anna.paths.serversIni());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[service]\nscheme=https\nhost=" + c.host.toUtf8() + "\nport=" + QByteArray::number(server.port)
                  + "\ncafile=" + c.caFile.toUtf8() + "\n");
        ini.close();
        // Taken before the click, so only this case's requests are counted.
        const qsizetype served = server.accessLog().size();
        const auto shown = anna.showTop(kRegularMode);
        EXPECT_EQ(anna.prompts.messages, c.told);
        EXPECT_EQ(shown.has_value(), c.told.isEmpty());
        EXPECT_EQ(server.accessLog().size() - served, c.told.isEmpty() ? 2 : 0) << "the post and the read, or nothing";
    }
}

// A ticked switch stops the command before any request, and a mode not shipped with the program
// gets its own message; neither sends anything.
TEST_F(TopCommandTest, RefusalsSaySoAndSendNothing)
{
    auto anna = typist("anna_1");
    anna->accessSwitch.setTicked(true);
    EXPECT_FALSE(anna->showTop(kRegularMode));
    anna->accessSwitch.setTicked(false);
    EXPECT_FALSE(anna->showTop(kSprintMode));
    EXPECT_EQ(anna->prompts.messages,
              (QStringList{"Доступ программы в Интернет ограничен в настройках профиля!",
                           "ТОП пользователей доступен только в режимах, поставляемых вместе с программой. "}));
    EXPECT_TRUE(requests().isEmpty());
}

// While busy, a second click is ignored: one table, one post and one read. With no results the
// posted summary is all zeros, "0,00" included, and the token comes last.
TEST_F(TopCommandTest, ASecondClickWhileTheFirstRunsDoesNothing)
{
    auto anna = typist("anna_1");
    int shown = 0;
    QObject::connect(&anna->command, &TopCommand::ready, [&] { ++shown; });
    anna->command.SpeedButton9Click(kRegularMode);
    EXPECT_TRUE(anna->command.busy());
    anna->command.SpeedButton9Click(kRegularMode);
    anna->finish();
    EXPECT_EQ(shown, 1);
    const QList<QByteArray> sent = requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], "POST /TT/NEW/result/top/write.php?gametype=Obychnyi&login=anna_1&speed=0&avg_speed=0"
                       "&avg_errors=0,00&count=0&access="
                           + AccessToken("anna_1").toLatin1() + " 200");
    EXPECT_EQ(sent[1], "GET /TT/NEW/result/top/read.php?gametype=Obychnyi 200");
}

// A refused write (400 for a login the server does not accept, 403 for the moderator's look-alike)
// stops the read, so only the post is logged, and the typist is told why; the status is taken from
// the log line's end.
TEST_F(TopCommandTest, ARefusedWriteStopsTheReadAndSaysWhy)
{
    const QString loginForm = QStringLiteral("Сервер не принял логин: в нём должно быть от 3 до 19 латинских букв, "
                                             "цифр или знаков «_». Смените логин в профиле.");
    const QString protectedLogin = QStringLiteral(
        "Этот логин принадлежит администрации, и сервер не принимает от него запросов. Смените логин в профиле.");
    struct Case {
        const char *what;
        QString login;
        const char *status;
        QString told;
    } cases[] = {
        {"a login of an older file", "with-dash", " 400", loginForm},
        {"a login of an older file with a space", "with space", " 400", loginForm},
        {"the administrator's look-alike", "Kwent0rbal", " 403", protectedLogin},
    };
    for (const Case &c : cases) {
        // Counted before this typist is made, so only its requests are taken.
        const qsizetype served = requests().size();
        auto stranger = typist(c.login);
        EXPECT_FALSE(stranger->showTop(kRegularMode)) << c.what;
        const QList<QByteArray> sent = requests().mid(served);
        ASSERT_EQ(sent.size(), 1) << c.what;
        EXPECT_TRUE(sent[0].startsWith("POST /TT/NEW/result/top/write.php") && sent[0].endsWith(c.status)) << c.what;
        EXPECT_EQ(stranger->prompts.messages, QStringList{c.told}) << c.what;
    }
}

// With an empty login there is no write: the table holds Anna's row, TopMark is 0 since no row is
// the typist's own, and the log has Anna's post and read plus this one read.
TEST_F(TopCommandTest, WithoutALoginTheTopIsOnlyRead)
{
    auto anna = typist("anna_1");
    addResults(*anna->db, kRegularMode, 1, "300");
    ASSERT_TRUE(anna->showTop(kRegularMode));
    auto nobody = typist("");
    const auto shown = nobody->showTop(kRegularMode);
    ASSERT_TRUE(shown);
    EXPECT_EQ(logins(shown->first), QStringList{"anna_1"});
    EXPECT_EQ(shown->first.TopMark(), 0);
    EXPECT_EQ(requests().size(), 3);
}

// With the server gone the command ends silently, without a table or a reply file.
TEST_F(TopCommandTest, AnUnreachableServerShowsNothing)
{
    auto anna = typist("anna_1");
    server.kill();
    EXPECT_FALSE(anna->showTop(kRegularMode));
    EXPECT_TRUE(anna->prompts.messages.isEmpty());
    EXPECT_FALSE(QFile::exists(anna->paths.dataFile("Obychnyi.xml")));
}

} // namespace

// QCoreApplication provides the event loop that qWaitFor and the network replies need; it must
// exist before the tests run.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
