/*
 * Checks the garage rules, one pure call per test: buying a car with points, choosing a holiday
 * picture by date, building an owned car's picture and display name, and placing car cards on the
 * grid. The parameterised suites take their rows from GetParam and compare each field of the
 * returned Purchase or string.
 */
#include "progress/Garage.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

// One purchase row: the points before buying, whether the buy succeeds, the points after it, and
// how many shop buttons remain usable.
struct PurchaseCase {
    qint64 points;
    bool bought;
    qint64 left;
    int usableButtons;
};

// Only the points are printed, so gtest names a failing row by its starting balance.
std::ostream &operator<<(std::ostream &out, const PurchaseCase &c)
{
    return out << c.points;
}

class BuyCarTest : public ::testing::TestWithParam<PurchaseCase> {};

TEST_P(BuyCarTest, CostsTwentyThousandAndLocksTheOwnedCar)
{
    const PurchaseCase &c = GetParam();
    // Car 29 is bought while another car is owned. When the buy succeeds the returned carId
    // changes to the new car; when it fails the old car id comes back.
    const Purchase purchase = BuyCar(29, c.points, "ЗАЗ_965");
    EXPECT_EQ(purchase.bought, c.bought);
    EXPECT_EQ(purchase.pointsLeft, c.left);
    EXPECT_EQ(purchase.carId, c.bought ? "НЛО" : "ЗАЗ_965");
    EXPECT_EQ(purchase.usableButtons.count(true), c.usableButtons);
    // The slot of the car owned after the call must be disabled: 28 after buying car 29, 0 when
    // the buy failed.
    EXPECT_FALSE(purchase.usableButtons[c.bought ? 28 : 0]) << "the owned car cannot be bought";
}

// 19999 is one point short of the 20000 price and changes nothing. 20000 buys with nothing left,
// so no button is usable. 45000 leaves 25000, and 65 buttons become usable.
INSTANTIATE_TEST_SUITE_P(Points, BuyCarTest,
                         ::testing::Values(PurchaseCase{19999, false, 19999, 0}, PurchaseCase{20000, true, 0, 0},
                                           PurchaseCase{45000, true, 25000, 65}));

TEST(BuyCarTest, OwnedCarAnswersAlreadyBought)
{
    // Car 1 is the owned car, so the call reports alreadyOwned, buys nothing and leaves all 50000
    // points.
    const Purchase purchase = BuyCar(1, 50000, "ЗАЗ_965");
    EXPECT_TRUE(purchase.alreadyOwned);
    EXPECT_FALSE(purchase.bought);
    EXPECT_EQ(purchase.pointsLeft, 50000);
}

struct HolidayCase {
    QDate day;
    const char *picture;
};

std::ostream &operator<<(std::ostream &out, const HolidayCase &c)
{
    return out << c.day.toString("dd.MM.yyyy").toStdString();
}

class HolidayTest : public ::testing::TestWithParam<HolidayCase> {};

TEST_P(HolidayTest, ShowsHolidayVehicleOnItsDays)
{
    EXPECT_EQ(HolidayPicture(GetParam().day), QString::fromLatin1(GetParam().picture));
}

// The New Year picture shows on 31 December from 2013 to 2027, but not in 2012 or 2028. 23
// February and 8 March have their own pictures. The November picture falls on 5 November in 2015
// and on 6 November in 2014 and 2016, so its day depends on the year. 11 December is an ordinary
// day and gives an empty name.
INSTANTIATE_TEST_SUITE_P(Days, HolidayTest,
                         ::testing::Values(HolidayCase{{2027, 12, 31}, "NY"}, HolidayCase{{2013, 12, 31}, "NY"},
                                           HolidayCase{{2028, 12, 31}, ""}, HolidayCase{{2012, 12, 31}, ""},
                                           HolidayCase{{2020, 2, 23}, "TN"}, HolidayCase{{2020, 3, 8}, "8N"},
                                           HolidayCase{{2015, 11, 5}, "Scottish"}, HolidayCase{{2015, 11, 6}, ""},
                                           HolidayCase{{2014, 11, 6}, "Scottish"},
                                           HolidayCase{{2016, 11, 6}, "Scottish"}, HolidayCase{{2016, 11, 5}, ""},
                                           HolidayCase{{2026, 12, 11}, ""}));

TEST(GarageTest, OwnedPictureTakesColourSuffixOrHoliday)
{
    // On an ordinary day colour 4 appends "_Green" to the car id. On a holiday the holiday picture
    // replaces the car's own, even with colour 0.
    EXPECT_EQ(OwnedCarPicture("ЗАЗ_965", 4, {2026, 12, 11}), "ЗАЗ_965_Green");
    EXPECT_EQ(OwnedCarPicture("Трамвай", 0, {2026, 12, 31}), "NY");
    EXPECT_EQ(CarDisplayName("Toyota_Land_Cruiser"), "Toyota Land Cruiser");
    EXPECT_EQ(CarNames().size(), kCarCount);
}

TEST(GarageTest, CardsStandFourToARow)
{
    // Cards are 180 px apart across (9, 189, 369, 549) and 140 px apart down, starting at y 141.
    // Card 66 is in row index 16 and column 2, so it lands at x 189.
    EXPECT_EQ(CardPosition(1), QPoint(9, 141));
    EXPECT_EQ(CardPosition(4), QPoint(549, 141));
    EXPECT_EQ(CardPosition(5), QPoint(9, 281));
    EXPECT_EQ(CardPosition(66), QPoint(189, 16 * 140 + 141));
}

} // namespace
