/*
 * Checks the per-key statistics window and the practice race built from it. raceWithOneMistake
 * types the placeholder with a single corrected mistake at 150 ms a key, so every figure can be
 * worked out by hand. The controller then fills a KeyboardWindow with confusions, slow pairs, weak
 * keys, charts and a coloured keyboard picture. openedBy catches whichever modal dialog a key or
 * button opens and closes it again. Other tests check F8 and the statistics button, recovery from
 * a damaged key file, and that practice races add to the key figures without being stored as
 * results.
 */
#include "modes/ModeCatalog.h"
#include "stats/KeyboardController.h"
#include "stats/KeyboardWindow.h"
#include "stats/RaceChart.h"
#include "stats/StatisticsWindow.h"
#include "storage/Database.h"
#include "storage/ModeName.h"

#include "RaceFixture.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace tesmi;

namespace {

class KeyboardWindowTest : public fakes::RaceWindowFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, and firstRun is cleared only after it.
        RaceWindowFixture::SetUp();
        // No repository opening half a second after the start in the middle of a test.
        firstRun = false;
    }
    // The placeholder text with "а" typed for the "о" of "означающий", erased.
    void raceWithOneMistake()
    {
        startRace();
        // The first 19 characters end just before the о of that word, where the wrong а goes.
        typeText(fakes::kPlaceholderText.left(19), 150);
        typeText(QStringLiteral("а"), 150);
        QTest::keyClick(find("label1"), Qt::Key_Backspace);
        typeText(fakes::kPlaceholderText.mid(19), 150);
        ASSERT_FALSE(engine->state().RaceRunning);
    }
    KeyboardController &controller() { return *window->findChild<KeyboardController *>(); }
    // Counts the rows in the regular mode's results table; each finished ordinary race adds one
    // row.
    int storedResults() { return db->Query("SELECT count(*) FROM " + ResultsTableName(kRegularMode)).value().toInt(); }
    // Collects the item texts of a named list widget in the shown window, top to bottom.
    QStringList lines(const KeyboardWindow &shown, const char *list)
    {
        QStringList texts;
        const auto *widget = child<QListWidget>(&shown, QString::fromLatin1(list));
        for (int i = 0; i < widget->count(); ++i)
            texts << widget->item(i)->text();
        return texts;
    }
    // What the window shows when it is opened with a key, then closed.
    QString openedBy(const std::function<void()> &open)
    {
        QString shown;
        // The check is queued before open() so it runs inside the dialog's own event loop; it
        // records the active modal widget's name and closes it.
        QTimer::singleShot(0, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                shown = modal->objectName();
                modal->close();
            }
        });
        open();
        // If nothing modal opened, open() returns at once and the queued check runs here, finds no
        // dialog and leaves the name empty.
        QApplication::processEvents(); // the timer, when nothing opened
        // The offscreen platform activates no window when a dialog closes.
        QApplication::setActiveWindow(window.get());
        return shown;
    }
};

TEST_F(KeyboardWindowTest, MistakeOfARaceShowsAsAConfusionOnTheKeyboard)
{
    start();
    raceWithOneMistake();
    // The mistake was corrected, so the race still finishes and is stored once.
    EXPECT_EQ(storedResults(), 1);
    controller().prepare();
    KeyboardWindow &shown = controller().window();
    // The confusion reads "а instead of о, once"; it is the only one.
    EXPECT_EQ(lines(shown, "confusions").front(), "«а» вместо «о» — 1 раз");
    EXPECT_EQ(lines(shown, "confusions").size(), 1);
    // Only these pairs were typed three times, all keys 150 ms apart.
    EXPECT_EQ(lines(shown, "slowPairs"),
              (QStringList{"«ов» — 150 мс (400 зн/мин), 3 раза", "«то» — 150 мс (400 зн/мин), 3 раза"}));
    // Only "о" and "т" were typed the five times that make a key's figures telling.
    EXPECT_EQ(lines(shown, "weakKeys").size(), 2);
    // The о key was typed 9 times with one mistake: 8 of 9 correct gives 88.9%, and 150 ms a key
    // gives 60 000 / 150 = 400 characters a minute.
    EXPECT_EQ(lines(shown, "weakKeys").front(), "«о» — точность 88,9%, 150 мс (400 зн/мин)");
    EXPECT_DOUBLE_EQ(child<RaceChart>(&shown, "keyAccuracyChart")->topValue(), 100) << "no share above the whole";
    EXPECT_DOUBLE_EQ(child<RaceChart>(&shown, "keySpeedChart")->topValue(), 600) << "400 and a tenth, to a whole step";

    shown.resize(1024, 650);
    shown.show();
    QApplication::processEvents();
    const auto *picture = child<KeyboardPicture>(&shown, "keyboardPicture");
    // Middle row index 7 is О and row 1 index 2 is Ц; the asserts fix these places before the
    // colours are compared.
    const QList<KeyCap> &middle = RussianLayout().rows[2];
    const KeyCap &o = middle[7];
    const KeyCap &f = middle[1];
    const KeyCap &ts = RussianLayout().rows[1][2];
    ASSERT_EQ(o.label, "О");
    ASSERT_EQ(ts.label, "Ц");
    // Ф at index 1 of the middle row is untyped, unlike О.
    EXPECT_NE(picture->colourOf(o), picture->colourOf(f)) << "a mistyped key is coloured, an untyped one is not";
    EXPECT_EQ(picture->colourOf(f), picture->colourOf(ts)) << "untyped keys look alike";
    // A point outside the picture has no figures.
    EXPECT_TRUE(picture->figuresAt(QPointF(-1, -1)).isEmpty());
    QString hovered;
    // Scans the picture in 4-pixel steps until a point over the О key gives its tooltip figures.
    for (int y = 0; y < picture->height() && hovered.isEmpty(); y += 4) {
        for (int x = 0; x < picture->width() && hovered.isEmpty(); x += 4) {
            if (picture->figuresAt(QPointF(x, y)).startsWith("«О»"))
                hovered = picture->figuresAt(QPointF(x, y));
        }
    }
    EXPECT_EQ(hovered, "«О»: набрано 9, ошибок 1, точность 88,9%, среднее время 150 мс (400 зн/мин)");
    saveScreenshot(shown, "keyboard_window_small");
    shown.resize(1400, 860);
    QApplication::processEvents();
    saveScreenshot(shown, "keyboard_window");
    shown.hide();
}

TEST_F(KeyboardWindowTest, F8AndTheStatisticsButtonOpenTheWindowOutsideARace)
{
    start();
    EXPECT_EQ(openedBy([&] { QTest::keyClick(window.get(), Qt::Key_F8); }), "KeyboardWindow");
    startRace();
    // The same key does nothing while a race runs; Escape then ends that race.
    EXPECT_EQ(openedBy([&] { QTest::keyClick(window.get(), Qt::Key_F8); }), "") << "not during a race";
    QTest::keyClick(window.get(), Qt::Key_Escape);

    // F6 opens the statistics dialog, Form9, which openedBy closes at once.
    EXPECT_EQ(openedBy([&] { QTest::keyClick(window.get(), Qt::Key_F6); }), "Form9");
    auto *statistics = window->findChild<StatisticsWindow *>();
    ASSERT_NE(statistics, nullptr);
    // The statistics window is filled and shown without being modal, so the button can be clicked
    // directly.
    statistics->prepare(FillModeList(*db), kRegularMode);
    statistics->show();
    QTest::mouseClick(child<QPushButton>(statistics, "keyboardButton"), Qt::LeftButton);
    // The keyboard button hides the statistics first; the keyboard window opens on the next event
    // pass, which openedBy catches.
    EXPECT_FALSE(statistics->isVisible());
    EXPECT_EQ(openedBy([] { QApplication::processEvents(); }), "KeyboardWindow");
}

TEST_F(KeyboardWindowTest, DamagedKeyFileKeepsTheRaceResultsAndSaysSoOnce)
{
    // 4096 bytes of x make a key file that cannot be read.
    QFile junk(paths->dataFile(kKeysFileName));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    start();
    raceWithOneMistake();
    raceWithOneMistake();
    // Both races are stored even though their key figures cannot be kept.
    EXPECT_EQ(storedResults(), 2);
    // The warning about the key file is shown only once over two races, and the program is not
    // terminated.
    ASSERT_EQ(fake.prompts.messages.size(), 1);
    EXPECT_TRUE(fake.prompts.messages.front().startsWith(kKeysNotKeptMessage))
        << fake.prompts.messages.front().toStdString();
    EXPECT_TRUE(fake.prompts.messages.front().contains(kKeysFileName));
    EXPECT_EQ(fake.termination.calls, 0);
}

TEST_F(KeyboardWindowTest, PracticeRaceDrawsOnTheWeakPlacesAndOnlyItsKeysCount)
{
    start();
    raceWithOneMistake();
    controller().prepare();
    // The practice button starts a countdown for a text made from the weak spots; ErrorWorkRun
    // marks it as a practice race.
    QTest::mouseClick(child<QPushButton>(&controller().window(), "practiceWeakSpots"), Qt::LeftButton);
    ASSERT_TRUE(engine->active());
    EXPECT_TRUE(engine->state().ErrorWorkRun);
    const QString practice = engine->state().RaceText;
    EXPECT_GE(practice.size(), 65) << "about as long as the text raced";
    for (const QString &word : practice.split(' '))
        EXPECT_TRUE(fakes::kPlaceholderText.toLower().contains(word)) << word.toStdString();

    // Key figures typed so far, loaded for all keys, read before the practice race.
    const qint64 typedBefore = controller().statistics().LoadKeyFigures({}).days.front().tally.right;
    for (int tick = 0; tick < 3; ++tick)
        engine->CountdownTick();
    // The practice race counts no stored result, but each of its keys adds one correct key to the
    // figures.
    typeText(practice, 150);
    ASSERT_FALSE(engine->state().RaceRunning);
    EXPECT_EQ(storedResults(), 1) << "a practice race is no result";
    EXPECT_EQ(controller().statistics().LoadKeyFigures({}).days.front().tally.right, typedBefore + practice.size());
}

} // namespace
