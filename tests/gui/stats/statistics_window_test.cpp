/*
 * Checks the statistics dialog opened with F6 from the main window. Results are inserted straight
 * into the regular mode's results table before the window starts, so the summary labels, both
 * charts, export, deletion and scrolling work on known data. withStatistics runs each test's
 * checks while the modal dialog is open and then rejects it. Two helpers find a caption by its
 * text and look for a colour in a grabbed chart image.
 */
#include "app/MainWindow.h"

#include "app/SplashWindow.h"
#include "app/Style.h"
#include "progress/Points.h"
#include "stats/RaceChart.h"
#include "stats/StatisticsWindow.h"

#include "GuiFixture.h"
#include "ModeFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tesmi;

namespace {

class StatisticsWindowTest : public fakes::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The application style is applied so that geometry and screenshots match the running
        // program.
        ApplyStyle(*qApp);
        // Half a second after start-up the first run opens the repository; a
        // slow machine would open it over the statistics, and nothing closes it.
        firstRun = false;
    }

    void addResult(const QString &speed, const QString &errorr, const QString &date)
    {
        // time and error are fixed; only speed, errorr and date change between results.
        db->Execute(
            "INSERT INTO _AAAPaaabaabeaaazaaaoaabeaaak (time, speed, errorr, date, error) VALUES ('60', ?, ?, ?, '1')",
            {speed, errorr, date});
    }

    // Opens the statistics with F6 and runs `inside` while the window is shown.
    void withStatistics(MainWindow &window, const std::function<void(QDialog &)> &inside)
    {
        bool ran = false;
        // F6 opens a modal dialog and returns only once it is closed, so the checks are queued to
        // run inside its event loop.
        QTimer::singleShot(0, [&] {
            auto *statistics = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(statistics, nullptr);
            inside(*statistics);
            ran = true;
            statistics->reject();
        });
        QTest::keyClick(&window, Qt::Key_F6);
        // ran shows that the queued checks reached the end and the dialog was opened.
        EXPECT_TRUE(ran);
    }
};

TEST_F(StatisticsWindowTest, ShowsFiguresAndBothRacesOnEachChart)
{
    addResult("100", "1,000", "27.11.2011 15:16:21");
    addResult("200", "3,000", "28.11.2011 9:05:03");
    auto window = startMainWindow();
    withStatistics(*window, [&](QDialog &statistics) {
        EXPECT_EQ(statistics.objectName(), "Form9");
        EXPECT_EQ(statistics.windowTitle(), "Статистика");
        EXPECT_EQ(child<QComboBox>(&statistics, "ComboBox1")->currentText(), "Обычный");
        // The second mode box shows each mode with its number of stored results.
        EXPECT_EQ(child<QComboBox>(&statistics, "ComboBox2")->currentText(), "Обычный (2)");
        EXPECT_EQ(child<QLabel>(&statistics, "Label6")->text(), "130 зн/мин ");
        EXPECT_EQ(child<QLabel>(&statistics, "Label7")->text(), "2 текста");
        EXPECT_EQ(child<QLabel>(&statistics, "Label10")->text(), "1,60%");
        EXPECT_EQ(child<QLabel>(&statistics, "Label11")->text(), "2 текста");
        for (const char *name : {"cht1", "Chart1"}) {
            auto *chart = child<RaceChart>(&statistics, name);
            // Each chart draws one point per race, both for the race line and for the average
            // line.
            EXPECT_EQ(chart->raceLine().points.size(), 2) << name;
            EXPECT_EQ(chart->averageLine().points.size(), 2) << name;
            EXPECT_EQ(chart->raceLine().colour, QColor(90, 90, 90));
            EXPECT_EQ(chart->averageLine().colour, QColor(224, 118, 14));
        }
        EXPECT_EQ(child<RaceChart>(&statistics, "cht1")->raceLine().name, "lnsrsSeries1");
        EXPECT_EQ(child<RaceChart>(&statistics, "Chart1")->averageLine().name, "LineSeries2");
        EXPECT_DOUBLE_EQ(child<RaceChart>(&statistics, "Chart1")->averageLine().points.at(1).y(), 1.6);
        EXPECT_DOUBLE_EQ(child<RaceChart>(&statistics, "cht1")->topValue(), 300)
            << "200 and a tenth more, up to a whole step";
        EXPECT_EQ(child(&statistics, "cht1")->toolTip(), "Сдвигается правой кнопкой мыши");
    });
}

// Returns the first label whose text matches; if none does, the test fails and the result is null.
QLabel *captionOf(QDialog &statistics, const QString &text)
{
    for (QLabel *label : statistics.findChildren<QLabel *>())
        if (label->text() == text)
            return label;
    ADD_FAILURE() << text.toStdString();
    return nullptr;
}

// Scans every pixel of the image, returning true at the first exact match.
bool hasColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

TEST_F(StatisticsWindowTest, OneRaceShowsAsAPointAndTheHeaderStaysPut)
{
    addResult("356", "0,562", "27.11.2011 15:16:21");
    auto window = startMainWindow();
    withStatistics(*window, [&](QDialog &statistics) {
        // The smallest allowed size gives the header the least room.
        statistics.resize(statistics.minimumSize());
        for (const char *marks : {"chk8", "CheckBox1"})
            child<QCheckBox>(&statistics, marks)->setChecked(true);
        const QImage mistakes = child(&statistics, "Chart1")->grab().toImage();
        // With one race the average is still drawn, so its orange appears in the image.
        EXPECT_TRUE(hasColour(mistakes, QColor(224, 118, 14))) << "the one race's average is drawn";
        saveScreenshot(statistics, "statistics_one_race");

        const QStringList captions{"Суммарный пробег:", "Пробег:", "Рекорд:", "Средняя скорость:", "Ошибки:"};
        QList<QRect> places;
        for (const QString &caption : captions)
            places << captionOf(statistics, caption)->geometry();
        const QRect modeBox = child(&statistics, "ComboBox2")->geometry();
        // The first caption does not overlap the mode box.
        EXPECT_FALSE(places.front().intersects(modeBox));
        auto *modes = child<QComboBox>(&statistics, "ComboBox2");
        modes->setCurrentIndex(modes->findText("Безошибочный (0)"));
        // setCurrentIndex alone does not emit activated, which Qt emits only for user choices, so
        // it is emitted by hand.
        emit modes->activated(modes->currentIndex());
        QApplication::processEvents();
        for (int i = 0; i < captions.size(); ++i)
            EXPECT_EQ(captionOf(statistics, captions[i])->geometry(), places[i]) << captions[i].toStdString();
        saveScreenshot(statistics, "statistics_no_races");
    });
}

TEST_F(StatisticsWindowTest, ExportWritesTheChosenFile)
{
    addResult("356", "0,412", "27.11.2011 15:16:21");
    const QString path = dir.filePath("export.csv");
    // The fake save dialog answers with this path.
    fake.prompts.saveFileAnswers.push_back(path);
    auto window = startMainWindow();
    withStatistics(*window, [&](QDialog &statistics) { child<QPushButton>(&statistics, "SpeedButton1")->click(); });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The exported file ends with one semicolon-separated row with CRLF line ends, the result's
    // fields in stored form.
    EXPECT_TRUE(file.readAll().endsWith("\r\n1;27.11.2011 15:16:21;60;356;1;0,412\r\n"));
    // After exporting, one message gives the path of the saved file.
    EXPECT_EQ(fake.prompts.messages, QStringList{"Статистика сохранена и находится по адресу:\r\n" + path});
}

TEST_F(StatisticsWindowTest, DeletingUpdatesListsAndSummary)
{
    addResult("300", "1,000", "27.11.2011 15:16:21");
    addResult("200", "1,000", "28.11.2011 10:00:00");
    AddPoints(*db, 10000);
    auto window = startMainWindow();
    withStatistics(*window, [&](QDialog &statistics) {
        // The date entered in Edit1 picks the result to delete.
        child<QLineEdit>(&statistics, "Edit1")->setText("27.11.2011 15:16:21");
        child<QPushButton>(&statistics, "SpeedButton2")->click();
        // After deletion the mode count falls to 1, the remaining race's 200 is shown, and the
        // date field is emptied.
        EXPECT_EQ(child<QComboBox>(&statistics, "ComboBox2")->currentText(), "Обычный (1)");
        EXPECT_EQ(child<QLabel>(&statistics, "Label8")->text(), "200 зн/мин ");
        EXPECT_TRUE(child<QLineEdit>(&statistics, "Edit1")->text().isEmpty());
    });
    // Deleting a result takes the 10 000 points back down to 0.
    EXPECT_EQ(CurrentPoints(*db), 0);
    // The main window's race count follows the deletion.
    EXPECT_EQ(child<QLabel>(window.get(), "Label21")->text(), "1 текст");
}

TEST_F(StatisticsWindowTest, TwentyThousandRacesOpenOnTheLatestAndScrollBack)
{
    fakes::addResults(*db, "Обычный", 20000);
    auto window = startMainWindow();
    withStatistics(*window, [&](QDialog &statistics) {
        auto *speeds = statistics.findChild<RaceChart *>("cht1");
        // All 20 000 races are loaded, but the view opens on the last kVisibleRaces + 1 of them.
        EXPECT_EQ(speeds->raceLine().points.size(), 20000);
        EXPECT_DOUBLE_EQ(speeds->lastShown(), 19999);
        EXPECT_DOUBLE_EQ(speeds->firstShown(), 19999 - RaceChart::kVisibleRaces);
        EXPECT_LE(speeds->labelledRaces().size(), 12) << "only the visible dates are labelled";
        speeds->scrollRaces(-1000);
        // Scrolling back 1000 races moves the last shown race from 19 999 to 18 999.
        EXPECT_DOUBLE_EQ(speeds->lastShown(), 18999);
        speeds->scrollRaces(-100000);
        // A scroll past the start stops with the first race shown.
        EXPECT_DOUBLE_EQ(speeds->firstShown(), 0);
        statistics.resize(900, 700);
        saveScreenshot(statistics, "statistics");
    });
}

} // namespace
