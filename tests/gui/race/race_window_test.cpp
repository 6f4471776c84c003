/*
 * Drives the race window end to end through the shared race fixture: start() opens the window,
 * startRace() begins a text, and typeText, key clicks or direct engine calls such as CountdownTick
 * and HandleCharKey stand in for the player and the clock. Each test then checks the engine state
 * alongside what the widgets show: the highlight styles, the view and cover geometry, the
 * transcript, the timers, the Caps Lock warning and the copy menu. Texts are picked through
 * fake.random.scripted, which must be set before the race starts. Screenshots are saved at notable
 * moments.
 */
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "app/Style.h"
#include "race/InputLine.h"
#include "race/RaceController.h"
#include "race/RaceTextView.h"
#include "race/TypingArea.h"
#include "storage/ModeName.h"
#include "storage/Schema.h"
#include "storage/Settings.h"

#include "RaceFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

using namespace tesmi;

namespace {

using RaceWindowTest = fakes::RaceWindowFixture;
using fakes::kPlaceholderText;

TEST_F(RaceWindowTest, TypingTheWholeTextShowsTranscriptAndSpeed)
{
    start();
    // Before any race the cover picture is shown in place of the text.
    EXPECT_TRUE(find("Image7")->isVisible());
    saveScreenshot(*window, "race_waiting");
    startRace();
    saveScreenshot(*find("Panel4"), "race_started");

    // 65 characters, the first at once, the other 64 in 12 800 ms: 304,6875 → 305.
    typeText(kPlaceholderText.left(1), 0);
    // The mistyped x and its Backspace are sent with keyClick rather than typeText, so the 28 and
    // 36 characters at 200 ms give all 64 gaps behind the 12 800 ms of the comment above.
    typeText(kPlaceholderText.mid(1, 28), 200);
    QTest::keyClick(find("label1"), Qt::Key_X);
    // The input line holds the word being typed, wrong character included; the first 29 characters
    // end with the word shown here.
    EXPECT_EQ(find<InputLine>("vvod_edit")->text(), "означающийx");
    saveScreenshot(*find("Panel4"), "race_error");
    QTest::keyClick(find("label1"), Qt::Key_Backspace);
    typeText(kPlaceholderText.mid(29), 200);

    EXPECT_FALSE(engine->state().RaceRunning);
    EXPECT_EQ(find<QLabel>("Label12")->text(), "305");
    EXPECT_TRUE(find("Label12")->isVisible());
    EXPECT_EQ(find<QLabel>("Label27")->text(), "1");
    // When the race ends, the input line shows the game-over message instead of typed text.
    EXPECT_EQ(find<InputLine>("vvod_edit")->text(), "Игра окончена");
    auto *transcript = find<QTextEdit>("RichEdit2");
    EXPECT_TRUE(transcript->isVisible());
    EXPECT_FALSE(find("RichEdit1")->isVisible());
    // The transcript keeps the mistake: the x is inserted after character 29, before the rest of
    // the text that was typed correctly.
    EXPECT_EQ(transcript->toPlainText(), kPlaceholderText.left(29) + "x" + kPlaceholderText.mid(29));
    saveScreenshot(*window, "race_finished");
}

TEST_F(RaceWindowTest, HighlightFollowsTheTypingCharacterByCharacter)
{
    start();
    startRace();
    auto *text = find<RaceTextView>("RichEdit1");
    // At the start the first character carries the highlight that marks the next key to type.
    EXPECT_EQ(text->styleAt(0), TextStyle::Highlight);
    typeText(QStringLiteral("Это"), 100);
    // After three correct keys, characters 0 to 2 go back to plain and the highlight moves to
    // index 3.
    EXPECT_EQ(text->styleAt(2), TextStyle::Plain);
    EXPECT_EQ(text->styleAt(3), TextStyle::Highlight);
    typeText(QStringLiteral("ж"), 100);
    // A wrong key leaves the position in place and turns its highlight into the error style.
    EXPECT_EQ(text->styleAt(3), TextStyle::ErrorHighlight);
    QTest::keyClick(find("label1"), Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(text->styleAt(0), TextStyle::Highlight);
    // Ctrl+Backspace erases the whole word, so the highlight returns to index 0; TextPos counts
    // from 1, so index 0 is TextPos 1.
    EXPECT_EQ(engine->state().TextPos, 1);
}

TEST_F(RaceWindowTest, TextShowsAtTwoSecondsTwoLinesHighUnderTheCover)
{
    start();
    auto *cover = find("Image7");
    auto *text = find<RaceTextView>("RichEdit1");
    // Ctrl+Right begins a countdown, not the race itself, so the cover and the first signal stay
    // up with 3 seconds left.
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(cover->isVisible());
    EXPECT_TRUE(find("semafor1")->isVisible());
    EXPECT_EQ(find<QLabel>("Label26")->text(), "Старт через 3");
    saveScreenshot(*find("Panel4"), "race_countdown_3");
    // One tick brings the countdown to two seconds: the cover gives way to the text, drawn in
    // silver until the race starts.
    engine->CountdownTick();
    EXPECT_FALSE(cover->isVisible());
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(find("semafor2")->isVisible());
    EXPECT_EQ(text->styleAt(0), TextStyle::Silver);
    // The cover takes the text view's exact place, so neither moves when one replaces the other.
    EXPECT_EQ(cover->geometry(), text->geometry());
    EXPECT_EQ(text->font().pointSize(), 20);
    // The placeholder sentence takes two lines at this size: the view is two lines high.
    EXPECT_EQ(text->height(), 2 * text->lineHeight() + 2 * RaceTextView::kPadding);
    saveScreenshot(*find("Panel4"), "race_countdown_2");
}

TEST_F(RaceWindowTest, LongerTextsGrowTheViewUpToTenLinesThenScroll)
{
    const QString sentence = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. ");
    const QString table = QuoteIdentifier(EncodeModeName(kRegularMode));
    // The table's row count before the insert is the index of the first added text, counting from
    // 0.
    const int rows = db->Query("SELECT count(*) FROM " + table).value().toInt();
    db->Execute(QStringLiteral("INSERT INTO %1 (text) VALUES (?), (?)").arg(table),
                {sentence.repeated(4).trimmed(), sentence.repeated(20).trimmed()});
    start();
    auto *text = find<RaceTextView>("RichEdit1");
    // Height of a view showing the given number of lines: for example, 3 lines give 3 × lineHeight
    // plus the padding above and below.
    const auto linesHigh = [&](int lines) { return lines * text->lineHeight() + 2 * RaceTextView::kPadding; };

    // The scripted value makes the next random pick the text with this index.
    fake.random.scripted = {rows}; // the first added text
    startRace();
    const int lines = text->lineCount(text->width());
    ASSERT_GT(lines, 2);
    ASSERT_LT(lines, 10);
    // Below the cap the view grows to fit every line, and the cover keeps the same geometry.
    EXPECT_EQ(text->height(), linesHigh(lines));
    EXPECT_EQ(find("Image7")->geometry(), text->geometry());
    saveScreenshot(*window, "race_long_text");

    fake.random.scripted = {rows + 1};
    startRace();
    // The twenty-sentence text is held at ten lines, so the view scrolls instead of growing
    // further.
    EXPECT_EQ(text->height(), linesHigh(10));
    // Typing on past the tenth line keeps the highlight in sight.
    for (int i = 0; i < 700; ++i)
        engine->HandleCharKey(engine->state().RaceText[engine->state().TextPos - 1]);
    EXPECT_EQ(text->styleAt(700), TextStyle::Highlight);
    saveScreenshot(*window, "race_book_text");
}

// Adds one five-sentence text to the regular mode and remembers its index, for tests that need a
// text wrapping to several lines.
class RaceTextLayoutTest : public RaceWindowTest {
protected:
    // A text of several lines, after the two placeholder rows.
    void addLongText()
    {
        const QString table = QuoteIdentifier(EncodeModeName(kRegularMode));
        // The row count before the insert becomes the new text's index for fake.random.scripted.
        longIndex = db->Query("SELECT count(*) FROM " + table).value().toInt();
        db->Execute(
            QStringLiteral("INSERT INTO %1 (text) VALUES (?)").arg(table),
            {QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. ").repeated(5).trimmed()});
    }
    int longIndex = 0;
};

TEST_F(RaceTextLayoutTest, CoverIsAsHighForALongTextAsForAShortOne)
{
    addLongText();
    start();
    // Starts a countdown for the chosen text, measures the cover, then resets with Escape so the
    // next call starts from the waiting state.
    const auto coverHeightOver = [&](int textIndex) {
        fake.random.scripted = {textIndex};
        QTest::keyClick(window.get(), Qt::Key_Right, Qt::ControlModifier);
        EXPECT_TRUE(find("Image7")->isVisible());
        const int height = find("Image7")->height();
        QTest::keyClick(window.get(), Qt::Key_Escape);
        return height;
    };
    const int overShort = coverHeightOver(0);
    const int overLong = coverHeightOver(longIndex);
    // The cover stays two lines high whatever the text length, so it does not reveal how long the
    // hidden text is.
    EXPECT_EQ(overLong, overShort);
    auto *text = find<RaceTextView>("RichEdit1");
    EXPECT_EQ(overShort, 2 * text->lineHeight() + 2 * RaceTextView::kPadding);
}

TEST_F(RaceTextLayoutTest, TranscriptBreaksItsLinesWhereTheTextDid)
{
    addLongText();
    start();
    fake.random.scripted = {longIndex};
    startRace();
    auto *text = find<RaceTextView>("RichEdit1");
    const int lines = text->lineCount(text->width());
    ASSERT_GT(lines, 3);
    // The last wrapped line is read before typing, while the race view still shows the text.
    const QString lastLine = text->lastLine();
    // Typing the engine's own text makes every key correct, which ends the race.
    typeText(engine->state().RaceText, 100);
    ASSERT_FALSE(engine->state().RaceRunning);

    auto *transcript = find<QTextEdit>("RichEdit2");
    ASSERT_TRUE(transcript->isVisible());
    EXPECT_EQ(transcript->document()->defaultFont().pointSize(), text->font().pointSize());
    // With the same font and geometry, the transcript wraps into as many lines as the race view
    // did.
    EXPECT_EQ(transcript->geometry(), text->geometry()) << "no line more, no line less";
    const QTextBlock block = transcript->document()->firstBlock();
    ASSERT_EQ(block.layout()->lineCount(), lines);
    // The transcript is one block; its last wrapped line starts where the view's last line
    // started.
    EXPECT_EQ(block.text().mid(block.layout()->lineAt(lines - 1).textStart()), lastLine);
    saveScreenshot(*find("Panel4"), "race_transcript_lines");
}

TEST_F(RaceWindowTest, RaceKeysReachTheRaceWhateverHoldsTheFocus)
{
    start();
    startRace();
    typeText(QStringLiteral("Эт"), 100);
    // Tab is swallowed, Enter ignored.
    QTest::keyClick(find("label1"), Qt::Key_Tab);
    QTest::keyClick(find("label1"), Qt::Key_Return);
    // After two correct keys TextPos is 3, and neither Tab nor Enter moved it.
    EXPECT_EQ(engine->state().TextPos, 3);
    // The typing label keeps the focus, since Tab does not move it to another control.
    EXPECT_TRUE(find("label1")->hasFocus());
    // Escape resets from anywhere in the window.
    QTest::keyClick(find("StaticText1"), Qt::Key_Escape);
    EXPECT_FALSE(engine->active());
    EXPECT_EQ(find<QLabel>("Label26")->text(), "Ожидание старта...");
    // Alt+R restarts the same text after one tick.
    QTest::keyClick(window.get(), Qt::Key_R, Qt::AltModifier);
    // Alt+R marks a repeat run of the same text and skips the three-second countdown: one tick is
    // enough to start the race.
    EXPECT_TRUE(engine->state().RepeatRun);
    engine->CountdownTick();
    EXPECT_TRUE(engine->state().RaceRunning);
    EXPECT_EQ(engine->state().RaceText, kPlaceholderText);
    // Ctrl+Right reaches the race whichever control the key was meant for.
    QTest::keyClick(find("Label39"), Qt::Key_Right, Qt::ControlModifier);
    // Ctrl+Right sent to an unrelated label stops the running race and starts a countdown for the
    // next text, which also clears the repeat flag.
    EXPECT_FALSE(engine->state().RaceRunning);
    EXPECT_TRUE(engine->active());
    EXPECT_FALSE(engine->state().RepeatRun);
}

TEST_F(RaceWindowTest, WindowTimersRunWithTheRace)
{
    start();
    auto *area = find<TypingArea>("Panel4");
    const auto running = [&](RaceTimer timer) { return area->timer(timer).isActive(); };
    // The countdown, idle and seconds timers tick every second, the limits timer every 900 ms; the
    // seconds timer is precise so elapsed time does not drift.
    EXPECT_EQ(area->timer(RaceTimer::Countdown).interval(), 1000);
    EXPECT_EQ(area->timer(RaceTimer::Limits).interval(), 900);
    EXPECT_EQ(area->timer(RaceTimer::Idle).interval(), 1000);
    EXPECT_EQ(area->timer(RaceTimer::Seconds).interval(), 1000);
    EXPECT_EQ(area->timer(RaceTimer::Seconds).timerType(), Qt::PreciseTimer);

    QTest::keyClick(window.get(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(running(RaceTimer::Countdown));
    // Three ticks run the countdown down from 3, after which the race timers replace the countdown
    // timer.
    for (int tick = 0; tick < 3; ++tick)
        engine->CountdownTick();
    EXPECT_FALSE(running(RaceTimer::Countdown));
    EXPECT_TRUE(running(RaceTimer::Limits));
    EXPECT_TRUE(running(RaceTimer::Idle));
    EXPECT_TRUE(running(RaceTimer::Seconds));
    // Escape stops every timer, not only the ones the race started.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    for (const RaceTimer timer : {RaceTimer::Countdown, RaceTimer::Limits, RaceTimer::Idle, RaceTimer::Seconds})
        EXPECT_FALSE(running(timer));
}

TEST_F(RaceWindowTest, F11TogglesFullScreen)
{
    start();
    QTest::keyClick(window.get(), Qt::Key_F11);
    EXPECT_TRUE(window->isFullScreen());
    QTest::keyClick(window.get(), Qt::Key_F11);
    EXPECT_FALSE(window->isFullScreen());
}

TEST_F(RaceWindowTest, ClickOnTheKeyHintsStartsTheNextText)
{
    start();
    // A click on the key hints acts like Ctrl+Right and starts a countdown.
    QTest::mouseClick(find("StaticText1"), Qt::LeftButton);
    EXPECT_TRUE(engine->active());
    EXPECT_TRUE(find("semafor1")->isVisible());
}

TEST_F(RaceWindowTest, CapsLockWarningShowsOnTheNextKey)
{
    start();
    startRace();
    // The fake desktop reports Caps Lock, which the window checks when the next key arrives.
    fake.desktop.capsLock = true;
    typeText(QStringLiteral("Э"), 100);
    EXPECT_TRUE(find("CapsAlert")->isVisible());
    EXPECT_EQ(find<QLabel>("CapsAlert")->text(), "Внимание! Включен CAPS LOCK!!!");
    // Made at this key, it is placed at once: after the status, clear of the mistake count.
    const QRect alert = find("CapsAlert")->geometry();
    // The alert sits right after the status label on the same row and ends before the mistake
    // count.
    EXPECT_EQ(alert.left(), find("Label26")->geometry().right() + 1);
    EXPECT_EQ(alert.top(), find("Label26")->y());
    EXPECT_LT(alert.right(), find("Label27")->x());
    saveScreenshot(*find("Panel4"), "race_caps");
    fake.desktop.capsLock = false;
    typeText(QStringLiteral("т"), 100);
    // The next key with Caps Lock off hides the alert again.
    EXPECT_FALSE(find("CapsAlert")->isVisible());
}

TEST_F(RaceWindowTest, CopyMenuPutsTranscriptOrTextOnTheClipboard)
{
    start();
    startRace();
    typeText(QStringLiteral("Эту"), 100);
    QTest::keyClick(find("label1"), Qt::Key_Escape);
    // After Escape the same text is restarted; one tick starts the race, as with Alt+R.
    engine->RestartText();
    engine->CountdownTick();
    // In the restarted race the third key, у, is a mistake in place of the о the text expects.
    typeText(QStringLiteral("Эту"), 100);
    engine->StopRace(QStringLiteral("Игра окончена"));
    QStringList actions;
    // The menu is modal, so the check is queued to run inside its event loop: it records the
    // action names, triggers the second action and closes the menu.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), "PopupMenu1");
        for (QAction *action : menu->actions())
            actions << action->text();
        menu->actions().at(1)->trigger();
        menu->close();
    });
    auto *transcript = find<QTextEdit>("RichEdit2");
    // Emitting the signal directly opens the menu at a point inside the transcript, as a right
    // click would, and returns only once the menu has closed.
    emit transcript->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(actions, QStringList({"Копировать", "Копировать без ошибок"}));
    // The second action copies the race text without the typed mistakes.
    EXPECT_EQ(QApplication::clipboard()->text(), kPlaceholderText);
    // Copying leaves the transcript unchanged, still showing the wrong у before the о.
    EXPECT_EQ(transcript->toPlainText(), "Этуо" + kPlaceholderText.mid(3));
}

} // namespace
