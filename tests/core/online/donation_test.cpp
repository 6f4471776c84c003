/*
 * Tests the donation flow on a temporary database. It covers recognising the administrators' reply
 * letter, crediting points once per letter id and recording the credit date in the _donate table.
 * It also covers hiding the donation link until the month of that date is over, checking the
 * notice the user sends and choosing a readable link colour. The date and crediting tests share
 * DonationTest, whose storeDate creates a _donate table by hand so that dates can be stored in
 * older textual forms. The colour tests feed scripted numbers through FakeRandom.
 */
#include "online/Donation.h"

#include "online/Mail.h"
#include "progress/Points.h"
#include "storage/Schema.h"
#include "storage/Settings.h"

#include "FakePlatform.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tesmi;
using tesmi::fakes::TempDatabaseTest;

namespace {

class DonationTest : public TempDatabaseTest {
protected:
    void SetUp() override
    {
        TempDatabaseTest::SetUp();
        EnsureSchema(*db);
    }

    // Creates the _donate table with one row, so a test can write a date in any textual form.
    void storeDate(const QString &text)
    {
        db->Execute("CREATE TABLE _donate (id INTEGER PRIMARY KEY, date TEXT)");
        db->Execute("INSERT INTO _donate (date) VALUES (?)", {text});
    }
};

TEST(DonationReplyTest, OnlyTheAdministratorsReDonateCredits)
{
    // Only an exact match is recognised. The sender's case matters, and a trailing space or a
    // missing Re: in the subject fails.
    EXPECT_TRUE(IsDonationReply({"1", "Kwentorbal", "Re: Donate", "", 0, true}));
    EXPECT_FALSE(IsDonationReply({"1", "kwentorbal", "Re: Donate", "", 0, true}));
    EXPECT_FALSE(IsDonationReply({"1", "anna", "Re: Donate", "", 0, true}));
    EXPECT_FALSE(IsDonationReply({"1", "Kwentorbal", "Re: Donate ", "", 0, true}));
    EXPECT_FALSE(IsDonationReply({"1", "Kwentorbal", "Donate", "", 0, true}));
}

TEST_F(DonationTest, ACreditOnTheFirstOfMarchHidesTheLinkUpToTheLastOfMarch)
{
    const QDate credited(2026, 3, 1);
    EXPECT_TRUE(DonationLinkVisible(*db, credited)) << "no _donate table";
    ASSERT_TRUE(CreditDonation(*db, "41", credited));
    // One credit adds 100000 points and records the date in ISO form in row 1.
    EXPECT_EQ(CurrentPoints(*db), 100000);
    EXPECT_EQ(db->Query("SELECT date FROM _donate WHERE id = 1").value(), "2026-03-01");
    EXPECT_FALSE(DonationLinkVisible(*db, credited));
    EXPECT_FALSE(DonationLinkVisible(*db, QDate(2026, 3, 31)));
    // The link stays hidden through the last day of the credited month and shows again on the
    // first day of the next.
    EXPECT_TRUE(DonationLinkVisible(*db, QDate(2026, 4, 1)));
}

TEST_F(DonationTest, ALetterCreditsOnceEvenAfterARestart)
{
    ASSERT_TRUE(CreditDonation(*db, "41", QDate(2026, 3, 1)));
    EXPECT_FALSE(CreditDonation(*db, "41", QDate(2026, 3, 2)));
    // Another run of the program over the same file.
    db.reset();
    // Reopening the same file proves the letter id is kept in the database and not only in memory.
    db = Database::OpenDatabase(path());
    EnsureSchema(*db);
    EXPECT_FALSE(CreditDonation(*db, "41", QDate(2026, 5, 2)));
    EXPECT_EQ(CurrentPoints(*db), 100000);
    EXPECT_EQ(LastDonationDate(*db), QDate(2026, 3, 1));
    // A later answer is a donation of its own; a letter without an id never credits.
    EXPECT_TRUE(CreditDonation(*db, "57", QDate(2026, 5, 2)));
    EXPECT_FALSE(CreditDonation(*db, "", QDate(2026, 5, 3)));
    // Two credited letters, 2 × 100000.
    EXPECT_EQ(CurrentPoints(*db), 200000);
    EXPECT_EQ(LastDonationDate(*db), QDate(2026, 5, 2));
}

TEST_F(DonationTest, TheDateIsReadInTheFixedAndTheOldForms)
{
    const QDate credited(2026, 1, 31);
    struct Case {
        QString stored;
        QDate date;
    };
    const Case cases[] = {
        {"2026-01-31", credited}, {"31.01.2026", credited}, // the Russian short date of earlier versions
        {"31.01.26", credited},                             // a short date with a two-digit year
        {"вчера", QDate()},       {"", QDate()},
    };
    // An empty date just creates the row; each case then overwrites it.
    storeDate(QString());
    for (const Case &c : cases) {
        db->Execute("UPDATE _donate SET date = ?", {c.stored});
        EXPECT_EQ(LastDonationDate(*db), c.date) << c.stored.toStdString();
    }
    // An unreadable date does not hide the link.
    EXPECT_TRUE(DonationLinkVisible(*db, credited));
}

TEST_F(DonationTest, RecordingKeepsTheOneRowOfAnExistingTable)
{
    storeDate("31.01.2026");
    RecordDonation(*db, QDate(2026, 3, 1));
    // Recording rewrites the existing row in ISO form instead of adding a second row.
    EXPECT_EQ(db->Query("SELECT id, date FROM _donate").rows, (QList<QStringList>{{"1", "2026-03-01"}}));
}

TEST(DonationNoticeTest, FourDigitsAreEnough)
{
    const QString refused = "Не введены последние четыре цифры мобильного телефона либо кошелька";
    EXPECT_EQ(CheckDonationNotice(""), refused);
    EXPECT_EQ(CheckDonationNotice("123"), refused);
    // Spaces around three digits do not make up the four.
    EXPECT_EQ(CheckDonationNotice(" 123 "), refused);
    EXPECT_EQ(CheckDonationNotice("1234"), std::nullopt);
    // The notice is a fixed sentence followed by a space and the digits as given.
    EXPECT_EQ(DonationNoticeText("1234"), "Я сделал пожертвование. 1234");
}

TEST(DonationLinkTest, TheColourTakesRedGreenAndBlueFromTheLowestBytes)
{
    fakes::FakeRandom random;
    // The colour is the lowest three bytes of the number in reverse order, so 0x00123456 gives
    // 0x563412.
    random.scripted = {0x00123456, 999999998};
    EXPECT_EQ(DonationLinkColour(random, 0xffffff), 0x563412u) << "readable on white as it is";
    // 999999998 is 0x3B9AC9FE.
    EXPECT_EQ(DonationLinkColour(random, 0x000000), 0xfec99au) << "readable on black as it is";
}

TEST(DonationLinkTest, ADarkColourIsLightenedUntilItStandsOutFromTheBar)
{
    const quint32 bar = 0x1c3a5c;
    fakes::FakeRandom random;
    // The first number gives a dark colour that must be lightened. The second reverses to
    // 0x1c3a5c, the bar itself, which must not come back. The third gives yellow.
    random.scripted = {0x00123456, 0x005c3a1c, 0x0000ffff};
    // 0x563412 on the dark blue bar: lightened, its hue kept (red over green over blue).
    const quint32 lightened = DonationLinkColour(random, bar);
    EXPECT_GT(lightened >> 16 & 0xff, lightened >> 8 & 0xff);
    EXPECT_GT(lightened >> 8 & 0xff, lightened & 0xff);
    EXPECT_NE(lightened, 0x563412u);
    EXPECT_NE(DonationLinkColour(random, bar), bar) << "the bar's own colour never";
    EXPECT_EQ(DonationLinkColour(random, bar), 0xffff00u) << "yellow stands out as it is";
    // Whatever comes, the link is readable: the contrast of text on the web's
    // accessibility guidelines, at least 4.5 to 1.
    const auto luminance = [](quint32 rgb) {
        double sum = 0;
        for (const auto &[shift, weight] : {std::pair{16, 0.2126}, {8, 0.7152}, {0, 0.0722}}) {
            const double c = (rgb >> shift & 0xff) / 255.0;
            sum += weight * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    // Two hundred more draws, whatever FakeRandom gives once its script is spent, must each reach
    // a contrast ratio of (L1 + 0.05) / (L2 + 0.05) of at least 4.5, with the link as the lighter
    // colour.
    for (int i = 0; i < 200; ++i) {
        const quint32 colour = DonationLinkColour(random, bar);
        EXPECT_GE((luminance(colour) + 0.05) / (luminance(bar) + 0.05), 4.5) << std::hex << colour;
    }
}

} // namespace
