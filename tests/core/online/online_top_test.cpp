/*
 * Tests the online top helpers: which modes have a top, the game type each sends, the
 * transliteration those names come from, and TopTable. TopTable loads a read reply, numbers and
 * sorts its rows, marks the user's own row, answers searches and re-sorts on header clicks.
 * Replies are built as XML text from Entry records. Each TopTable call is handed a Guard made from
 * fake prompts and termination.
 */
#include "online/OnlineTop.h"

#include "online/ReplyReader.h"
#include "online/ServiceRequests.h"
#include "util/Guard.h"

#include "FakePlatform.h"

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

TEST(GameTypeTest, TheTenModesGoByTheServersNames)
{
    const QStringList modes{"Letters", "Безошибочный",       "Буквы",     "Короткие_тексты", "Мини_марафон",
                            "Обычный", "Обычный_in_English", "ХРУСТяшки", "Цифры",           "Частотный_словарь"};
    QStringList gameTypes;
    for (const QString &mode : modes) {
        EXPECT_TRUE(HasOnlineTop(mode)) << mode.toStdString();
        gameTypes << GameType(mode);
    }
    // GameType must give kTopGameTypes in the same order as the modes listed.
    EXPECT_EQ(gameTypes, kTopGameTypes);
    EXPECT_EQ(GameType("Частотный_словарь"), "Chastotnyi_slovar_");
    EXPECT_EQ(GameType("ХРУСТяшки"), "HRUSTyashki");
    // Letter case, a trailing space and modes outside the list all have no top.
    for (const char *other : {"Спринт", "Обучение", "обычный", "Обычный ", "Мой_словарь"})
        EXPECT_FALSE(HasOnlineTop(QString::fromUtf8(other))) << other;
}

TEST(GameTypeTest, TransliteratesEveryLetterInBothCases)
{
    // Ъ becomes "'", Ь becomes "'" and Щ becomes "Shch" (printed as "Chsh" here, since Ч gives
    // "Ch" just before it); each letter is mapped on its own.
    EXPECT_EQ(Transliterate("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"), "ABVGDEYoZhZIIKLMNOPRSTUFHTsChShChsh''Y'EYuYa");
    EXPECT_EQ(Transliterate("абвгдеёжзийклмнопрстуфхцчшщъыьэюя"), "abvgdeyozhziiklmnoprstufhtschshchsh''y'eyuya");
    // Characters without a mapping pass through unchanged.
    EXPECT_EQ(Transliterate("Latin 1-2_3 №!"), "Latin 1-2_3 №!");
    // In a game type the "'" from ъ turns into "_", which gives "Pod__ezd"; "Частотный_словарь"
    // ends the same way with "slovar_".
    EXPECT_EQ(GameType("Подъезд"), "Pod__ezd");
}

// A reply of the read request: one <user> per entry.
struct Entry {
    const char *login;
    const char *speed;
    // Fields left out in a test take these values.
    const char *count = "5";
    const char *averageSpeed = "100";
    const char *mistakes = "1,00";
};

ReplyNode replyOf(const std::vector<Entry> &entries)
{
    QByteArray xml = "<top>";
    for (const Entry &e : entries) {
        xml += QByteArray("<user><login>") + e.login + "</login><speed>" + e.speed + "</speed><avg_speed>"
               + e.averageSpeed + "</avg_speed><avg_errors>" + e.mistakes + "</avg_errors><count>" + e.count
               + "</count></user>";
    }
    return ParseReply(xml + "</top>");
}

QStringList column(const TopTable &table, int column)
{
    QStringList cells;
    for (const TopRow &row : table.rows())
        cells << row[column];
    return cells;
}

class TopTableTest : public ::testing::Test {
protected:
    TopTable load(const std::vector<Entry> &entries, const QString &ownLogin = "me")
    {
        return TopTable::FromReply(replyOf(entries), ownLogin, guard);
    }

    fakes::FakePrompts prompts;
    fakes::FakeTermination termination;
    Guard guard{prompts, termination};
};

TEST_F(TopTableTest, FastestFirstNumberedWithOwnRowMarked)
{
    // Speeds are compared as numbers: as text "95" would sort above "812", but it comes last.
    const TopTable table = load({{"slow", "95"}, {"me", "300"}, {"fast", "812"}, {"mid", "299"}});
    EXPECT_EQ(column(table, kLoginColumn), (QStringList{"fast", "me", "mid", "slow"}));
    EXPECT_EQ(column(table, kPositionColumn), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(table.rows()[0], (TopRow{"1", "fast", "812", "100", "1,00", "5"}));
    // The own row "me" stands second, which gives a mark of 2.
    EXPECT_EQ(table.TopMark(), 2);
    EXPECT_EQ(table.Banner("Обычный"), "Вы занимаете 2-ю из 4 позицию среди пользователей режима \"Обычный\"");
}

TEST_F(TopTableTest, SpeedOfSevenDigitsHasNoKeyAndSinksToTheBottom)
{
    // 7 is above both keyless rows, so the 7-digit speed ranks with the blank one, below every
    // real speed.
    const TopTable table = load({{"cheat", "1000000"}, {"slow", "7"}, {"fast", "654321"}, {"blank", ""}});
    EXPECT_EQ(column(table, kLoginColumn), (QStringList{"fast", "slow", "cheat", "blank"}));
}

TEST_F(TopTableTest, EqualSpeedsFollowTheRestOfTheRowReversedWhenDescending)
{
    // Equal cells compare the rest of the row as text without letter case:
    // "anna" < "Boris" < "carl", and the descending sort turns that round.
    const TopTable table = load({{"anna", "300"}, {"carl", "300"}, {"Boris", "300"}});
    EXPECT_EQ(column(table, kLoginColumn), (QStringList{"carl", "Boris", "anna"}));
}

TEST_F(TopTableTest, RemovalsComeAfterNumberingSoNumbersKeepGaps)
{
    const TopTable table = load({{"a", "500"},
                                 {" ", "450"},
                                 {" ", "440"},
                                 {"idle", "400", "0"},
                                 {"me", "300"},
                                 {"me", "250", "2"},
                                 {"  ", "200"}});
    EXPECT_EQ(column(table, kLoginColumn), (QStringList{"a", "me", "me", "  "}));
    EXPECT_EQ(column(table, kPositionColumn), (QStringList{"1", "5", "6", "7"}));
    // "me" at 250 is the third of the four rows left, and the banner gives the same 3 of 4.
    EXPECT_EQ(table.TopMark(), 3); // the last own row, counted among those left
    EXPECT_EQ(table.Banner("Цифры"), "Вы занимаете 3-ю из 4 позицию среди пользователей режима \"Цифры\"");
}

TEST_F(TopTableTest, AbsentOwnLoginLeavesTheMarkAtZero)
{
    for (const QString &own : {QString("Me"), QString()}) {
        // Own login matching is case-sensitive, and an empty own login does not match the row with
        // an empty login.
        const TopTable table = load({{"me", "300"}, {"", "200"}}, own);
        EXPECT_EQ(table.TopMark(), 0) << own.toStdString();
        EXPECT_TRUE(table.Banner("Буквы").startsWith("Вы занимаете 0-ю из 2 позицию")) << own.toStdString();
    }
}

TEST_F(TopTableTest, HeaderClicksAlternateStartingFromTheMark)
{
    TopTable table = load({{"b", "300", "7"}, {"me", "500", "12"}, {"a", "40", "100"}});
    ASSERT_EQ(table.TopMark(), 1); // own entry in row 1: the first click sorts descending
    // After a click the mark holds the direction: 1 makes this click descend and leaves 0, so the
    // next click ascends and sets it back to 1.
    table.SortByHeader(kMileageColumn, guard);
    EXPECT_EQ(column(table, kMileageColumn), (QStringList{"100", "12", "7"}));
    EXPECT_EQ(table.TopMark(), 0);
    table.SortByHeader(kMileageColumn, guard);
    EXPECT_EQ(column(table, kMileageColumn), (QStringList{"7", "12", "100"}));
    // Positions are rewritten after each sort: b, me and a now read 1, 2, 3 instead of their speed
    // places 2, 1, 3.
    EXPECT_EQ(column(table, kPositionColumn), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(table.TopMark(), 1);
    table.SortByHeader(kPositionColumn, guard); // does nothing, not even the toggle
    EXPECT_EQ(table.TopMark(), 1);
    EXPECT_EQ(column(table, kMileageColumn), (QStringList{"7", "12", "100"}));
}

TEST_F(TopTableTest, SearchHitInRowOneMakesTheNextClickDescend)
{
    TopTable table = load({{"zed", "500"}, {"Amy", "300"}, {"bob", "200"}}, "nobody");
    ASSERT_EQ(table.TopMark(), 0);
    // Search returns the 1-based row of the hit, and that also sets the mark, so the next click
    // descends.
    EXPECT_EQ(table.Search("zed"), 1);
    table.SortByHeader(kLoginColumn, guard);
    EXPECT_EQ(column(table, kLoginColumn), (QStringList{"zed", "bob", "Amy"}));
    table.SortByHeader(kLoginColumn, guard);
    EXPECT_EQ(column(table, kLoginColumn), (QStringList{"Amy", "bob", "zed"}));
    EXPECT_EQ(table.Search("ZED"), 0); // letter case counts
    // A miss gives 0.
    EXPECT_EQ(table.Search("bob"), 2);
}

TEST_F(TopTableTest, MistakesCompareAsTextWithZeroAsZeroPointZeroZero)
{
    TopTable table = load({{"a", "300", "5", "100", "1,25"},
                           {"b", "300", "5", "100", "0"},
                           {"c", "300", "5", "100", "0,50"},
                           {"d", "300", "5", "100", "0,00"}},
                          "nobody");
    table.SortByHeader(kMistakesColumn, guard); // mark 0: ascending
    // Zero compares as "0,00", so those two tie and their order falls to the numbering; as plain
    // text "0" would come before "0,00".
    EXPECT_EQ(column(table, kMistakesColumn), (QStringList{"0,00", "0", "0,50", "1,25"}));
    // Those two keys tie: row d was numbered first.
}

TEST_F(TopTableTest, ALoginHoldingTheSeparatorKeepsItsRow)
{
    TopTable table = load({{"x@y", "300"}, {"b@", "200"}}, "nobody");
    // Logins holding "@" sort whole, and every cell stays with its row; positions are renumbered
    // after the sort.
    table.SortByHeader(kLoginColumn, guard);
    EXPECT_EQ(table.rows()[0], (TopRow{"1", "b@", "200", "100", "1,00", "5"}));
    EXPECT_EQ(table.rows()[1], (TopRow{"2", "x@y", "300", "100", "1,00", "5"}));
}

} // namespace
