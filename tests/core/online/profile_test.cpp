/*
 * Tests the profile screen's logic against a temporary database: the rank named for an average
 * speed, when the profile opens by points, totals summed over every mode's results, splitting the
 * auto-replace words into lines, saving the internet switch with those words, and the userbar file
 * name and link. Database tests use ProfileTest, which adds the schema to each fresh database
 * before any call under test.
 */
#include "online/Profile.h"

#include "modes/BuiltInModes.h"
#include "online/ServiceAccess.h"
#include "progress/Points.h"
#include "progress/Ranks.h"
#include "race/AutoReplace.h"
#include "storage/Settings.h"

#include "ModeFixture.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

TEST(OverallRankTest, FollowsTheAverageAsWrittenUpToExtracyber)
{
    // The pairs sit on both sides of each boundary the test checks. For example, 99.50 still names
    // Новичок while 100 names Любитель, and 799.99 names Кибергонщик while 800 names Экстракибер.
    const std::pair<double, const char *> cases[] = {
        {0, "Новичок"},    {99.50, "Новичок"},      {100, "Любитель"},    {199.99, "Любитель"},
        {200, "Таксист"},  {350, "Профи"},          {499.99, "Гонщик"},   {500, "Маньяк"},
        {600, "Супермен"}, {799.99, "Кибергонщик"}, {800, "Экстракибер"}, {1200, "Экстракибер"},
    };
    for (const auto &[average, rank] : cases)
        EXPECT_EQ(OverallRank(average), QString::fromUtf8(rank)) << average;
}

class ProfileTest : public fakes::TempDatabaseTest {
protected:
    void SetUp() override
    {
        TempDatabaseTest::SetUp();
        // EnsureSchema runs only after the base SetUp has opened db, since it works on that
        // database.
        EnsureSchema(*db);
    }
};

TEST_F(ProfileTest, OpensFromLevelOne)
{
    EXPECT_FALSE(ProfileOpens(*db));
    AddPoints(*db, 12000); // the last points of level 0
    EXPECT_FALSE(ProfileOpens(*db));
    // A single point past level 0's last point is enough to open the profile.
    AddPoints(*db, 1);
    EXPECT_TRUE(ProfileOpens(*db));
    AddPoints(*db, 100000000);
    EXPECT_TRUE(ProfileOpens(*db)); // "max"
}

TEST_F(ProfileTest, NoRaceYetShowsZeroAndDashesNotNan)
{
    // With no race there is nothing to divide by, so the average and the rank read as dashes and
    // the best speed reads as 0, never as NaN.
    const ProfileTotals totals = ShowProfileTotals(*db);
    EXPECT_EQ(totals.sumprobeg, "0");
    EXPECT_EQ(totals.sumspeedl, "—");
    EXPECT_EQ(totals.rangname, "—");
    EXPECT_EQ(totals.regularBestSpeed, 0);
}

TEST_F(ProfileTest, TotalsCoverEveryModeAndRankTheTwoDecimalAverage)
{
    fakes::addResults(*db, kRegularMode, 1, "150");
    fakes::addResults(*db, kErrorlessMode, 2, "49");
    fakes::addMode(*db, {"Мой словарь"});
    fakes::addResults(*db, "Мой словарь", 1, "150");
    // A mode table whose results table is missing counts nothing.
    fakes::addMode(*db, {"Без итогов"});
    db->Execute(QStringLiteral("DROP TABLE %1").arg(QuoteIdentifier(ResultsTableName("Без итогов"))));

    // There are four races and 150 + 2 × 49 + 150 = 398. Dividing 398 by 4 gives 99.50, which is
    // still Новичок.
    ProfileTotals totals = ShowProfileTotals(*db);
    EXPECT_EQ(totals.sumprobeg, "4");
    EXPECT_EQ(totals.sumspeedl, "99,50 зн/мин");
    EXPECT_EQ(totals.rangname, "Новичок");
    EXPECT_EQ(totals.regularBestSpeed, 150);

    fakes::addResults(*db, kRegularMode, 1, "601"); // (398 + 601) / 5 = 199,80
    totals = ShowProfileTotals(*db);
    // 199,80 stays below 200, so the rank moves only to Любитель, and the best regular speed
    // becomes 601.
    EXPECT_EQ(totals.sumspeedl, "199,80 зн/мин");
    EXPECT_EQ(totals.rangname, "Любитель");
    EXPECT_EQ(totals.regularBestSpeed, 601);
}

TEST(WordLinesTest, TrailingBreakStartsNoLine)
{
    // A single trailing break ends the last line rather than starting an empty one. So a lone
    // break gives one empty line and an empty text gives none.
    const std::pair<const char *, QStringList> cases[] = {
        {"", {}},     {"one", {"one"}},         {"one\n", {"one"}}, {"one\n\ntwo", {"one", "", "two"}},
        {"\n", {""}}, {"one\n\n", {"one", ""}},
    };
    for (const auto &[text, lines] : cases)
        EXPECT_EQ(WordLines(QString::fromUtf8(text)), lines) << text;
}

TEST_F(ProfileTest, SavingStoresTheSwitchAndEveryWordLineInOrder)
{
    StoreAutoReplaceWords(*db, {"старое"});
    AccessSwitch access;
    access.setTicked(true);
    // The list mixes an empty line, quotes and SQL-like text. All of them must come back unchanged
    // and in order, replacing the earlier word.
    const QStringList words{"т.е.", "", "\"кавычки\"", "x'); DROP TABLE _settings;--"};
    SaveProfileSettings(*db, access, words);
    EXPECT_EQ(GetSetting(*db, "inet"), "1");
    EXPECT_EQ(LoadAutoReplaceWords(*db), words);
    EXPECT_FALSE(db->inTransaction());

    access.setTicked(false);
    // An empty list clears the words but leaves the _AZ table in place.
    SaveProfileSettings(*db, access, {});
    EXPECT_EQ(GetSetting(*db, "inet"), "0");
    EXPECT_TRUE(db->TableExists("_AZ"));
    EXPECT_EQ(LoadAutoReplaceWords(*db), QStringList{});
}

TEST(UserbarTest, FileNameAndLinkEncodeTheLogin)
{
    EXPECT_EQ(UserbarFileName("racer_1"), "racer_1.png");
    EXPECT_EQ(UserbarFileName("my racer"), "my%20racer.png");
    // The space in the login becomes %20 in both the file name and the link. Port 8080 appears
    // after the host, while a port of -1 is left out.
    const ServerAddress plain{"http", "chat.example", 8080};
    EXPECT_EQ(UserbarLink(plain, "my racer"), "http://chat.example:8080/TT/userbars/my%20racer.png");
    const ServerAddress secure{"https", "chat.example", -1};
    EXPECT_EQ(UserbarLink(secure, "racer_1"), "https://chat.example/TT/userbars/racer_1.png");
}

} // namespace
