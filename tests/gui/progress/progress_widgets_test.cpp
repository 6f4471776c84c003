/*
 * Checks the progress widgets: the top bar's figures, level badge, step pictures and medals, the
 * start-up summary of the last mode, the memorisation note, and the result panel filled from a
 * finished race. Tests seed results and settings in the fake database. Then they either start the
 * main window and push a fresh mode summary into its TopBar, or build a ResultPanel alone on a
 * host widget. Step and medal labels are made only when first reached, so a missing child counts
 * as not shown.
 */
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "app/Style.h"
#include "app/TopBar.h"
#include "modes/ModeCatalog.h"
#include "modes/ModeSession.h"
#include "progress/ExerciseCourses.h"
#include "progress/ModeSummary.h"
#include "progress/ResultPanel.h"
#include "race/RaceResults.h"
#include "storage/Settings.h"

#include "GuiFixture.h"
#include "ModeFixture.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace tesmi;

namespace {

class ProgressWidgetsTest : public fakes::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ApplyStyle(*qApp);
    }

    // The top bar showing a mode's summary, laid out again as the window does after a change.
    TopBar *showSummary(MainWindow &window, const QString &mode)
    {
        // RefreshModeSummary recomputes the summary from the database; the one-pixel resize makes
        // the window lay the bar out again as it does after a change.
        auto *topBar = window.findChild<TopBar *>("Panel1");
        topBar->showSummary(RefreshModeSummary(*db, mode, "Профи", context->guard));
        window.resize(window.width() + 1, window.height());
        return topBar;
    }

    // A picture or caption not made yet is not shown either.
    static bool shown(const QWidget *parent, const QString &name)
    {
        const QWidget *part = parent->findChild<QWidget *>(name);
        // isVisibleTo judges against the parent, so a hidden label or a hidden ancestor below the
        // parent makes it false.
        return part && part->isVisibleTo(parent);
    }

    static QString text(const QWidget *parent, const QString &name) { return child<QLabel>(parent, name)->text(); }
};

TEST_F(ProgressWidgetsTest, TopBarShowsFiguresBadgeAndMedal)
{
    fakes::addResults(*db, "Обычный", 1000, "356");
    SetSetting(*db, "level", "30000"); // 15000 points: level 1, step 1
    auto window = startMainWindow();
    TopBar *topBar = showSummary(*window, "Обычный");

    EXPECT_EQ(text(topBar, "Label17"), "356 зн/мин ");
    EXPECT_EQ(text(topBar, "Label19"), "356 зн/мин ");
    EXPECT_EQ(text(topBar, "Label22"), "1,00%");
    EXPECT_EQ(text(topBar, "Label21"), "1000 текстов");
    EXPECT_EQ(text(topBar, "Rangname"), "Профи");
    EXPECT_EQ(text(topBar, "level_l"), "1");
    // Current points over the next level's threshold: 15000 of 36000.
    EXPECT_EQ(child(topBar, "RzPanel8")->toolTip(), "Очки: 15000 / 36000");
    EXPECT_EQ(child(topBar, "level_l")->toolTip(), "Очки: 15000 / 36000");
    // Only step 1's picture is shown; l2..l11 stay hidden or are not made.
    for (int step = 1; step <= 11; ++step)
        EXPECT_EQ(shown(topBar, QStringLiteral("l%1").arg(step)), step == 1) << step;
    // 1000 results show i1000 alone; i300 is not shown beside it.
    for (const char *medal : {"i300", "i1000", "i2000", "i5000", "i10000", "i20000"})
        EXPECT_EQ(shown(topBar, medal), QString(medal) == "i1000") << medal;
    EXPECT_EQ(child(topBar, "i1000")->toolTip(), "Звезда за 1000 текстов пробега");
    const QRect badge = child(topBar, "RzPanel7")->geometry();
    EXPECT_TRUE(topBar->rect().contains(badge));
    // geometry().right() is inclusive, so strict less-than means the two share no pixel column.
    EXPECT_LT(child(topBar, "summary")->geometry().right(), badge.left()) << "the badge stands clear of the figures";
    saveScreenshot(*topBar, "top_bar_level_1_medal");
}

// Step and medal pictures are made when first reached: one reached after the
// start shows its picture in its place, the level number still over it.
TEST_F(ProgressWidgetsTest, LevelAndMedalReachedLaterShowTheirPictures)
{
    auto window = startMainWindow();
    TopBar *topBar = showSummary(*window, "Обычный");
    // None of these pictures exists before its step or medal is reached.
    for (const char *picture : {"l1", "l11", "i300", "i1000"})
        EXPECT_EQ(topBar->findChild<QWidget *>(picture), nullptr) << picture;

    struct Reached {
        const char *levelSetting;
        int moreResults;
        QString step;
        QString medal;
        QString medalHint;
    };
    // The three cases run in order on one window and results pile up: 300, then 300 + 700 = 1000,
    // then still 1000 with the level at its maximum. So the medal moves from i300 to i1000 and
    // stays at i1000 while the step moves from l1 to l11.
    for (const Reached &reached : {Reached{"30000", 300, "l1", "i300", "Медаль за 300 текстов пробега"},
                                   Reached{"30000", 700, "l1", "i1000", "Звезда за 1000 текстов пробега"},
                                   Reached{"7800002", 0, "l11", "i1000", "Звезда за 1000 текстов пробега"}}) {
        SCOPED_TRACE(reached.medal.toStdString() + " " + reached.step.toStdString());
        SetSetting(*db, "level", reached.levelSetting);
        fakes::addResults(*db, "Обычный", reached.moreResults);
        showSummary(*window, "Обычный");
        for (int step = 1; step <= 11; ++step)
            EXPECT_EQ(shown(topBar, QStringLiteral("l%1").arg(step)), QStringLiteral("l%1").arg(step) == reached.step);
        for (const char *medal : {"i300", "i1000", "i2000", "i5000", "i10000", "i20000"})
            EXPECT_EQ(shown(topBar, medal), medal == reached.medal) << medal;
        auto *step = child<QLabel>(topBar, reached.step);
        EXPECT_FALSE(step->pixmap().isNull());
        // Each picture sits at its parent's corner: 48x48 for a step, 10x10 for a medal.
        EXPECT_EQ(step->geometry(), QRect(0, 0, 48, 48));
        // childAt at the badge's centre finds level_l, so the number lies above the newly made
        // step picture.
        EXPECT_EQ(child(topBar, "RzPanel7")->childAt(24, 24), child(topBar, "level_l")) << "the number stays on top";
        auto *medal = child<QLabel>(topBar, reached.medal);
        EXPECT_FALSE(medal->pixmap().isNull());
        EXPECT_EQ(medal->geometry(), QRect(0, 0, 10, 10));
        EXPECT_EQ(medal->toolTip(), reached.medalHint);
    }
}

TEST_F(ProgressWidgetsTest, StartUpShowsSummaryOfLastMode)
{
    fakes::addMode(*db, {"ХРУСТяшки", "trainer", "text", {"фыва"}, {{"book_poz", "0"}}});
    fakes::addResults(*db, "ХРУСТяшки", 300, "420");
    fakes::addResults(*db, "Обычный", 10); // the mileage ХРУСТяшки asks for
    SetSetting(*db, "last", "ХРУСТяшки");
    SetSetting(*db, "rangob", "Профи");
    auto window = startMainWindow();
    EXPECT_EQ(text(window.get(), "Label21"), "300 текстов");
    EXPECT_TRUE(shown(window.get(), "i300"));
    EXPECT_EQ(text(window.get(), "Rangname"), "Гонщик") << "ХРУСТяшки names the rank after the regular one";
    EXPECT_EQ(text(window.get(), "level_l"), "0");
    // The note must be CrunchNote for level 0, the level shown just above.
    EXPECT_EQ(text(window.get(), "Hrust"), *CrunchNote(0));
    EXPECT_TRUE(shown(window.get(), "Hrust"));
    saveScreenshot(*window, "main_window_crunch_summary");
}

TEST_F(ProgressWidgetsTest, MemorisationNoteShowsEveryLineWhole)
{
    fakes::addMode(*db, {"Заучу", "book", "zubr", {"Раз.", "Два."}});
    SetSetting(*db, "last", "Заучу");
    auto window = startMainWindow();
    auto *note = child<QLabel>(window.get(), "Hrust");
    ASSERT_TRUE(shown(window.get(), "Hrust"));
    EXPECT_TRUE(note->text().endsWith("Лимит ошибок: 0"));
    EXPECT_GE(QFontInfo(note->font()).pixelSize(), 13) << "readable beside the settings";
    // One more line than there are newline characters.
    const int lines = int(note->text().count('\n')) + 1;
    const QMargins margins = note->contentsMargins();
    // The content height must hold every line at the font's line spacing, so no line is clipped.
    EXPECT_GE(note->height() - margins.top() - margins.bottom(), lines * QFontMetrics(note->font()).lineSpacing());
    EXPECT_TRUE(QRect(QPoint(0, 0), window->size()).contains(note->geometry()));
    saveScreenshot(*window, "main_window_memorisation_summary");
}

TEST_F(ProgressWidgetsTest, BadgeAtMaximumLevel)
{
    SetSetting(*db, "level", "7800002"); // 3 900 001 points
    auto window = startMainWindow();
    TopBar *topBar = showSummary(*window, "Обычный");
    EXPECT_EQ(text(topBar, "level_l"), "max");
    EXPECT_TRUE(shown(topBar, "l11"));
    EXPECT_EQ(child(topBar, "RzPanel8")->toolTip(), "Достигнут максимальный уровень");
    EXPECT_LT(child<QLabel>(topBar, "level_l")->font().pointSizeF(), 12) << "max is drawn smaller";
    for (const char *medal : {"i300", "i1000", "i2000", "i5000", "i10000", "i20000"})
        EXPECT_FALSE(shown(topBar, medal)) << medal;
    saveScreenshot(*topBar, "top_bar_level_max");
}

TEST_F(ProgressWidgetsTest, FinishedRaceFillsPanelAfterRowIsStored)
{
    fakes::addResults(*db, "Обычный", 4, "250");
    ModeSession session(*db, fake.prompts);
    session.start("Обычный");
    session.SwitchMode("Обычный", true);
    RaceResults results(*db, session, context->guard, fake.prompts);

    // Worked: 300 characters in 51.43 s is 300 / 51.43 × 60 ≈ 350 зн/мин, shown as 00:51 and .4; 3
    // errors in 300 is 1,00%.
    RaceOutcome outcome;
    outcome.TextKind = "text";
    outcome.textLength = 300;
    outcome.ErrorCount = 3;
    outcome.elapsedMs = 51430;
    outcome.sinceStartMs = 51430;
    outcome.finishedAt = fake.clock.now();
    // FinishRace stores the row before returning its report: four seeded rows plus this one make
    // five.
    const FinishReport report = results.FinishRace(outcome);
    EXPECT_EQ(CountResults(*db, "Обычный"), 5);

    QWidget host;
    host.resize(860, 140);
    auto *panel = new ResultPanel(&host);
    panel->move(10, 15);
    host.show();
    // 350 beats the seeded 250, so the report marks a record and rek is shown; with five rows the
    // cancel button is offered.
    panel->showResult(report.panel, report.record, report.cancelVisible);
    QApplication::processEvents(); // lets the layout place the labels
    EXPECT_EQ(text(panel, "Label5"), "350");
    EXPECT_EQ(text(panel, "Label6"), " зн/мин");
    EXPECT_EQ(text(panel, "Label3"), "00:51");
    EXPECT_EQ(text(panel, "Label4"), ".4");
    EXPECT_EQ(text(panel, "Label7"), "3");
    EXPECT_EQ(text(panel, "Label9"), "ошибки (");
    EXPECT_EQ(text(panel, "Label8"), "1,00");
    EXPECT_EQ(text(panel, "Label28"), "%)");
    // Label28 starts one pixel after Label8's inclusive right edge, so "%)" follows the figure
    // with no gap.
    EXPECT_EQ(child(panel, "Label28")->x(), child(panel, "Label8")->geometry().right() + 1);
    EXPECT_TRUE(shown(panel, "rek"));
    EXPECT_TRUE(shown(panel, "SpeedButton2"));
    EXPECT_EQ(child(panel, "SpeedButton2")->toolTip(), "Отменить результат");
    EXPECT_FALSE(shown(panel, "RzPanel5"));
    saveScreenshot(host, "result_panel_record");

    // The click must emit cancelClicked once; the test then calls showCancelled itself to check
    // the cancelled state.
    QSignalSpy cancel(panel, &ResultPanel::cancelClicked);
    QTest::mouseClick(child(panel, "SpeedButton2"), Qt::LeftButton);
    EXPECT_EQ(cancel.count(), 1);
    panel->showCancelled();
    QApplication::processEvents();
    EXPECT_TRUE(shown(panel, "RzPanel5"));
    EXPECT_FALSE(shown(panel, "SpeedButton2"));
    EXPECT_FALSE(shown(panel, "rek")) << "a cancelled result is no record";
    // The cancelled notice gets at least the width it asks for, so its text is not cut.
    EXPECT_GE(child(panel, "RzPanel5")->width(), child(panel, "RzPanel5")->sizeHint().width());
    saveScreenshot(host, "result_panel_cancelled");
}

TEST_F(ProgressWidgetsTest, RecordBannerWavesOnceAfterTimer8)
{
    QWidget host;
    auto *panel = new ResultPanel(&host);
    host.show();
    // The figures come as a plain list here, with record true and no cancel button.
    panel->showResult({"300", "00:20", ".0", "0", "ошибок (", "0,00"}, true, false);
    EXPECT_TRUE(panel->recordTimer().isActive());
    // Calling the tick fires the record timer without waiting; the tick stops the timer and starts
    // the wave.
    panel->recordTimerTick();
    EXPECT_FALSE(panel->recordTimer().isActive());
    const QString banner = kRecordBanner;
    EXPECT_TRUE(panel->wave().running());
    // While the wave runs, the banner's first letter is replaced by в; stepping to the end
    // restores the whole banner.
    EXPECT_EQ(text(panel, "rek"), "в" + banner.mid(1));
    while (panel->wave().running())
        panel->wave().step();
    EXPECT_EQ(text(panel, "rek"), banner);

    // hideForNextRace hides the panel and the banner with it.
    panel->hideForNextRace();
    EXPECT_FALSE(panel->isVisibleTo(&host));
    EXPECT_FALSE(shown(panel, "rek"));
}

} // namespace
