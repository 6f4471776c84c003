/*
 * Tests per-key statistics from the point where the race engine records keystrokes to the figures
 * and texts shown to the user. A race yields RaceKeys, grouped by day into DayKeys with
 * per-character tallies, confusions (expected key typed as another) and timed key pairs.
 * KeyStatistics stores those under a mode in a key file and loads KeyFigures summed over a mode
 * and period, with letters folded to their key and lists cut to ten entries. Further tests check
 * the Russian texts made from figures, the reporting of a failing key file, and the keyboard
 * layouts that map characters to keys.
 */
#include "stats/KeyStatistics.h"

#include "race/RaceEngine.h"
#include "stats/KeyboardLayout.h"
#include "storage/Database.h"

#include "FakePlatform.h"
#include "RaceFakes.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <numeric>

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

// The tests read raced.at(kDay) without setting the clock, so the fake clock starts on this day.
const QDate kDay(2026, 12, 11);

// Races through the engine's own key path with a fake clock, and the key file
// in a temporary folder.
class KeyStatisticsTest : public ::testing::Test {
protected:
    // A plain text mode that lights the current character; only the mode name is stored with the
    // keys below.
    KeyStatisticsTest()
    {
        host.mode.name = QStringLiteral("Обычный");
        host.mode.ModeType = QStringLiteral("text");
        host.mode.lighting = QStringLiteral("символ");
    }

    // Counts down and types: a character is a key, '<' a Backspace; each key
    // comes the given milliseconds after the one before.
    void countDownAndType(const QList<std::pair<QChar, int>> &keys)
    {
        // The countdown must run out before typed keys count as part of the race.
        while (view.timer(RaceTimer::Countdown))
            engine.CountdownTick();
        for (const auto &[key, ms] : keys) {
            // Advancing the clock first makes each key arrive exactly the scripted milliseconds
            // after the previous one.
            fake.clock.advanceMs(ms);
            engine.HandleCharKey(key == u'<' ? kBackspaceKey : key);
        }
        EXPECT_FALSE(engine.state().RaceRunning) << "the script finishes the race";
    }
    // A race on a new text; its keystrokes.
    RaceKeys race(const QString &text, const QList<std::pair<QChar, int>> &keys)
    {
        host.setText(text);
        engine.NextText(false);
        countDownAndType(keys);
        // An empty result, rather than a crash, when the engine reported no finished race.
        return host.outcomes.empty() ? RaceKeys() : host.outcomes.back().keys;
    }
    QString keyFile() const { return dir.filePath(kKeysFileName); }

    fakes::FakePlatform fake;
    Platform platform = fake.platform();
    fakes::RecordingView view;
    fakes::FakeRaceHost host;
    RaceEngine engine{view, host, platform};
    QTemporaryDir dir;
    // Declared after dir, so dir already exists when keyFile() builds the path here; members
    // initialise in declaration order.
    KeyStatistics keys{keyFile(), fake.prompts};
};

// "Абв аб" with one mistake on "в" ("x"), a second wrong key over it ("y"),
// both erased.
const QList<std::pair<QChar, int>> kScript{
    {u'А', 500}, {u'б', 100}, {u'x', 150}, {u'y', 30}, {u'<', 20},
    {u'<', 30},  {u'в', 200}, {u' ', 120}, {u'а', 80}, {u'б', 90},
};

TEST_F(KeyStatisticsTest, ScriptedRaceGivesExactCountsTimesConfusionsAndPairs)
{
    // Trace of kScript: "А" is first and so untimed. "б" comes at 100 ms. "x" is a wrong key for
    // "в", and "y" is typed over it. After two Backspaces, "в" at 200 ms is right but carries its
    // one mistake. Then come space 120, "а" 80 and "б" 90, which gives "б" 2 right with 100 + 90 =
    // 190 ms.
    const RaceKeys raced = race(QStringLiteral("Абв аб"), kScript);
    ASSERT_EQ(raced.size(), 1u);
    // All keys fall on one day.
    const DayKeys &day = raced.at(kDay);
    struct Expected {
        QChar c;
        CharTally tally;
    };
    // The first key of a race has no time: nothing came before it.
    for (const Expected &expected :
         {Expected{u'А', {1, 0, 0, 0}}, Expected{u'а', {1, 0, 1, 80}}, Expected{u'б', {2, 0, 2, 190}},
          Expected{u'в', {1, 1, 1, 200}}, Expected{u' ', {1, 0, 1, 120}}}) {
        // CharTally reads as right, wrong, timed keys, and milliseconds summed over the timed
        // keys.
        const CharTally tally = day.chars.value(expected.c);
        EXPECT_EQ(tally.right, expected.tally.right) << QString(expected.c).toStdString();
        EXPECT_EQ(tally.wrong, expected.tally.wrong) << QString(expected.c).toStdString();
        EXPECT_EQ(tally.timed, expected.tally.timed) << QString(expected.c).toStdString();
        EXPECT_EQ(tally.ms, expected.tally.ms) << QString(expected.c).toStdString();
    }
    // At race level "А" and "а" are still separate characters, so there are five; folding happens
    // only when stored figures are loaded.
    EXPECT_EQ(day.chars.size(), 5);
    // Only the key that made the mistake is a confusion, not the one typed over it.
    EXPECT_EQ(day.confusions, (QHash<CharPair, qint64>{{MakeCharPair(u'в', u'x'), 1}}));
    // The erased mistake breaks "бв"; the others are consecutive right keys.
    ASSERT_EQ(day.pairs.size(), 4);
    EXPECT_EQ(day.pairs.value(MakeCharPair(u'А', u'б')).ms, 100);
    EXPECT_EQ(day.pairs.value(MakeCharPair(u'в', u' ')).ms, 120);
    EXPECT_EQ(day.pairs.value(MakeCharPair(u' ', u'а')).ms, 80);
    EXPECT_EQ(day.pairs.value(MakeCharPair(u'а', u'б')).ms, 90);
    EXPECT_FALSE(day.pairs.contains(MakeCharPair(u'б', u'в')));
}

TEST_F(KeyStatisticsTest, RaceAcrossMidnightCountsEachKeyOnItsOwnDay)
{
    // Half a second before midnight, so the race's four keys straddle it.
    fake.clock.current = QDateTime(kDay, QTime(23, 59, 59, 500));
    const RaceKeys raced = race(QStringLiteral("мама"), {{u'м', 100}, {u'а', 200}, {u'м', 300}, {u'а', 250}});
    ASSERT_EQ(raced.size(), 2u);
    // 23:59:59.600 and .800 before midnight, 00:00:00.100 and .350 after.
    const DayKeys &before = raced.at(kDay);
    const DayKeys &after = raced.at(kDay.addDays(1));
    EXPECT_EQ(before.chars.value(u'м').right, 1);
    EXPECT_EQ(before.chars.value(u'а').ms, 200);
    // The 300 ms gap from "а" before midnight is booked on the day the second key fell.
    EXPECT_EQ(after.chars.value(u'м').ms, 300) << "timed across midnight";
    EXPECT_EQ(after.chars.value(u'а').ms, 250);
    EXPECT_EQ(after.pairs.value(MakeCharPair(u'а', u'м')).ms, 300) << "a pair across midnight is the second key's";

    // Each day holds one "м" and one "а", so both days show two right keys.
    keys.StoreRaceKeys(QStringLiteral("Обычный"), raced);
    const KeyFigures figures = keys.LoadKeyFigures({});
    ASSERT_EQ(figures.days.size(), 2);
    EXPECT_EQ(figures.days[0].day, kDay);
    EXPECT_EQ(figures.days[0].tally.right, 2);
    EXPECT_EQ(figures.days[1].tally.right, 2);
    // A period given only a start day keeps the keys from that day on, here the single "м" after
    // midnight.
    EXPECT_EQ(keys.LoadKeyFigures({kDay.addDays(1), {}}).chars.value(u'м').right, 1) << "a period from a day on";
}

TEST_F(KeyStatisticsTest, RepeatsAndPracticeRacesCountToo)
{
    race(QStringLiteral("мы"), {{u'м', 100}, {u'ы', 100}});
    // Repeating the same text still reports keys, and the outcome is marked as a repeat.
    engine.RestartText();
    countDownAndType({{u'м', 100}, {u'ы', 100}});
    ASSERT_EQ(host.outcomes.size(), 2u);
    EXPECT_TRUE(host.outcomes.back().RepeatRun);
    EXPECT_EQ(host.outcomes.back().keys.at(kDay).chars.value(u'ы').right, 1);

    // A practice run on given words also reports its keys, with its own outcome flag.
    engine.StartErrorWork(QStringLiteral("ум"));
    countDownAndType({{u'у', 100}, {u'м', 100}});
    ASSERT_EQ(host.outcomes.size(), 3u);
    EXPECT_TRUE(host.outcomes.back().ErrorWorkRun);
    EXPECT_EQ(host.outcomes.back().keys.at(kDay).pairs.value(MakeCharPair(u'у', u'м')).count, 1);
}

TEST_F(KeyStatisticsTest, StoredRacesAddUpByModeAndPeriod)
{
    const RaceKeys raced = race(QStringLiteral("Абв аб"), kScript);
    keys.StoreRaceKeys(QStringLiteral("Обычный"), raced);
    // The same race stored twice in one mode and once in another gives three races' worth of keys.
    keys.StoreRaceKeys(QStringLiteral("Обычный"), raced);
    keys.StoreRaceKeys(QStringLiteral("Спринт"), raced);
    EXPECT_EQ(keys.KeyModes(), (QStringList{"Обычный", "Спринт"}));

    const KeyFigures all = keys.LoadKeyFigures({});
    // Letters fold to the key that types them: "А" and "а" are one key.
    EXPECT_EQ(all.chars.value(u'а').right, 6);
    EXPECT_FALSE(all.chars.contains(u'А'));
    EXPECT_EQ(all.chars.value(u'в').wrong, 3);
    // 190 ms per race times three races.
    EXPECT_EQ(all.chars.value(u'б').ms, 570);
    ASSERT_EQ(all.confusions.size(), 1);
    EXPECT_EQ(all.confusions.front().count, 3);
    ASSERT_EQ(all.days.size(), 1);
    // Each race has six right keys (А, б twice, в, space, а), so the day holds 18.
    EXPECT_EQ(all.days.front().tally.right, 18);

    const KeyFigures sprint = keys.LoadKeyFigures({{}, QStringLiteral("Спринт")});
    // Limited to the one race stored under "Спринт".
    EXPECT_EQ(sprint.chars.value(u'а').right, 2);
    EXPECT_TRUE(keys.LoadKeyFigures({kDay.addDays(1), {}}).empty()) << "nothing typed since tomorrow";
    EXPECT_TRUE(fake.prompts.messages.isEmpty());
}

TEST_F(KeyStatisticsTest, ListsKeepTheTenMostTellingEntries)
{
    RaceKeys raced;
    // operator[] creates the day's entry for filling by hand.
    DayKeys &day = raced[kDay];
    // Twelve confusions, the one of "а" the most frequent; pairs of letters
    // from 100 to 210 ms, a slower one with a space, one typed too seldom.
    const QString letters = QStringLiteral("абвгдежзийкл");
    for (int i = 0; i < letters.size(); ++i) {
        // Confusion counts: "а" 37, then 2 to 12 for "б" to "л", so the top ten are "а" and "л"
        // down to "г".
        day.confusions[MakeCharPair(letters[i], u'о')] = i == 0 ? 37 : i + 1;
        // Pairs as count and total ms: each letter pair is typed 3 times, averaging 100 + 10·i ms,
        // so "ло" is slowest at 210 ms.
        day.pairs[MakeCharPair(letters[i], u'о')] = {3, 3 * (100 + 10 * i)};
        // Letter i has 10 − i/2 right and i/2 wrong (integer division), so accuracy falls along
        // the string while every average time is 900/9 = 100 ms.
        day.chars[letters[i]] = {10 - i / 2, i / 2, 9, 900};
    }
    // The space pair averages 1000 ms, the slowest of all, yet slowPairs must not list it.
    day.pairs[MakeCharPair(u' ', u'о')] = {3, 3000};
    // Typed only twice, this pair does not make the list even though it is slow.
    day.pairs[MakeCharPair(u'я', u'о')] = {2, 2000};
    keys.StoreRaceKeys(QStringLiteral("Обычный"), raced);
    const KeyFigures figures = keys.LoadKeyFigures({});

    ASSERT_EQ(figures.confusions.size(), 10);
    EXPECT_EQ(ConfusionText(figures.confusions.front()), "«о» вместо «а» — 37 раз");
    EXPECT_EQ(figures.confusions.back().expected, u'г');
    ASSERT_EQ(figures.slowPairs.size(), 10);
    EXPECT_EQ(figures.slowPairs.front().first, u'л') << "the slowest letter pair first";
    // 60000 / 210 ≈ 285.7, shown as 286 characters per minute.
    EXPECT_EQ(PairText(figures.slowPairs.front()), "«ло» — 210 мс (286 зн/мин), 3 раза");
    // The ten slowest letter pairs run from "л" down to "в"; "а" and "б" drop out.
    EXPECT_EQ(figures.slowPairs.back().first, u'в');
    const QList<QChar> weakest = WeakestKeys(figures.chars, 3);
    // "к" and "л" are at 50% accuracy and "и" at 60%, the lowest of the twelve.
    EXPECT_EQ(weakest, (QList<QChar>{u'к', u'л', u'и'}));
}

TEST(KeyTextsTest, FiguresReadAsRussianSentences)
{
    struct Case {
        qint64 count;
        const char *text;
    };
    // Russian plural forms: 1 and 21-type counts take "раз", 2–4 take "раза", 5–20 and 11–14 take
    // "раз", and 22 takes "раза" again.
    for (const Case &c :
         {Case{1, "«ы» вместо «а» — 1 раз"}, Case{2, "«ы» вместо «а» — 2 раза"}, Case{5, "«ы» вместо «а» — 5 раз"},
          Case{12, "«ы» вместо «а» — 12 раз"}, Case{22, "«ы» вместо «а» — 22 раза"}})
        EXPECT_EQ(ConfusionText({u'а', u'ы', c.count}), QString::fromUtf8(c.text));
    // A space is named «пробел» rather than shown as a blank.
    EXPECT_EQ(ConfusionText({u' ', u'ю', 3}), "«ю» вместо «пробел» — 3 раза");
    // 117 right + 3 wrong = 120 typed, 117/120 = 97,5%, and 18000/100 = 180 ms, which is 60000/180
    // ≈ 333 per minute.
    EXPECT_EQ(KeyFiguresText(QStringLiteral("А"), {117, 3, 100, 18000}),
              "«А»: набрано 120, ошибок 3, точность 97,5%, среднее время 180 мс (333 зн/мин)");
    // With no timed keys the time part is left out, and no right keys gives 0,0%.
    EXPECT_EQ(KeyFiguresText(QStringLiteral("Ж"), {0, 2, 0, 0}), "«Ж»: набрано 2, ошибок 2, точность 0,0%");
    // 9 of 10 right is 90%, 2700/9 = 300 ms, and 60000/300 = 200 per minute.
    EXPECT_EQ(WeakKeyText(u'щ', {9, 1, 9, 2700}), "«щ» — точность 90,0%, 300 мс (200 зн/мин)");
}

// The key file can fail in every way a file can; the race goes on, and the
// user hears of it once.
TEST_F(KeyStatisticsTest, AFailingKeyFileIsToldOnceAndNeverThrows)
{
    struct Case {
        const char *name;
        std::function<void(const QString &)> spoil;
    };
    const RaceKeys raced = race(QStringLiteral("Абв аб"), kScript);
    // Outside the lambdas so the locked case's connection, with its exclusive transaction, lives
    // on past spoil() until released below.
    std::unique_ptr<Database> holder;
    const std::vector<Case> cases{
        {"damaged",
         [](const QString &file) {
             // 4096 bytes of 'x' make a file that exists but is not a database.
             QFile junk(file);
             ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
             junk.write(QByteArray(4096, 'x'));
         }},
        {"locked",
         [&](const QString &file) {
             holder = Database::OpenDatabase(file);
             // Another connection holds the write lock, so the key store cannot write.
             holder->Execute(QStringLiteral("BEGIN EXCLUSIVE"));
         }},
        {"in a missing folder", [](const QString &) {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir place;
        // The missing-folder case points into a subfolder that is never created.
        const QString file = c.name == std::string("in a missing folder") ? place.filePath("gone/keys.db")
                                                                          : place.filePath(kKeysFileName);
        c.spoil(file);
        fakes::FakePrompts prompts;
        KeyStatistics spoilt(file, prompts);
        EXPECT_NO_THROW(spoilt.StoreRaceKeys(QStringLiteral("Обычный"), raced));
        // The second failing store must not raise a second message.
        EXPECT_NO_THROW(spoilt.StoreRaceKeys(QStringLiteral("Обычный"), raced));
        EXPECT_TRUE(spoilt.LoadKeyFigures({}).empty());
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_TRUE(prompts.messages.front().startsWith(kKeysNotKeptMessage)) << prompts.messages.front().toStdString();
        // Only the locked case sets holder, and it is reset below, so later cases skip this.
        if (holder) {
            // Once the lock is gone, the figures are kept again.
            holder->Execute(QStringLiteral("ROLLBACK"));
            holder.reset();
            spoilt.StoreRaceKeys(QStringLiteral("Обычный"), raced);
            // Only this store's keys count: the two during the lock were not kept, so "б" shows 2,
            // not 6.
            EXPECT_EQ(spoilt.LoadKeyFigures({}).chars.value(u'б').right, 2);
        }
    }
}

TEST(KeyboardLayoutTest, EveryLetterIsOnExactlyOneKey)
{
    struct Case {
        const KeyboardLayout &layout;
        QString letters;
    };
    for (const Case &c : {Case{RussianLayout(), QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя")},
                          Case{EnglishLayout(), QStringLiteral("abcdefghijklmnopqrstuvwxyz")}}) {
        QString onKeys;
        for (const QList<KeyCap> &row : c.layout.rows) {
            // Key widths in each row add up to 15 units, except a two-key row, which is 11.
            EXPECT_DOUBLE_EQ(std::accumulate(row.begin(), row.end(), 0.0,
                                             [](double sum, const KeyCap &key) { return sum + key.width; }),
                             row.size() == 2 ? 11.0 : 15.0)
                << c.layout.name.toStdString();
            for (const KeyCap &key : row) {
                for (const QChar ch : key.chars) {
                    if (ch.isLetter())
                        onKeys += ch;
                }
            }
        }
        // Sorting both sides and comparing them catches a missing letter and a letter on two keys.
        std::sort(onKeys.begin(), onKeys.end());
        QString expected = c.letters;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(onKeys, expected) << c.layout.name.toStdString();
    }
}

TEST(KeyboardLayoutTest, TextLanguagePicksTheLayoutAndAKeySumsWhatItTypes)
{
    // Cyrillic text picks ЙЦУКЕН.
    EXPECT_EQ(LayoutForText(QStringLiteral("Съешь же ещё этих булок")).name, "ЙЦУКЕН");
    // This mostly Latin text picks QWERTY despite a Cyrillic word and a digit.
    EXPECT_EQ(LayoutForText(QStringLiteral("The quick brown fox, в 1 строку")).name, "QWERTY");
    // An empty text falls back to ЙЦУКЕН.
    EXPECT_EQ(LayoutForText(QString()).name, "ЙЦУКЕН");

    const QHash<QChar, CharTally> chars{{u'1', {3, 1, 2, 400}}, {u'!', {1, 1, 1, 300}}, {u'й', {5, 0, 0, 0}}};
    const KeyCap &one = RussianLayout().rows[0][1];
    EXPECT_EQ(one.chars, "1!");
    // The key adds the tallies of the characters it types, "1" and "!": 3 + 1 right, 1 + 1 wrong,
    // 2 + 1 timed, 400 + 300 ms; "й" is not on it.
    const CharTally sum = KeyTally(one, chars);
    EXPECT_EQ(sum.right, 4);
    EXPECT_EQ(sum.wrong, 2);
    EXPECT_EQ(sum.timed, 3);
    EXPECT_EQ(sum.ms, 700);
}

} // namespace
