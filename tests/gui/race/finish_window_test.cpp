/*
 * Runs whole races through the race window fixture and checks what a finish does. The row is
 * committed before the panel shows it, and the first finish lays out as later ones do. A failing
 * store is reported without stopping the program, and the mistyped word reaches the error list.
 * Error work and cancelling act on the stored rows, and long texts fit or scroll in the smallest
 * window. Races are typed with fixed per-key delays, so speed, time and error figures come out
 * exact.
 */
#include "app/BottomBar.h"
#include "app/TopBar.h"
#include "progress/Points.h"
#include "progress/ResultPanel.h"
#include "race/RaceResults.h"
#include "stats/ErrorList.h"
#include "storage/Database.h"
#include "storage/ModeName.h"

#include "RaceFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QWheelEvent>

using namespace tesmi;

namespace {

class FinishWindowTest : public fakes::RaceWindowFixture {
protected:
    // The placeholder text with one wrong key in "означающий": 65 characters,
    // the first at once, the other 64 in 12 800 ms, 305 зн/мин.
    void raceWithOneMistake()
    {
        startRace();
        // The first key takes no time; the other keys follow 200 ms apart.
        typeText(fakes::kPlaceholderText.left(1), 0);
        typeText(fakes::kPlaceholderText.mid(1, 28), 200);
        // X then Backspace inside the word counts as one mistake, even though it is corrected.
        QTest::keyClick(find("label1"), Qt::Key_X);
        QTest::keyClick(find("label1"), Qt::Key_Backspace);
        typeText(fakes::kPlaceholderText.mid(29), 200);
        // The race ends on the last character, so it must no longer be running.
        ASSERT_FALSE(engine->state().RaceRunning);
    }

    QString text(const char *name) { return find<QLabel>(name)->text(); }
};

TEST_F(FinishWindowTest, FinishedRaceIsStoredBeforeThePanelShowsIt)
{
    start();
    raceWithOneMistake();
    ASSERT_TRUE(find("Panel2")->isVisible());
    // Worked: 65 characters over 12.8 s is 65 / 12.8 × 60 ≈ 304.7, shown as 305. 1 error in 65 is
    // 1.538%, stored as 1,538 and shown as 1,54. 12.8 s shows as 00:12 and is stored as 12.
    EXPECT_EQ(text("Label5"), "305");
    EXPECT_EQ(text("Label3"), "00:12");
    EXPECT_EQ(text("Label7"), "1");
    EXPECT_EQ(text("Label8"), "1,54");
    // A second connection sees the committed row, as a restart after a crash would.
    auto other = Database::OpenDatabase(paths->databaseFile());
    const QueryResult rows = other->Query("SELECT time, speed, errorr, error FROM " + ResultsTableName(kRegularMode));
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.rows.front(), (QStringList{"12", "305", "1,538", "1"}));
    // Points equal the 65 characters of this one race.
    EXPECT_EQ(CurrentPoints(*db), 65);
    EXPECT_EQ(text("Label21"), "1 текст");
    EXPECT_TRUE(find("SpeedButton6")->isVisible()) << "a race with mistakes offers error work";
    saveScreenshot(*window, "race_result");
}

// The transcript and the result panel are made when the first race ends. That
// first finish must be laid out and drawn as every later one, in the smallest
// window and a larger one.
TEST_F(FinishWindowTest, FirstFinishLooksAsEveryLaterOne)
{
    // The result figures whose geometry must match between the first finish and the second.
    const QStringList figures{"Label5", "Label6", "Label3", "Label4", "Label7", "Label9", "Label8", "Label28"};
    for (const QSize size : {QSize(1024, 650), QSize(1400, 900)}) {
        SCOPED_TRACE(size.width());
        start();
        window->resize(size);
        // Neither the transcript nor the panel exists before the first race ends.
        ASSERT_EQ(window->findChild<QWidget *>("RichEdit2"), nullptr);
        ASSERT_EQ(window->findChild<QWidget *>("Label5"), nullptr);
        struct Finish {
            QImage typingArea;
            QRect transcript;
            QPoint panel;
            QList<QRect> figures;
        };
        const auto finish = [&] {
            raceWithOneMistake();
            EXPECT_TRUE(find("RichEdit2")->isVisible());
            EXPECT_TRUE(find("Panel2")->isVisible());
            // Grabs Panel4 as pixels and records transcript, panel and figure placement for
            // comparison.
            Finish shown{find("Panel4")->grab().toImage(), find("RichEdit2")->geometry(), find("Panel2")->pos(), {}};
            for (const QString &name : figures)
                shown.figures << find(name)->geometry();
            return shown;
        };
        const Finish first = finish();
        saveScreenshot(*window, QStringLiteral("race_first_finish_%1").arg(size.width()));
        const Finish second = finish();
        EXPECT_EQ(first.typingArea, second.typingArea);
        EXPECT_EQ(first.transcript, second.transcript);
        EXPECT_EQ(first.panel, second.panel);
        EXPECT_EQ(first.figures, second.figures);
        // Checked again after the second finish at each size.
        EXPECT_EQ(find("Label28")->x(), find("Label8")->geometry().right() + 1) << "the phrase is laid out";
    }
}

TEST_F(FinishWindowTest, AFailingStoreIsReportedAndTheProgramGoesOn)
{
    start();
    // A results table a hand edit left without its columns takes no row.
    db->Execute("DROP TABLE " + ResultsTableName(kRegularMode));
    db->Execute("CREATE TABLE " + ResultsTableName(kRegularMode) + " (id INTEGER PRIMARY KEY, note TEXT)");
    raceWithOneMistake();
    // Exactly one message, starting with kResultKeptMessage, and termination is never called.
    ASSERT_EQ(fake.prompts.messages.size(), 1);
    EXPECT_TRUE(fake.prompts.messages.front().startsWith(kResultKeptMessage))
        << fake.prompts.messages.front().toStdString();
    EXPECT_EQ(fake.termination.calls, 0);
    // Ctrl+Right must still start the next race after the failed store.
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(engine->active()) << "the next race can start";
}

TEST_F(FinishWindowTest, MistypedWordIsMergedAndKeptRightAway)
{
    start();
    raceWithOneMistake();
    QApplication::processEvents(); // the merge runs as queued work after the finish
    const ErrorList stored = ErrorList::LoadErrorList(*db);
    ASSERT_EQ(stored.entries().size(), 1);
    // The comma that followed the word in the text stays with it.
    EXPECT_EQ(stored.entries().front().word, "означающий,");
}

TEST_F(FinishWindowTest, ErrorWorkRacesOnTheMistypedWordFiveTimes)
{
    start();
    raceWithOneMistake();
    find<QPushButton>("SpeedButton6")->click();
    EXPECT_TRUE(engine->state().ErrorWorkRun);
    // Five space-separated copies of the one mistyped word.
    EXPECT_EQ(engine->state().RaceText.split(' ').size(), 5);
    EXPECT_FALSE(find("SpeedButton6")->isVisible());
    EXPECT_FALSE(find("Panel2")->isVisible());
}

TEST_F(FinishWindowTest, CancellingTakesTheRowBackForPoints)
{
    start();
    raceWithOneMistake();
    raceWithOneMistake(); // the only result of a mode cannot be cancelled
    // 65 + 65 + 3000 = 3130 points before cancelling; cancelling must leave 130.
    AddPoints(*db, 3000);
    auto *cancel = find<QToolButton>("SpeedButton2");
    ASSERT_TRUE(cancel->isVisible());
    cancel->click();
    EXPECT_TRUE(find("RzPanel5")->isVisible());
    // One row of the two remains.
    EXPECT_EQ(db->Query("SELECT count(*) FROM " + ResultsTableName(kRegularMode)).value(), "1");
    EXPECT_EQ(CurrentPoints(*db), 130);
}

TEST_F(FinishWindowTest, FinishedLongRaceShowsEveryControlInTheSmallestWindow)
{
    // 300 characters at text size 15 would take the typing area down to the bottom bar.
    const QString text =
        QStringLiteral("съешь же ещё этих мягких французских булок да выпей чаю ").repeated(6).left(300);
    // The mode's table name is encoded, then quoted as an identifier, before its text is replaced.
    db->Execute("UPDATE " + QuoteIdentifier(EncodeModeName(kRegularMode)) + " SET text = ?", {text});
    SetModeSettings(*db, kRegularMode, {{"textsize", "15"}});
    start();
    ASSERT_EQ(window->size(), QSize(1024, 650));
    startRace();
    typeText(text, 100);
    ASSERT_FALSE(engine->state().RaceRunning);

    // The band between the top bar and the bottom bar; every shown control must lie inside it.
    const QRect between(0, TopBar::kHeight, 1024, 650 - TopBar::kHeight - BottomBar::kHeight);
    EXPECT_FALSE(find<QScrollBar>("VertScrollBar")->isVisible()) << "the text box gave up height instead";
    for (const char *name : {"Panel2", "SpeedButton2", "SpeedButton6", "Label26", "Label27", "Label12", "RichEdit2",
                             "Panel3", "vvod_edit"}) {
        QWidget *control = find(name);
        // A hidden control has no place on screen to check.
        if (!control->isVisible())
            continue;
        const QRect shown(control->mapTo(window.get(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(between.contains(shown)) << name;
    }
    EXPECT_TRUE(find("Panel2")->isVisible());
    // The text box gave up whole lines: none shows cut at its top or bottom, not even by a pixel.
    auto *transcript = find<QTextEdit>("RichEdit2");
    const int scrolled = transcript->verticalScrollBar()->value();
    const int shownHeight = transcript->viewport()->height();
    int shownLines = 0;
    // Each line's rect is moved from document to viewport coordinates by the block's position less
    // the scroll offset. It must then lie wholly inside or wholly outside the viewport.
    for (QTextBlock block = transcript->document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QRectF line = layout->lineAt(i).rect().translated(layout->position() - QPointF(0, scrolled));
            const bool outside = line.bottom() <= 0 || line.top() >= shownHeight;
            const bool inside = line.top() >= 0 && line.bottom() <= shownHeight;
            EXPECT_TRUE(outside || inside) << "line " << i << " at " << line.top() << ".." << line.bottom();
            shownLines += inside;
        }
    }
    // At least two whole lines stay visible.
    EXPECT_GE(shownLines, 2);
    EXPECT_EQ(scrolled, transcript->verticalScrollBar()->maximum()) << "the transcript ends with its last line";
    saveScreenshot(*window, "race_result_1024x650");
}

TEST_F(FinishWindowTest, RaceTallerThanTheSmallestWindowScrollsWithTheWheel)
{
    // Ten lines of the largest letters with the largest input line reach past the bottom bar.
    const QString text =
        QStringLiteral("съешь же ещё этих мягких французских булок да выпей чаю ").repeated(6).left(300);
    db->Execute("UPDATE " + QuoteIdentifier(EncodeModeName(kRegularMode)) + " SET text = ?", {text});
    // Size 35 for both the text and the input line.
    SetModeSettings(*db, kRegularMode, {{"textsize", "35"}, {"polesize", "35"}});
    start();
    ASSERT_EQ(window->size(), QSize(1024, 650));
    startRace();
    // Only 10 characters are typed, so the race is still running with the whole text on screen.
    typeText(text.left(10), 100);
    ASSERT_TRUE(engine->state().RaceRunning);

    const QRect between(0, TopBar::kHeight, 1024, 650 - TopBar::kHeight - BottomBar::kHeight);
    auto *scrollBar = find<QScrollBar>("VertScrollBar");
    auto *track = find("Panel4");
    ASSERT_TRUE(scrollBar->isVisible());
    // Panel3 ends left of the bar, so the bar covers none of it.
    EXPECT_LT(find("Panel3")->geometry().right(), scrollBar->x());
    saveScreenshot(*window, "race_scrolled");

    // The wheel moves the window 4 pixels a notch, and the bar reaches the whole typing area.
    const QPointF over(300, 300);
    // Two notches of 120 each.
    QWheelEvent turn(over, window->mapToGlobal(over), QPoint(), QPoint(0, -2 * 120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.get(), &turn);
    // 2 notches × 4 pixels = 8.
    EXPECT_EQ(scrollBar->value(), 8);
    scrollBar->setValue(scrollBar->maximum());
    // Scrolled to the end, Panel4's bottom lies within the band, so no part is left under the
    // bottom bar.
    EXPECT_LE(track->geometry().bottom(), between.bottom());
}

} // namespace
