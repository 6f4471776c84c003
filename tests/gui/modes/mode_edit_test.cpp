// Correcting the current mode through the real main window: the windows that
// F5 and "Исправить текст" open, their states, and what they leave behind.
#include "modes/BookWindow.h"
#include "modes/DictionaryEditing.h"
#include "modes/DictionaryWindow.h"
#include "modes/ModeCatalog.h"
#include "modes/ModeEditController.h"

#include "ModeFixture.h"
#include "RaceFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

using namespace tesmi;
using fakes::ModeSpec;

namespace {

// Starts the real main window in a chosen mode and opens its editors with F5, running checks
// inside their modal event loops.
class ModeEditTest : public fakes::RaceWindowFixture {
protected:
    void SetUp() override
    {
        RaceWindowFixture::SetUp();
        // No first run: its repository window, half a second after start-up,
        // would be the modal window these tests look for on a slow machine.
        firstRun = false;
    }

    // Makes the mode current at start-up, as the last mode of an earlier run.
    void startIn(const ModeSpec &mode)
    {
        // The mode is stored and named as "last" before start, so the window comes up with it
        // already current.
        fakes::addMode(*db, mode);
        SetSetting(*db, "last", mode.name);
        start();
    }

    // Presses F5 and runs `inside` with the window it opens; false when none opened.
    bool withEditor(const std::function<void(QDialog &)> &inside)
    {
        // Back from a closed window, as a window manager makes it.
        QApplication::setActiveWindow(window.get());
        return withModal([&] { QTest::keyClick(window.get(), Qt::Key_F5); }, inside);
    }

    // Runs `trigger` and `inside` with the modal window it opens, then closes it.
    static bool withModal(const std::function<void()> &trigger, const std::function<void(QDialog &)> &inside)
    {
        // Set inside the timer callback. It stays false when the trigger returns without any modal
        // dialog having appeared.
        bool opened = false;
        // Looked for as soon as the window's own event loop runs.
        QTimer poll;
        poll.setInterval(0);
        // The modal dialog runs its own event loop inside `trigger`, so checks placed after
        // `trigger` would run too late. This zero-interval timer fires inside that loop, finds the
        // active modal QDialog and runs `inside` there.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopping first keeps `inside` from running again while its own clicks process
            // events.
            poll.stop();
            opened = true;
            inside(*dialog);
            // `inside` may already have closed the dialog by saving or pressing Escape. Otherwise
            // it is rejected, so that `trigger` can return.
            if (dialog->isVisible())
                dialog->reject();
        });
        poll.start();
        trigger();
        // Stopped again for the case where no dialog ever opened.
        poll.stop();
        return opened;
    }

    QStringList texts(const QString &mode) { return ReadModeTexts(*db, mode); }
    template <typename T = QWidget> static T *in(QDialog &dialog, const char *name)
    {
        return child<T>(&dialog, QString::fromLatin1(name));
    }
    static void click(QDialog &dialog, const char *name) { QTest::mouseClick(in(dialog, name), Qt::LeftButton); }
    static void setBox(QDialog &dialog, const QString &text)
    {
        in<QPlainTextEdit>(dialog, "RichEdit1")->setPlainText(text);
    }
    static QString label(QDialog &dialog, const char *name) { return in<QLabel>(dialog, name)->text(); }
    // Uses isHidden rather than isVisible, so it reports the widget's own hidden flag whether or
    // not its parent is on screen.
    static bool shown(QDialog &dialog, const char *name) { return !in(dialog, name)->isHidden(); }
    static void screenshot(QDialog &dialog, const QString &name)
    {
        // Lets pending layout and paint events settle before the grab.
        QApplication::processEvents();
        saveScreenshot(dialog, name);
    }
};

// ---- which window opens ----

struct OpensCase {
    const char *form;
    ModeSpec mode;
    QString caption;
};

// Lets gtest name each case in its output by the expected form's object name.
void PrintTo(const OpensCase &c, std::ostream *out)
{
    *out << c.form;
}

class EditorOpensTest : public ModeEditTest, public ::testing::WithParamInterface<OpensCase> {};

TEST_P(EditorOpensTest, F5OpensTheWindowOfTheModesKind)
{
    const OpensCase &c = GetParam();
    startIn(c.mode);
    QString form;
    QString caption;
    EXPECT_TRUE(withEditor([&](QDialog &dialog) {
        form = dialog.objectName();
        caption = dialog.windowTitle();
        screenshot(dialog, QStringLiteral("edit_%1").arg(form));
    }));
    EXPECT_EQ(form, c.form);
    EXPECT_EQ(caption, c.caption);
    EXPECT_TRUE(fake.prompts.messages.isEmpty()) << fake.prompts.messages.join("|").toStdString();
}

// Both book kinds open Form7. Only the marathon's caption differs from the mode's name.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EditorOpensTest,
    ::testing::Values(
        OpensCase{"Form5", {"Мои тексты", "text", "text", {"Первый текст.", "Второй текст."}}, "Мои тексты"},
        OpensCase{"Form8", {"Мои фразы", "slova", "text", {"раз", "два", "три"}, {{"dlina", "250"}}}, "Мои фразы"},
        OpensCase{"Form7", {"Моя книга", "book", "text", {"Глава первая.", "Глава вторая."}}, "Моя книга"},
        OpensCase{"Form7", {"Заучу", "book", "zubr", {"Мама мыла раму."}}, "Заучу"},
        OpensCase{"Form6", {"Цифры", "digits", "text", {""}, {{"dlina", "300"}}}, "Цифры"},
        OpensCase{"Form10",
                  {"Мой марафон", "marathon", "book", {"текст"}, {{"duration", "3"}}},
                  "Продолжительность заезда"}));

TEST_F(ModeEditTest, BuiltInModesAreRefusedAndCoursesExplained)
{
    fakes::addMode(*db, {"ХРУСТяшки", "trainer", "text", {"упражнение"}});
    start();
    // At start-up the regular mode is current, and F5 only answers with a message naming it.
    EXPECT_FALSE(withEditor([](QDialog &) {}));
    EXPECT_EQ(fake.prompts.messages, QStringList{"Данная функция недоступна для режима \"Обычный\""});
    fakes::addResults(*db, "Обычный", 10);
    // The trainer mode is refused too, with kCrunchNote instead of a window.
    window->switchMode("ХРУСТяшки");
    EXPECT_FALSE(withEditor([](QDialog &) {}));
    EXPECT_EQ(fake.prompts.messages.last(), kCrunchNote);
}

TEST_F(ModeEditTest, NothingOpensDuringARace)
{
    startIn({"Мои тексты", "text", "text", {"Первый текст."}});
    startRace();
    EXPECT_FALSE(withEditor([](QDialog &) {}));
    // SpeedButton7 is the fix-text button. During a race, clicking it opens nothing and the race
    // keeps running.
    QTest::mouseClick(find("SpeedButton7"), Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(engine->state().RaceRunning) << "the race goes on";
}

// ---- the last race's text ----

TEST_F(ModeEditTest, CorrectedRaceTextIsTheNextRacesText)
{
    startIn({"Мои тексты", "text", "text", {"Очепятка тут."}});
    startRace();
    typeText("Очепятка тут.", 150);
    ASSERT_FALSE(engine->state().RaceRunning);
    auto *fix = find<QPushButton>("SpeedButton7");
    ASSERT_TRUE(fix->isVisible());
    saveScreenshot(*window, "race_fix_text_button");

    EXPECT_TRUE(withModal([&] { QTest::mouseClick(fix, Qt::LeftButton); },
                          [&](QDialog &dialog) {
                              EXPECT_EQ(dialog.objectName(), "Form4");
                              EXPECT_EQ(dialog.windowTitle(), "Правка текста");
                              EXPECT_EQ(in<QPlainTextEdit>(dialog, "RichEdit1")->toPlainText(), "Очепятка тут.");
                              EXPECT_TRUE(shown(dialog, "SpeedButton3"));
                              screenshot(dialog, "edit_Form4");
                              setBox(dialog, "Опечатка тут.");
                              // SpeedButton1 stores the corrected text and closes the window,
                              // while the race result stays.
                              click(dialog, "SpeedButton1");
                              EXPECT_FALSE(dialog.isVisible());
                          }));
    EXPECT_EQ(texts("Мои тексты"), QStringList{"Опечатка тут."});
    EXPECT_EQ(CountResults(*db, "Мои тексты"), 1) << "the result of the race stays";
    // The mode has a single text, so the race that Ctrl+Right brings must use the corrected one.
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(engine->state().RaceText, "Опечатка тут.");
}

TEST_F(ModeEditTest, MarathonOfTextsOffersNoDeletion)
{
    startIn({"Мой марафон", "marathon", "text", {QString(300, u'а') + ". Дальше."}});
    startRace();
    QTest::keyClick(find("label1"), Qt::Key_Escape);
    // Escape hides the button; the editor takes the last text all the same.
    EXPECT_TRUE(withModal([&] { window->findChild<ModeEditController *>()->EditCurrentText(); },
                          [&](QDialog &dialog) { EXPECT_FALSE(shown(dialog, "SpeedButton3")); }));
}

// ---- a book, fragment by fragment ----

class BookWindowTest : public fakes::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        fakes::addMode(*db, {"Книга", "book", "text", {"Один.", "Два.", "Три."}});
        // The last argument is false here. MemorisationSetSpeaksOfTexts passes true and gets the
        // wording about texts and dictionaries.
        window = std::make_unique<BookWindow>(*db, fake.prompts, "Книга", false);
        window->showBook(ReadModeTexts(*db, "Книга"));
        window->show();
    }
    QWidget *w(const char *name) { return child(window.get(), QString::fromLatin1(name)); }
    // Browsing means delete and close are shown, save and cancel are hidden, and the text box is
    // disabled.
    bool browsing()
    {
        return w("SpeedButton3")->isVisible() && w("SpeedButton4")->isVisible() && !w("SpeedButton1")->isVisible()
               && !w("SpeedButton2")->isVisible() && !w("RichEdit1")->isEnabled();
    }
    // The number is typed key by key, so the edit's input filter applies as it would for a user.
    void number(const QString &text)
    {
        auto *edit = child<QLineEdit>(window.get(), "Edit1");
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<BookWindow> window;
};

TEST_F(BookWindowTest, BrowsesOpensAFragmentAndSavesItInPlace)
{
    EXPECT_EQ(child<QLabel>(window.get(), "Label2")->text(), "Отрывков: 3");
    // The three fragments have 5, 4 and 4 characters, which makes 13.
    EXPECT_EQ(child<QLabel>(window.get(), "Label4")->text(), "Символов: 13");
    EXPECT_EQ(child<QPushButton>(window.get(), "SpeedButton3")->text(), "Удалить книгу");
    EXPECT_TRUE(browsing());

    // An empty number and 0 both leave the window browsing.
    for (const QString &nothing : {QString(), QStringLiteral("0")}) {
        number(nothing);
        QTest::mouseClick(w("Button1"), Qt::LeftButton);
        EXPECT_TRUE(browsing());
    }
    number("2x");
    EXPECT_EQ(child<QLineEdit>(window.get(), "Edit1")->text(), "2") << "only digits are taken";
    // Return opens fragment 2, just as Button1 does.
    QTest::keyClick(w("Edit1"), Qt::Key_Return);
    EXPECT_FALSE(browsing());
    EXPECT_EQ(child<QPlainTextEdit>(window.get(), "RichEdit1")->toPlainText(), "Два.");
    saveScreenshot(*window, "edit_Form7_fragment");

    QSignalSpy changed(window.get(), &EditorWindow::changed);
    child<QPlainTextEdit>(window.get(), "RichEdit1")->setPlainText("Два!");
    QTest::mouseClick(w("SpeedButton1"), Qt::LeftButton);
    // Saving a fragment emits changed once and goes back to browsing. The other fragments keep
    // their place and text.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(browsing());
    EXPECT_TRUE(window->isVisible()) << "the window stays for the next fragment";
    EXPECT_EQ(ReadModeTexts(*db, "Книга"), (QStringList{"Один.", "Два!", "Три."}));
    EXPECT_TRUE(fake.prompts.messages.isEmpty());
}

TEST_F(BookWindowTest, MissingFragmentSaysSoAndTheWindowStaysUsable)
{
    // 7 is past the three fragments, so the not-found message appears and browsing continues.
    number("7");
    QTest::mouseClick(w("Button1"), Qt::LeftButton);
    EXPECT_EQ(fake.prompts.messages, QStringList{kFragmentNotFoundMessage});
    EXPECT_TRUE(browsing());
    number("3");
    QTest::mouseClick(w("Button1"), Qt::LeftButton);
    EXPECT_EQ(child<QPlainTextEdit>(window.get(), "RichEdit1")->toPlainText(), "Три.");
}

TEST_F(BookWindowTest, CancellingOrClosingReturnsToBrowsing)
{
    number("1");
    QTest::mouseClick(w("Button1"), Qt::LeftButton);
    QTest::mouseClick(w("SpeedButton2"), Qt::LeftButton);
    EXPECT_TRUE(browsing());
    number("1");
    QTest::mouseClick(w("Button1"), Qt::LeftButton);
    // Escape while editing hides the window. Showing it again starts in browsing, and nothing is
    // stored.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    window->show();
    EXPECT_TRUE(browsing()) << "the next opening starts with \"Закрыть\"";
    EXPECT_EQ(ReadModeTexts(*db, "Книга"), (QStringList{"Один.", "Два.", "Три."}));
}

TEST_F(BookWindowTest, DeletingTheBookAsksUnderItsOwnCaption)
{
    // The fake declines the deletion question, so the window and the book both stay.
    fake.prompts.answers = {false};
    QTest::mouseClick(w("SpeedButton3"), Qt::LeftButton);
    EXPECT_EQ(fake.prompts.questions, QStringList{kDeleteBookQuestion});
    EXPECT_EQ(fake.prompts.questionCaptions, QStringList{"Удаление книги"});
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(ModeExists(*db, "Книга"));
}

TEST_F(BookWindowTest, MemorisationSetSpeaksOfTexts)
{
    fakes::addMode(*db, {"Заучу", "book", "zubr", {"Раз.", "Два."}});
    BookWindow set(*db, fake.prompts, "Заучу", true);
    set.showBook(ReadModeTexts(*db, "Заучу"));
    EXPECT_EQ(child<QLabel>(&set, "Label2")->text(), "Текстов: 2");
    EXPECT_EQ(child<QLabel>(&set, "Label1")->text(), "Номер текста:");
    EXPECT_EQ(child<QPushButton>(&set, "SpeedButton3")->text(), "Удалить словарь");
}

// ---- whole dictionaries ----

TEST_F(ModeEditTest, TextsDictionaryIsRewrittenWithTheBarMoving)
{
    QStringList many;
    for (int i = 1; i <= 300; ++i)
        many << QStringLiteral("Текст номер %1.").arg(i);
    startIn({"Мои тексты", "text", "text", many});
    fakes::addResults(*db, "Мои тексты", 2);
    QList<int> barValues;
    EXPECT_TRUE(withEditor([&](QDialog &dialog) {
        EXPECT_EQ(label(dialog, "Label1"), "Текстов: 300");
        EXPECT_EQ(label(dialog, "Label2"), QStringLiteral("Символов: %1").arg(TextsCharacterCount(many)));
        auto *bar = in<QProgressBar>(dialog, "ProgressBar1");
        EXPECT_FALSE(bar->isVisible());
        QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) { barValues << value; });
        // Appends one more text, ending in a blank line, to the box's current contents before
        // saving.
        setBox(dialog, in<QPlainTextEdit>(dialog, "RichEdit1")->toPlainText() + "Ещё один текст.\n\n");
        click(dialog, "BitBtn1");
        EXPECT_FALSE(dialog.isVisible());
    }));
    // The bar reaches 1000 and records more than ten steps during the rewrite.
    EXPECT_TRUE(barValues.contains(1000));
    EXPECT_GT(barValues.size(), 10) << "the bar moves along the save";
    EXPECT_EQ(texts("Мои тексты").size(), 301);
    EXPECT_EQ(texts("Мои тексты").last(), "Ещё один текст.");
    // Rewriting the texts keeps the mode's two results.
    EXPECT_EQ(CountResults(*db, "Мои тексты"), 2);
}

TEST_F(ModeEditTest, FailedSaveIsShownAndTheWindowKeepsTheBox)
{
    startIn({"Мои тексты", "text", "text", {"Первый текст.", "Второй текст."}});
    // The trigger aborts every insert into the mode's table, so the save fails with the SQLite
    // error text "disk full".
    db->Execute("CREATE TRIGGER fail BEFORE INSERT ON " + EncodeModeName("Мои тексты")
                + " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_TRUE(withEditor([&](QDialog &dialog) {
        click(dialog, "BitBtn1");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(in(dialog, "RichEdit1")->isVisible()) << "the box comes back for another try";
        ASSERT_EQ(fake.prompts.messages.size(), 1);
        EXPECT_TRUE(fake.prompts.messages.front().contains("disk full")) << fake.prompts.messages.front().toStdString();
    }));
    // The failed rewrite leaves both original texts as they were.
    EXPECT_EQ(texts("Мои тексты"), (QStringList{"Первый текст.", "Второй текст."}));
}

TEST_F(ModeEditTest, PhrasesWindowRefusesALengthThatIsNotANumber)
{
    startIn({"Мои фразы", "slova", "text", {"раз", "два", "три"}, {{"dlina", "250"}}});
    EXPECT_TRUE(withEditor([&](QDialog &dialog) {
        EXPECT_EQ(label(dialog, "Label1"), "Фраз: 3");
        EXPECT_EQ(in<QLineEdit>(dialog, "Edit2")->text(), "250");
        // The box shows the phrases one per line, with a trailing newline.
        EXPECT_EQ(in<QPlainTextEdit>(dialog, "RichEdit1")->toPlainText(), "раз\nдва\nтри\n");
        // A length that is not a number is refused with the range message and the window stays
        // open.
        in<QLineEdit>(dialog, "Edit2")->setText("сто");
        click(dialog, "BitBtn1");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(fake.prompts.messages, QStringList{kLengthRangeMessage});
        // Up from the unreadable value steps from the nearest end of the range and shows "1".
        QTest::keyClick(in(dialog, "Edit2"), Qt::Key_Up);
        EXPECT_EQ(in<QLineEdit>(dialog, "Edit2")->text(), "1") << "the spinner steps from the nearest end";
        in<QLineEdit>(dialog, "Edit2")->setText("300");
        // Up from 300 gives the stored 350. The test expects the phrases to be stored in the
        // reverse of the box's order.
        QTest::keyClick(in(dialog, "Edit2"), Qt::Key_Up);
        click(dialog, "BitBtn1");
        EXPECT_FALSE(dialog.isVisible());
    }));
    EXPECT_EQ(GetModeSetting(*db, "Мои фразы", "dlina"), "350");
    EXPECT_EQ(texts("Мои фразы"), (QStringList{"три", "два", "раз"}));
}

TEST_F(ModeEditTest, DeletedDictionaryLeavesRegularCurrentAndTheList)
{
    startIn({"Мои тексты", "text", "text", {"Первый текст."}});
    fakes::addResults(*db, "Мои тексты", 3);
    EXPECT_TRUE(withEditor([&](QDialog &dialog) {
        // BitBtn3 asks to delete under the "Удаление словаря" caption. Afterwards the regular mode
        // is current and the mode, its results table and its list entry are gone.
        click(dialog, "BitBtn3");
        EXPECT_FALSE(dialog.isVisible());
    }));
    EXPECT_EQ(fake.prompts.questions, QStringList{kDeleteTextsQuestion});
    EXPECT_EQ(fake.prompts.questionCaptions, QStringList{"Удаление словаря"});
    EXPECT_EQ(window->modes().CurrentMode(), kRegularMode);
    EXPECT_EQ(find<QLabel>("Label39")->text(), kRegularMode);
    EXPECT_FALSE(ModeExists(*db, "Мои тексты"));
    EXPECT_FALSE(db->TableExists(ResultsTableName("Мои тексты")));
    for (const ModeEntry &entry : FillModeList(*db))
        EXPECT_NE(entry.name, "Мои тексты");
}

// ---- lengths ----

TEST_F(ModeEditTest, GeneratedLengthBelowTenIsRefusedAndEscapeStoresNothing)
{
    startIn({"Цифры", "digits", "text", {""}, {{"dlina", "300"}}});
    EXPECT_TRUE(withEditor([&](QDialog &dialog) {
        EXPECT_EQ(in<QLineEdit>(dialog, "Edit2")->text(), "300");
        in<QLineEdit>(dialog, "Edit2")->clear();
        // The letter is dropped, leaving 9, which is below ten and refused as too short.
        QTest::keyClicks(in(dialog, "Edit2"), "9a");
        click(dialog, "BitBtn1");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(fake.prompts.messages, QStringList{kTextTooShortMessage});
        // Typing 0 makes 90, but Escape throws it away, so 300 stays stored.
        QTest::keyClicks(in(dialog, "Edit2"), "0");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
    EXPECT_EQ(GetModeSetting(*db, "Цифры", "dlina"), "300");
    EXPECT_TRUE(withEditor([&](QDialog &dialog) {
        // 10 is accepted and stored.
        in<QLineEdit>(dialog, "Edit2")->setText("10");
        click(dialog, "BitBtn1");
    }));
    EXPECT_EQ(GetModeSetting(*db, "Цифры", "dlina"), "10");
}

TEST_F(ModeEditTest, MarathonLengthShowsTheStoredOneAndKeepsTheChoice)
{
    startIn({"Мой марафон", "marathon", "book", {"текст"}, {{"duration", "0"}}});
    // The stored duration 3 shows as RadioButton4 with 20 minutes, and choosing RadioButton6
    // stores 5 with 30 minutes.
    SetModeSettings(*db, "Мой марафон", {{"duration", "3"}});
    EXPECT_TRUE(withEditor([&](QDialog &dialog) {
        EXPECT_TRUE(in<QRadioButton>(dialog, "RadioButton4")->isChecked()) << "20 минут";
        EXPECT_EQ(window->modes().MarathonMinutes(), 20);
        in<QRadioButton>(dialog, "RadioButton6")->click();
        click(dialog, "BitBtn1");
    }));
    EXPECT_EQ(GetModeSetting(*db, "Мой марафон", "duration"), "5");
    EXPECT_EQ(window->modes().MarathonMinutes(), 30);
    EXPECT_TRUE(withEditor([&](QDialog &dialog) {
        // A choice followed by Escape changes nothing, so 5 stays stored.
        in<QRadioButton>(dialog, "RadioButton1")->click();
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
    EXPECT_EQ(GetModeSetting(*db, "Мой марафон", "duration"), "5");
}

} // namespace
