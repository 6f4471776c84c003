/*
 * Exercises the garage panel of the main window: buying cards with points, a free colour choice,
 * car and colour kept in settings across a restart, the holiday vehicle, fit in the smallest
 * window and wheel scrolling. Each test seeds points or settings in the fake database, then starts
 * the main window and clicks Garaj. Panel8 exists only after that first click.
 */
#include "app/MainWindow.h"

#include "app/SplashWindow.h"
#include "app/Style.h"
#include "progress/Garage.h"
#include "progress/Points.h"
#include "storage/Settings.h"

#include "GuiFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace tesmi;

namespace {

class GarageWindowTest : public fakes::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ApplyStyle(*qApp);
    }

    // Points go in before the window starts so the garage is built with them; the window is made
    // larger than the smallest size.
    std::unique_ptr<MainWindow> openGarage(qint64 points)
    {
        AddPoints(*db, points);
        auto window = startMainWindow();
        window->resize(1300, 900);
        QTest::mouseClick(child(window.get(), "Garaj"), Qt::LeftButton);
        EXPECT_TRUE(child(window.get(), "Panel8")->isVisible());
        return window;
    }

    // Reads the usable property of take1..take66; entry n-1 belongs to card n.
    QList<bool> usableButtons(const MainWindow &window)
    {
        QList<bool> usable;
        for (int n = 1; n <= 66; ++n)
            usable << child(&window, QStringLiteral("take%1").arg(n))->property("usable").toBool();
        return usable;
    }

    void buy(const MainWindow &window, int card)
    {
        QTest::mouseClick(child(&window, QStringLiteral("take%1").arg(card)), Qt::LeftButton);
    }

    bool shows(const MainWindow &window, const QString &name, const QString &picture)
    {
        // QPixmap has no equality, so the shown pixmap and the pack's picture are compared as
        // images, pixel by pixel.
        return child<QLabel>(&window, name)->pixmap().toImage() == cars.picture(picture).toImage();
    }
};

TEST_F(GarageWindowTest, TooFewPointsBuyNothing)
{
    // One point short of the 20000 that card 29 takes in the next test: no card is usable, and
    // clicking card 29 neither spends points nor raises a message.
    auto window = openGarage(19999);
    EXPECT_EQ(usableButtons(*window).count(true), 0);
    buy(*window, 29);
    EXPECT_EQ(CurrentPoints(*db), 19999);
    EXPECT_TRUE(fake.prompts.messages.isEmpty());
}

TEST_F(GarageWindowTest, TwentyThousandBuyAndLeaveNothing)
{
    auto window = openGarage(20000);
    buy(*window, 29);
    // 20000 - 20000 leaves 0, so nothing more is affordable.
    EXPECT_EQ(CurrentPoints(*db), 0);
    EXPECT_EQ(usableButtons(*window).count(true), 0);
    EXPECT_TRUE(shows(*window, "mycar", "НЛО_Green"));
}

TEST_F(GarageWindowTest, FortyFiveThousandLeaveOnlyNewCarLocked)
{
    auto window = openGarage(45000);
    EXPECT_FALSE(usableButtons(*window)[0]) << "the car owned from the start";
    // Card 62 costs 20000 here: 45000 - 20000 = 25000.
    buy(*window, 62);
    EXPECT_EQ(CurrentPoints(*db), 25000);
    // After the purchase every card but 62 (index 61) is usable, the first card included.
    QList<bool> expected(66, true);
    expected[61] = false;
    EXPECT_EQ(usableButtons(*window), expected);
    saveScreenshot(*window, "garage");
    // A second click on the owned card only shows the message and spends nothing.
    buy(*window, 62);
    EXPECT_EQ(fake.prompts.messages, QStringList{"Этот транспорт уже куплен"});
    EXPECT_EQ(CurrentPoints(*db), 25000);
}

TEST_F(GarageWindowTest, ColourIsFreeAndCarAndColourSurviveRestart)
{
    {
        auto window = openGarage(20000);
        buy(*window, 62);
        auto *colours = child<QComboBox>(window.get(), "ComboBox3");
        EXPECT_FALSE(colours->isEditable()) << "typed text has no picture";
        colours->setCurrentIndex(2);
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice,
        // so the test emits it as a pick would.
        emit colours->activated(2);
        EXPECT_TRUE(shows(*window, "mycar", "Трамвай_Red"));
        // The colour costs nothing: the 20000 went on the car alone.
        EXPECT_EQ(CurrentPoints(*db), 0);
        window->close();
    }
    // Read after the window closed, from the settings the garage stored.
    EXPECT_EQ(GetSetting(*db, "carID"), "Трамвай");
    EXPECT_EQ(GetSetting(*db, "colorcar"), "2");
    auto again = openGarage(0);
    EXPECT_EQ(child<QComboBox>(again.get(), "ComboBox3")->currentIndex(), 2);
    EXPECT_TRUE(shows(*again, "mycar", "Трамвай_Red"));
}

TEST_F(GarageWindowTest, MadeWhenFirstOpenedWithTheStoredCarAndAColourWithinRange)
{
    SetSetting(*db, "carID", "Трамвай");
    // 9 lies past the end of the colour list; the garage must clamp it to the last index and store
    // that clamped value on close.
    SetSetting(*db, "colorcar", "9");
    auto window = startMainWindow();
    EXPECT_EQ(window->findChild<QWidget *>("Panel8"), nullptr) << "not made at start-up";
    QTest::mouseClick(child(window.get(), "Garaj"), Qt::LeftButton);
    const int last = int(ColourNames().size()) - 1;
    EXPECT_EQ(child<QComboBox>(window.get(), "ComboBox3")->currentIndex(), last);
    EXPECT_TRUE(shows(*window, "mycar", "Трамвай" + ColourSuffix(last)));
    window->close();
    EXPECT_EQ(GetSetting(*db, "colorcar"), QString::number(last));
}

TEST_F(GarageWindowTest, HolidayVehicleReplacesTheCar)
{
    // The fake clock is moved to the moment the holiday vehicle depends on; then the car label
    // shows the NY picture in place of the car.
    fake.clock.current = QDateTime(QDate(2027, 12, 31), QTime(10, 0));
    auto window = openGarage(0);
    EXPECT_TRUE(shows(*window, "mycar", "NY"));
}

TEST_F(GarageWindowTest, InTheSmallestWindowNothingIsCutAtTheRight)
{
    auto window = startMainWindow();
    ASSERT_EQ(window->width(), 1024);
    QTest::mouseClick(child(window.get(), "Garaj"), Qt::LeftButton);
    auto *garage = child<QScrollArea>(window.get(), "Panel8");
    const QRect view = garage->viewport()->rect();
    // Places a child in viewport coordinates so it can be tested against the viewport's visible
    // rect.
    const auto inView = [&](const char *name) {
        QWidget *part = child(window.get(), name);
        return QRect(part->mapTo(garage->viewport(), QPoint()), part->size());
    };
    EXPECT_TRUE(view.contains(inView("SpeedButton8"))) << "Выйти из гаража";
    EXPECT_TRUE(view.contains(inView("take4"))) << "the last column of cards";
    saveScreenshot(*window, "garage_smallest");
}

TEST_F(GarageWindowTest, WheelScrollsFortyPixelsWithinBounds)
{
    auto window = openGarage(0);
    auto *garage = child<QAbstractScrollArea>(window.get(), "Panel8");
    // A delta of -120 is one wheel notch down.
    QWheelEvent down(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.get(), &down);
    EXPECT_EQ(garage->verticalScrollBar()->value(), 40);
    // 200 more notches overshoot the content; the bar must stop at its maximum.
    for (int i = 0; i < 200; ++i)
        QApplication::sendEvent(window.get(), &down);
    EXPECT_EQ(garage->verticalScrollBar()->value(), garage->verticalScrollBar()->maximum());
}

} // namespace
