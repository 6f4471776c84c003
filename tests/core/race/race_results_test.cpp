/*
 * Tests RaceResults against a temporary database. Each test starts a ModeSession in one mode and
 * builds a RaceResults over the same database, session, guard and fake prompts. It then feeds
 * hand-made RaceOutcome values through FinishRace, RecordResult, CancelResult and the kept-results
 * calls, and checks the stored rows, points, mode settings, counters, report fields and prompts. A
 * second connection to the same database file stands in for another program holding a lock.
 * Parameterised suites cover lock kinds, implausible speeds, rank-ups and exercise courses.
 */
#include "race/RaceResults.h"

#include "modes/ModeCatalog.h"
#include "modes/ModeSession.h"
#include "progress/Points.h"
#include "race/KeptResults.h"
#include "storage/Settings.h"
#include "util/Guard.h"

#include "FakePlatform.h"
#include "ModeFixture.h"
#include "TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tesmi;

namespace {

// One fixed finish moment for every outcome, so the stored date column can be compared with a
// literal string.
const QDateTime kFinishedAt(QDate(2010, 12, 9), QTime(9, 5, 3));

// A race of `length` characters typed in `ms`: 100 in 20 000 ms is 300 зн/мин.
RaceOutcome race(int length, qint64 ms, int errors = 0)
{
    RaceOutcome outcome;
    outcome.TextKind = "text";
    outcome.textLength = length;
    outcome.ErrorCount = errors;
    outcome.elapsedMs = ms;
    // Ordinary races count both times from the same start; marathon() gives sinceStartMs its own
    // value.
    outcome.sinceStartMs = ms;
    outcome.finishedAt = kFinishedAt;
    return outcome;
}

// Typing `speed` characters in exactly one minute makes the speed equal the length, so
// atSpeed(301) is a race at 301.
RaceOutcome atSpeed(int speed, int errors = 0)
{
    return race(speed, 60000, errors);
}

RaceOutcome marathon(RaceOutcome::Reason reason, int typed, qint64 sinceStartMs)
{
    // Elapsed time is kept 500 ms below sinceStartMs and the text length is fixed at 400, so the
    // typed count is the only measure of what was typed.
    RaceOutcome outcome = race(400, sinceStartMs - 500);
    outcome.reason = reason;
    outcome.TextKind = "marathon";
    outcome.TypedCount = typed;
    outcome.sinceStartMs = sinceStartMs;
    return outcome;
}

// TempDatabaseTest supplies db and path(); SetUp creates the schema before any mode is started.
class RaceResultsTest : public fakes::TempDatabaseTest {
protected:
    void SetUp() override
    {
        TempDatabaseTest::SetUp();
        EnsureSchema(*db);
    }

    // Must run before `results` is used. Calling it again replaces both the session and the
    // results object, which is how a test imitates the next start of the program.
    void startIn(const QString &mode)
    {
        session = std::make_unique<ModeSession>(*db, fake.prompts);
        session->start(mode);
        session->SwitchMode(mode, true);
        results = std::make_unique<RaceResults>(*db, *session, guard, fake.prompts);
    }

    // Returns the five columns in a fixed order; for example, 100 characters in 20 s with one
    // error reads back as time "20", speed "300", errorr "1,000".
    QList<QStringList> rows(const QString &mode)
    {
        return db
            ->Query(QStringLiteral("SELECT time, speed, errorr, date, error FROM %1")
                        .arg(QuoteIdentifier(ResultsTableName(mode))))
            .rows;
    }

    QString setting(const QString &mode, const QString &column) { return GetModeSetting(*db, mode, column); }

    // Prompts and termination come from the fake platform, so questions, answers and messages can
    // be inspected; session and results stay null until startIn.
    fakes::FakePlatform fake;
    Guard guard{fake.prompts, fake.termination};
    std::unique_ptr<ModeSession> session;
    std::unique_ptr<RaceResults> results;
};

TEST_F(RaceResultsTest, StoresRowAndCreditsPoints)
{
    startIn("Обычный");
    // 100 characters in 20 000 ms is 300 per minute; the points credited equal the 100 characters
    // typed.
    const FinishReport report = results->FinishRace(race(100, 20000, 1));
    const QList<QStringList> expected{{"20", "300", "1,000", "09.12.2010 9:05:03", "1"}};
    EXPECT_EQ(rows("Обычный"), expected);
    EXPECT_EQ(CurrentPoints(*db), 100);
    ASSERT_TRUE(report.summary);
    EXPECT_EQ(report.summary->values.ModeResultCount, 1);
    EXPECT_EQ(report.summary->level->hint, "Очки: 100 / 12000") << "the badge follows the credited points";
    EXPECT_TRUE(report.record);
    EXPECT_FALSE(report.cancelVisible) << "the only result of a mode is not offered for cancelling";
}

TEST_F(RaceResultsTest, StoredRowIsCommittedBeforeTheReportReturns)
{
    startIn("Обычный");
    results->FinishRace(race(100, 20000));
    // Another connection sees only what is committed, as a restart after a crash would.
    const auto other = Database::OpenDatabase(path());
    EXPECT_EQ(CountResults(*other, "Обычный"), 1);
}

TEST_F(RaceResultsTest, TransactionLeftOpenFailsInsteadOfHidingRow)
{
    startIn("Обычный");
    // A transaction left open on the same connection must make RecordResult throw DatabaseError
    // rather than write a row that is never committed.
    db->BeginTransaction();
    EXPECT_THROW(results->RecordResult(race(100, 20000)), DatabaseError);
}

struct LockCase {
    const char *name;
    // SQL run on the second connection to take a lock on the file.
    const char *begin; // what the other program holds
};

class LockedFileTest : public RaceResultsTest, public ::testing::WithParamInterface<LockCase> {};

// Another program holds the file when a race ends: nothing is lost. The result
// waits in memory, the user reads why in Russian, and the next race stores both.
TEST_P(LockedFileTest, KeepsTheResultAndStoresItWithTheNextRace)
{
    startIn("Обычный");
    const auto other = Database::OpenDatabase(path());
    // The transaction stays open until the ROLLBACK below, so the file is held through the first
    // FinishRace.
    other->Execute(QString::fromUtf8(GetParam().begin));
    const FinishReport kept = results->FinishRace(race(100, 20000));
    ASSERT_EQ(kept.messages.size(), 1);
    EXPECT_TRUE(kept.messages[0].startsWith(kResultKeptMessage)) << kept.messages[0].toStdString();
    EXPECT_TRUE(kept.messages[0].contains("занят другой программой")) << kept.messages[0].toStdString();
    EXPECT_FALSE(kept.summary) << "nothing more is read from a file that cannot be read";
    // Releasing the lock alone writes nothing: the kept result waits for the next store.
    other->Execute("ROLLBACK");
    EXPECT_TRUE(rows("Обычный").isEmpty());
    EXPECT_EQ(CurrentPoints(*db), 0);
    ASSERT_EQ(results->keptResults().size(), 1);

    const FinishReport stored = results->FinishRace(race(100, 20000, 2));
    EXPECT_TRUE(stored.messages.isEmpty());
    const QList<QStringList> both = rows("Обычный");
    ASSERT_EQ(both.size(), 2);
    // Column 4 is the error count: the kept race had 0 errors and the new one 2, which shows the
    // order; points become 100 + 100 = 200.
    EXPECT_EQ(both[0][4], "0") << "the kept result comes first";
    EXPECT_EQ(both[1][4], "2");
    EXPECT_EQ(CurrentPoints(*db), 200);
    EXPECT_TRUE(results->keptResults().isEmpty());
}

// Runs the locked-file test once per lock statement, with the case name as the test suffix.
INSTANTIATE_TEST_SUITE_P(Locks, LockedFileTest,
                         ::testing::Values(LockCase{"immediate", "BEGIN IMMEDIATE"},
                                           LockCase{"exclusive", "BEGIN EXCLUSIVE"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RaceResultsTest, KeptResultsAreOfferedAgainAtExitUntilTheUserGivesUp)
{
    startIn("Обычный");
    const auto other = Database::OpenDatabase(path());
    other->Execute("BEGIN EXCLUSIVE");
    results->FinishRace(race(100, 20000));
    // One "No" answer to the store-before-exit question, so the result stays in memory.
    fake.prompts.answers = {false};
    results->StoreKeptResultsBeforeExit();
    ASSERT_EQ(fake.prompts.questions.size(), 1);
    EXPECT_TRUE(fake.prompts.questions[0].startsWith(kKeptResultsQuestion.arg(1).arg(kKeptResultsLostNote)))
        << "no folder to wait in: they would be lost";
    EXPECT_EQ(results->keptResults().size(), 1);
    other->Execute("ROLLBACK");
    // With the lock gone, the store succeeds, and the count of questions shows that none is asked.
    results->StoreKeptResultsBeforeExit();
    EXPECT_EQ(rows("Обычный").size(), 1);
    EXPECT_EQ(fake.prompts.questions.size(), 1) << "nothing is asked once they are written";
}

TEST_F(RaceResultsTest, ResultsRefusedAtExitWaitInTheirOwnFileAndAreStoredOnceAtTheNextStart)
{
    QTemporaryDir spare;
    // The expected path of the results file inside the spare folder.
    const QString file = QDir(spare.path()).filePath(kKeptResultsFileName);
    // Each start of the program makes its results anew.
    const auto start = [&] {
        startIn("Обычный");
        // The first folder cannot be used, so the test expects the file in the spare folder, as
        // the question text below shows.
        results->keepResultsIn({QStringLiteral("/nonexistent/folder"), spare.path()});
        results->StoreResultsOfLastRun();
    };
    start();
    const auto other = Database::OpenDatabase(path());
    other->Execute("BEGIN EXCLUSIVE");
    results->FinishRace(race(100, 20000));
    // Two races kept while the file is locked; they later bring 100 + 200 = 300 points.
    results->FinishRace(race(200, 20000));
    fake.prompts.answers = {false};
    results->StoreKeptResultsBeforeExit();
    ASSERT_EQ(fake.prompts.questions.size(), 1);
    EXPECT_TRUE(fake.prompts.questions[0].contains(kKeptResultsWaitNote.arg(file)))
        << fake.prompts.questions[0].toStdString();
    EXPECT_TRUE(QFile::exists(file)) << "written before the question";
    other->Execute("ROLLBACK");

    start();
    // The next start stores both waiting results from the file and removes it; a third start must
    // not store them again.
    EXPECT_EQ(rows("Обычный").size(), 2);
    EXPECT_EQ(CurrentPoints(*db), 300);
    EXPECT_FALSE(QFile::exists(file));
    start();
    EXPECT_EQ(rows("Обычный").size(), 2) << "once";
    EXPECT_EQ(fake.prompts.questions.size(), 1);
}

TEST_F(RaceResultsTest, DroppedResultsTableIsMadeAgainForTheRow)
{
    startIn("Обычный");
    // The mode's results table is removed behind RaceResults' back, so the row can only land if
    // the table is created again.
    db->Execute("DROP TABLE " + QuoteIdentifier(ResultsTableName("Обычный")));
    const FinishReport report = results->FinishRace(race(100, 20000));
    EXPECT_EQ(rows("Обычный").size(), 1);
    EXPECT_EQ(CurrentPoints(*db), 100);
    EXPECT_TRUE(report.messages.isEmpty());
}

TEST_F(RaceResultsTest, PointsComeOnlyWithTheirRow)
{
    startIn("Обычный");
    db->Execute("DROP TABLE " + QuoteIdentifier(ResultsTableName("Обычный")));
    // A table with the right name but unrelated columns makes the insert fail, so the result is
    // kept instead.
    db->Execute("CREATE TABLE " + QuoteIdentifier(ResultsTableName("Обычный"))
                + " (id INTEGER PRIMARY KEY, note TEXT)");
    const FinishReport report = results->FinishRace(race(100, 20000));
    EXPECT_EQ(CurrentPoints(*db), 0) << "no row, no points";
    EXPECT_EQ(results->keptResults().size(), 1);
    EXPECT_TRUE(report.messages.value(0).startsWith(kResultKeptMessage));
}

TEST_F(RaceResultsTest, HoursFallAwayFromStoredTime)
{
    startIn("Обычный");
    // 65 min 400 ms is 3900.4 s; dropping the hour leaves 300 s, shown as 05:00 and .4.
    const FinishReport report = results->FinishRace(race(6500, 65 * 60000 + 400));
    EXPECT_EQ(rows("Обычный").first().first(), "300");
    EXPECT_EQ(report.panel.Label3, "05:00");
    EXPECT_EQ(report.panel.Label4, ".4");
}

TEST_F(RaceResultsTest, ResultPanelOfCompleteText)
{
    startIn("Обычный");
    // 100 characters in 20.34 s is 294.99 per minute, rounded to 295; 340 ms shows as .3, and 3
    // errors in 100 characters as 3,00.
    const ResultPanelValues panel = results->FinishRace(race(100, 20340, 3)).panel;
    EXPECT_EQ(panel.Label5, "295"); // 294.99
    EXPECT_EQ(panel.Label3, "00:20");
    EXPECT_EQ(panel.Label4, ".3");
    EXPECT_EQ(panel.Label7, "3");
    EXPECT_EQ(panel.Label9, "ошибки (");
    EXPECT_EQ(panel.Label8, "3,00");
}

TEST_F(RaceResultsTest, MarathonCountsTypedCharactersOverItsSetLength)
{
    // A marathon mode with a duration setting of 0, to check speed from the typed count.
    fakes::addMode(*db, {"Мини_марафон", "marathon", "text", {"Текст."}, {{"duration", "0"}}});
    startIn("Мини_марафон");
    // 1500 characters typed over 300 300 ms since the start.
    const FinishReport report =
        results->FinishRace(marathon(RaceOutcome::Reason::MarathonTimeUp, 1500, 5 * 60000 + 300));
    EXPECT_EQ(report.panel.Label3, "05:00");
    EXPECT_EQ(report.panel.Label4, ".0");
    EXPECT_EQ(report.panel.Label5, "300"); // 1500 in 300.3 s is 299.7
    // Stored time and speed are both 300, and the points equal the 1500 typed characters, not the
    // text length.
    EXPECT_EQ(rows("Мини_марафон").first().mid(0, 3), (QStringList{"300", "300", "0,000"}));
    EXPECT_EQ(CurrentPoints(*db), 1500);
}

TEST_F(RaceResultsTest, ErrorlessModeStoresUnderItsOwnName)
{
    startIn("Безошибочный");
    results->FinishRace(race(100, 20000));
    EXPECT_EQ(rows("Безошибочный").size(), 1);
    EXPECT_TRUE(rows("Обычный").isEmpty()) << "the text came from Обычный, the result does not go there";
}

TEST_F(RaceResultsTest, RepeatRaceEarnsPointsButStoresNothing)
{
    fakes::addMode(*db, {"Книга", "book", "text", {"Раз.", "Два."}, {{"book_poz", "1"}}});
    startIn("Книга");
    RaceOutcome repeat = race(100, 20000);
    // A repeated text still earns points, but stores no row and leaves book_poz where it was.
    repeat.RepeatRun = true;
    const FinishReport report = results->FinishRace(repeat);
    EXPECT_TRUE(rows("Книга").isEmpty());
    EXPECT_EQ(setting("Книга", "book_poz"), "1");
    EXPECT_EQ(CurrentPoints(*db), 100);
    EXPECT_TRUE(report.summary);
    EXPECT_FALSE(report.cancelVisible);
}

TEST_F(RaceResultsTest, ErrorWorkRaceChangesNothing)
{
    startIn("Обычный");
    RaceOutcome practice = race(100, 20000, 2);
    // Error-work practice writes nothing and gives no summary, yet the panel still shows the 2
    // errors.
    practice.ErrorWorkRun = true;
    const FinishReport report = results->FinishRace(practice);
    EXPECT_TRUE(rows("Обычный").isEmpty());
    EXPECT_EQ(CurrentPoints(*db), 0);
    EXPECT_FALSE(report.summary);
    EXPECT_EQ(report.panel.Label7, "2");
}

TEST_F(RaceResultsTest, RecordOnlyAboveBestSpeed)
{
    // Three earlier results at 300 make 300 the best, so only a speed above it counts as a record.
    fakes::addResults(*db, "Обычный", 3, "300");
    startIn("Обычный");
    EXPECT_FALSE(results->FinishRace(atSpeed(300)).record);
    EXPECT_TRUE(results->FinishRace(atSpeed(301)).record);
    // The third finish is offered for cancelling because the mode now holds more than one result.
    EXPECT_TRUE(results->FinishRace(atSpeed(301)).cancelVisible);
}

TEST_F(RaceResultsTest, FinishCountersNeedLimitAndCounterTicked)
{
    fakes::addMode(*db, {"A"});
    startIn("A");
    // With neither flag set, a finish leaves the counters at zero.
    results->FinishRace(atSpeed(200));
    EXPECT_EQ(session->counters().TotalFinished, 0);
    session->settings().setFlag(Setting::LimitErrors, true);
    session->settings().setFlag(Setting::Doezd, true);
    // With both LimitErrors and Doezd set, one finish adds one to each of the four counters.
    const FinishReport report = results->FinishRace(atSpeed(200));
    EXPECT_TRUE(report.countersChanged);
    const RaceCounters &c = session->counters();
    EXPECT_EQ((std::array{c.SessionFinished, c.SessionStarted, c.TotalFinished, c.TotalStarted}),
              (std::array{1, 1, 1, 1}));
    RaceOutcome repeat = atSpeed(200);
    repeat.RepeatRun = true;
    // A repeated text does not change the counters.
    EXPECT_FALSE(results->FinishRace(repeat).countersChanged);
}

struct ImplausibleCase {
    const char *name;
    const char *mode; // the mode the race runs in
    int speed;
    // Whether the race must wipe the mode's results and end the program.
    bool wiped;
};

// Makes gtest print a case by its name instead of its bytes.
void PrintTo(const ImplausibleCase &c, std::ostream *out)
{
    *out << c.name;
}

class ImplausibleSpeedTest : public RaceResultsTest, public ::testing::WithParamInterface<ImplausibleCase> {};

TEST_P(ImplausibleSpeedTest, WipesModeAndEndsProgram)
{
    const ImplausibleCase &c = GetParam();
    const QString mode = QString::fromUtf8(c.mode);
    fakes::addMode(*db, {"A"});
    fakes::addMode(*db, {"Марафон", "marathon", "text"});
    // Five seeded rows in the tested mode and two in Обычный, to tell a wipe of one mode from a
    // wipe of all.
    fakes::addResults(*db, mode, 5);
    fakes::addResults(*db, "Обычный", 2);
    startIn(mode);
    // A text size of 21 set before the race, to check that leaving the mode saves it.
    session->settings().setNumber(Setting::TextSize, 21);
    if (!c.wiped) {
        // Below the limit the row is simply stored: 5 seeded plus 1.
        results->RecordResult(atSpeed(c.speed));
        EXPECT_EQ(rows(mode).size(), 6);
        return;
    }
    // At or above the limit RecordResult throws TerminationRequested after clearing the mode and
    // showing one message; the session ends up in Обычный.
    EXPECT_THROW(results->RecordResult(atSpeed(c.speed)), TerminationRequested);
    EXPECT_TRUE(rows(mode).isEmpty());
    EXPECT_EQ(fake.prompts.messages, QStringList{kImplausibleSpeedMessage});
    EXPECT_EQ(session->CurrentMode(), "Обычный");
    if (mode != "Обычный") {
        EXPECT_EQ(rows("Обычный").size(), 2) << "other modes keep their results";
        EXPECT_EQ(setting(mode, "textsize"), "21") << "leaving the mode saved it, as a user's switch would";
    }
}

// 1199 is kept and 1200 wipes in mode A; Обычный and Безошибочный are wiped too, while the
// marathon mode keeps a result at 2000.
INSTANTIATE_TEST_SUITE_P(Speeds, ImplausibleSpeedTest,
                         ::testing::Values(ImplausibleCase{"just_below", "A", 1199, false},
                                           ImplausibleCase{"at_limit", "A", 1200, true},
                                           ImplausibleCase{"regular", "Обычный", 1500, true},
                                           ImplausibleCase{"errorless", "Безошибочный", 1200, true},
                                           ImplausibleCase{"marathon_exempt", "Марафон", 2000, false}),
                         [](const auto &info) { return std::string(info.param.name); });

struct RankUpCase {
    const char *name;
    // Speeds of earlier Обычный results, one row each, that set the best before the race.
    std::vector<const char *> earlierSpeeds;
    int speed;
    QStringList messages;
};

void PrintTo(const RankUpCase &c, std::ostream *out)
{
    *out << c.name;
}

class RankUpTest : public RaceResultsTest, public ::testing::WithParamInterface<RankUpCase> {};

TEST_P(RankUpTest, CongratulatesOnNewRanksInRegularMode)
{
    const RankUpCase &c = GetParam();
    for (const char *speed : c.earlierSpeeds)
        fakes::addResults(*db, "Обычный", 1, speed);
    // A trainer mode at position 7, whose book_poz a rank-up is expected to reset to 0.
    fakes::addMode(*db, {"ХРУСТяшки", "trainer", "text", {"фыва"}, {{"book_poz", "7"}}});
    startIn("Обычный");
    EXPECT_EQ(results->FinishRace(atSpeed(c.speed)).messages, c.messages);
    const bool rankUp = !c.messages.isEmpty();
    // With the race at 350 and no rank-up, the points are exactly 350.
    EXPECT_EQ(CurrentPoints(*db), c.speed + (rankUp ? kRankBonus : 0)) << "one bonus however many ranks";
    EXPECT_EQ(setting("ХРУСТяшки", "book_poz"), rankUp ? "0" : "7");
}

const QString kAmateur = "Поздравляем с получением нового ранга! Теперь вы Любитель!";
const QString kPro = "Поздравляем с получением нового ранга! Теперь вы Профи!";

// From a best of 50, a race at 350 gives two rank messages; from 250 only one; a best of 400 or no
// earlier result gives none.
INSTANTIATE_TEST_SUITE_P(Bests, RankUpTest,
                         ::testing::Values(RankUpCase{"from_50", {"50"}, 350, {kAmateur, kPro}},
                                           RankUpCase{"from_250", {"250", "40"}, 350, {kPro}},
                                           RankUpCase{"no_new_best", {"400"}, 350, {}},
                                           RankUpCase{"first_result", {}, 350, {}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RaceResultsTest, RankUpOnlyInRegularMode)
{
    fakes::addMode(*db, {"A"});
    // Low results exist in both modes, yet a race in A must not congratulate.
    fakes::addResults(*db, "A", 2, "50");
    fakes::addResults(*db, "Обычный", 2, "50");
    startIn("A");
    EXPECT_TRUE(results->FinishRace(atSpeed(350)).messages.isEmpty());
}

TEST_F(RaceResultsTest, BookMovesOnAndCancelMovesBack)
{
    fakes::addMode(*db, {"Книга", "book", "text", {"Раз.", "Два.", "Три."}, {{"book_poz", "1"}}});
    fakes::addResults(*db, "Книга", 1);
    // Cancelling here takes 3000 points, so 3000 plus the race's 200 falls to 200.
    SetSetting(*db, "level", "6000"); // 3000 points
    startIn("Книга");
    // Finishing a book text moves book_poz from 1 to 2; cancelling must move it back.
    results->FinishRace(atSpeed(200));
    EXPECT_EQ(setting("Книга", "book_poz"), "2");
    const CancelReport report = results->CancelResult();
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(fake.prompts.questions, QStringList{kCancelQuestion});
    EXPECT_EQ(fake.prompts.questionCaptions, QStringList{"Отмена результата"});
    EXPECT_EQ(rows("Книга").size(), 1);
    EXPECT_EQ(setting("Книга", "book_poz"), "1");
    EXPECT_EQ(CurrentPoints(*db), 200);
    EXPECT_EQ(report.summary->values.ModeResultCount, 1);
}

TEST_F(RaceResultsTest, CancelNeedsThreeThousandPoints)
{
    fakes::addResults(*db, "Обычный", 3);
    startIn("Обычный");
    // 5998 is 2999 points, one short, so cancelling is refused with a message and no question.
    SetSetting(*db, "level", "5998");
    EXPECT_FALSE(results->CancelResult().cancelled);
    EXPECT_EQ(fake.prompts.messages, QStringList{kTooFewPointsMessage});
    EXPECT_EQ(rows("Обычный").size(), 3);
    EXPECT_EQ(CurrentPoints(*db), 2999);

    // The single "No" is used by the second cancel; the third cancel relies on the fake accepting
    // once no answer is left.
    fake.prompts.answers = {false};
    SetSetting(*db, "level", "6000");
    EXPECT_FALSE(results->CancelResult().cancelled) << "answered No";
    EXPECT_EQ(rows("Обычный").size(), 3);

    EXPECT_TRUE(results->CancelResult().cancelled);
    EXPECT_EQ(rows("Обычный").size(), 2);
    EXPECT_EQ(CurrentPoints(*db), 0);
}

TEST_F(RaceResultsTest, CancelDeletesTheLastRow)
{
    fakes::addResults(*db, "Обычный", 2, "100");
    startIn("Обычный");
    // The last row is the 250 just typed; deleting it makes the best fall back to 100.
    results->FinishRace(atSpeed(250));
    SetSetting(*db, "level", "6000");
    results->CancelResult();
    EXPECT_EQ(rows("Обычный").size(), 2);
    EXPECT_EQ(ReadModeSummary(*db, "Обычный").ModeBestSpeed, 100);
}

class MemorisationTest : public RaceResultsTest {
protected:
    // A three-text book of the zubr kind at the given position and pass count, with a speed limit
    // of 150.
    void startSet(const char *position, const char *rounds)
    {
        fakes::addMode(*db, {"Стихи",
                             "book",
                             "zubr",
                             {"Раз.", "Два.", "Три."},
                             {{"book_poz", position}, {"prohod", rounds}, {"limitspeed", "150"}}});
        startIn("Стихи");
    }
};

TEST_F(MemorisationTest, FaultlessFastTextMovesOn)
{
    startSet("0", "4");
    // 151 without errors is above the limit, so the position moves from 0 to 1.
    results->FinishRace(atSpeed(151));
    EXPECT_EQ(setting("Стихи", "book_poz"), "1");
    results->FinishRace(atSpeed(150));
    EXPECT_EQ(setting("Стихи", "book_poz"), "1") << "the speed must be above the limit";
    results->FinishRace(atSpeed(300, 1));
    EXPECT_EQ(setting("Стихи", "book_poz"), "1") << "no mistakes allowed";
}

TEST_F(MemorisationTest, LastTextStartsNextPass)
{
    startSet("2", "3");
    // Position 2 is the last of three texts, so a passed text wraps to 0 and the pass count falls
    // from 3 to 2.
    results->FinishRace(atSpeed(300));
    EXPECT_EQ(setting("Стихи", "book_poz"), "0");
    EXPECT_EQ(setting("Стихи", "prohod"), "2");
    EXPECT_EQ(session->kind().ZubrRounds, 2) << "the next text hides words for the new pass";
}

TEST_F(MemorisationTest, LastPassRollsOverToSix)
{
    startSet("2", "1");
    // From the last pass, 1, the pass count wraps to 6.
    results->FinishRace(atSpeed(300));
    EXPECT_EQ(setting("Стихи", "book_poz"), "0");
    EXPECT_EQ(setting("Стихи", "prohod"), "6");
}

TEST_F(MemorisationTest, CancelPutsBackOnlyWhatTheRaceMoved)
{
    startSet("2", "1");
    // Enough points for two cancels.
    SetSetting(*db, "level", "20000");
    results->FinishRace(atSpeed(300));
    results->CancelResult();
    EXPECT_EQ(setting("Стихи", "book_poz"), "2");
    EXPECT_EQ(setting("Стихи", "prohod"), "1");

    // Two errors keep the text from moving, so the cancel has nothing to put back.
    results->FinishRace(atSpeed(300, 2));
    results->CancelResult();
    EXPECT_EQ(setting("Стихи", "book_poz"), "2") << "a text with mistakes never moved";
}

TEST_F(RaceResultsTest, BookMarathonAdvancesByTypedCharacters)
{
    // One 5000-character book text, starting at position 100.
    fakes::addMode(*db, {"Книгомарафон", "marathon", "book", {QString(5000, QChar(u'ж'))}, {{"book_poz", "100"}}});
    startIn("Книгомарафон");
    EXPECT_TRUE(results->FinishRace(marathon(RaceOutcome::Reason::MarathonTimeUp, 1500, 300000)).messages.isEmpty());
    // The position moves by the typed count: 100 + 1500 = 1600.
    EXPECT_EQ(setting("Книгомарафон", "book_poz"), "1600");
    // When the text runs out, the position resets to 0 and a finishing message is reported.
    EXPECT_EQ(results->FinishRace(marathon(RaceOutcome::Reason::MarathonTextExhausted, 900, 200000)).messages,
              QStringList{kBookMarathonDoneMessage});
    EXPECT_EQ(setting("Книгомарафон", "book_poz"), "0");
}

struct ExerciseCase {
    const char *name;
    const char *mode;
    const char *position;
    int speed;
    int errors;
    // Expected book_poz after the race.
    const char *positionAfter;
    QStringList messages;
};

void PrintTo(const ExerciseCase &c, std::ostream *out)
{
    *out << c.name;
}

class ExerciseTest : public RaceResultsTest, public ::testing::WithParamInterface<ExerciseCase> {};

TEST_P(ExerciseTest, MovesOnWhenPassed)
{
    const ExerciseCase &c = GetParam();
    const QString mode = QString::fromUtf8(c.mode);
    // Ten Обычный results and the rank Профи are seeded before the race.
    fakes::addResults(*db, "Обычный", 10);
    SetSetting(*db, "rangob", "Профи");
    fakes::addMode(*db, {mode, "trainer", "text", {"фыва"}, {{"book_poz", c.position}}});
    startIn(mode);
    EXPECT_EQ(results->FinishRace(atSpeed(c.speed, c.errors)).messages, c.messages);
    EXPECT_EQ(setting(mode, "book_poz"), c.positionAfter);
    // Messages are returned in the report and not shown through the prompts.
    EXPECT_TRUE(fake.prompts.messages.isEmpty()) << "messages wait until the panel is up";
}

// Обучение needs at least 110 and at most 2 errors, and from position 4 a pass ends the course at
// 0; ХРУСТяшки at 16 needs 339, its position 23 allows no error, and a pass there wraps to 0;
// Разминка stays at 0.
INSTANTIATE_TEST_SUITE_P(
    Courses, ExerciseTest,
    ::testing::Values(
        ExerciseCase{"learning_passed",
                     "Обучение",
                     "0",
                     110,
                     2,
                     "1",
                     {"Поздравляем! Вы прошли первое упражнение и допущены ко второму."}},
        ExerciseCase{"learning_too_slow",
                     "Обучение",
                     "0",
                     109,
                     0,
                     "0",
                     {"Вы набирали слишком медленно.\r\nДля прохождения этого упражнения требуется скорость набора не "
                      "меньше 110 зн/мин."}},
        ExerciseCase{"learning_too_many_errors",
                     "Обучение",
                     "0",
                     150,
                     3,
                     "0",
                     {"Вы допустили слишком много ошибок.\r\nДля прохождения этого упражнения количество допустимых "
                      "ошибок не должно превышать 2."}},
        ExerciseCase{"learning_course_done", "Обучение", "4", 120, 3, "0", {kLearningCourseDoneMessage}},
        ExerciseCase{"crunch_passed", "ХРУСТяшки", "16", 339, 1, "17", {}},
        ExerciseCase{"crunch_too_slow", "ХРУСТяшки", "16", 338, 1, "16", {}},
        ExerciseCase{"crunch_last_needs_no_errors", "ХРУСТяшки", "23", 500, 1, "23", {}},
        ExerciseCase{"crunch_course_done", "ХРУСТяшки", "23", 400, 0, "0", {kCrunchCourseDoneMessage}},
        ExerciseCase{"other_trainer", "Разминка", "0", 900, 0, "0", {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RaceResultsTest, ExerciseFailureEndsProgramWithItsCode)
{
    fakes::addMode(*db, {"Обучение", "trainer", "text"});
    // Without the book_poz column the trainer mode cannot move on after the race.
    db->Execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN book_poz").arg(QuoteIdentifier(EncodeModeName("Обучение"))));
    startIn("Обучение");
    // The row is written first; only then does the failure end the program with the message for
    // code zps33.
    EXPECT_THROW(results->FinishRace(atSpeed(200)), TerminationRequested);
    EXPECT_EQ(fake.prompts.messages, QStringList{FatalErrorMessage("zps33")});
    EXPECT_EQ(rows("Обучение").size(), 1) << "the result itself is kept";
}

} // namespace
