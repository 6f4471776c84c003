/*
 * Tests the add-dictionary window through the real race main window, opened with F4. F4 opens it
 * only when the points level allows and no race is running. Choosing a type changes which labels,
 * panels and defaults show. Name and number keys outside their allowed sets are dropped. A refused
 * save keeps the window, and a successful save creates a mode that becomes current and can be
 * raced. Files load in their own encoding, long books report progress while they go in and while
 * they are stored, and a failed store leaves no tables behind. ErrorDictionaryTest seeds an error
 * list and finishes a race with one mistake, so the window is offered already filled with the
 * frequently mistyped words. The helpers look up widgets under the AddDictionaryWindow child, so
 * they work only after F4 has opened it at least once.
 */
#include "modes/AddDictionaryController.h"
#include "modes/AddDictionaryWindow.h"
#include "modes/DictionaryCreation.h"
#include "modes/DictionaryTextBox.h"
#include "modes/ModeCatalog.h"
#include "progress/Points.h"
#include "stats/ErrorList.h"
#include "storage/ModeName.h"

#include "ModeFixture.h"
#include "RaceFixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringEncoder>
#include <QToolButton>

#include <sqlite3.h>

using namespace tesmi;

namespace {

// Runs a check whenever a widget paints.
class PaintWatch : public QObject {
public:
    // Installs itself as an event filter on the widget, so the check runs for every paint of that
    // widget for as long as this object lives.
    PaintWatch(QWidget *widget, std::function<void()> check) : check_(std::move(check))
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            check_();
        // Returning false lets the paint go ahead, so the check sees the widget exactly as it is
        // being drawn and the drawing itself is not changed.
        return false;
    }

private:
    std::function<void()> check_;
};

class AddDictionaryTest : public fakes::RaceWindowFixture {
protected:
    void SetUp() override
    {
        RaceWindowFixture::SetUp();
        AddPoints(*db, 20000); // level 1
    }

    // F4, as the user presses it.
    AddDictionaryWindow *pressF4()
    {
        QTest::keyClick(window.get(), Qt::Key_F4);
        // Returns null while F4 has never opened the window, which the tests treat as "nothing
        // opened". Once the window exists, it keeps being found even after it is hidden.
        return window->findChild<AddDictionaryWindow *>();
    }
    template <typename T = QWidget> T *part(const QString &name) const
    {
        // Looks a widget up by object name inside the add-dictionary window, so the window must
        // already exist.
        return child<T>(window->findChild<AddDictionaryWindow *>(), name);
    }
    QRadioButton *typeButton(const QString &caption) const
    {
        // Matches the radio button by its visible caption. A caption that no button carries
        // records a test failure naming it and returns null.
        for (auto *button : part<QGroupBox>("RadioGroup1")->findChildren<QRadioButton *>())
            if (button->text() == caption)
                return button;
        ADD_FAILURE() << caption.toStdString();
        return nullptr;
    }
    // Sets the name first, then clicks the type, then puts the text into the dictionary box.
    void fill(const QString &name, const QString &type, const QString &text)
    {
        part<QLineEdit>("Edit1")->setText(name);
        typeButton(type)->click();
        window->findChild<DictionaryTextBox *>()->setText(text);
    }
    // Keys with their text, Cyrillic too.
    static void typeInto(QWidget *target, const QString &text)
    {
        // Each character goes out as a key click. The key code comes from the upper-cased
        // character and the text is the character itself, so the widget's input filtering sees
        // both the key and the Cyrillic or Latin text.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
    void save() { QTest::mouseClick(part<QPushButton>("BitBtn1"), Qt::LeftButton); }
    QString boxText() const { return window->findChild<DictionaryTextBox *>()->text(); }
};

TEST_F(AddDictionaryTest, LevelZeroIsRefusedAndARaceIgnoresTheKey)
{
    start();
    // Spending the 20000 added in SetUp drops the level, so F4 only shows the level message.
    SpendPoints(*db, 20000);
    EXPECT_EQ(pressF4(), nullptr);
    EXPECT_EQ(fake.prompts.messages, QStringList({kAddDictionaryLevelMessage}));

    // With 12001 points back, F4 is still ignored while the race runs and opens the window once
    // Escape has ended it.
    AddPoints(*db, 12001);
    startRace();
    EXPECT_EQ(pressF4(), nullptr) << "nothing opens while a race runs";
    QTest::keyClick(window.get(), Qt::Key_Escape);
    AddDictionaryWindow *form = pressF4();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(AddDictionaryTest, OpensEmptyAndEachTypeShowsItsControls)
{
    start();
    AddDictionaryWindow *form = pressF4();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Добавление словаря");
    EXPECT_TRUE(part<QLineEdit>("Edit1")->text().isEmpty());
    EXPECT_EQ(part<QLabel>("Label4")->text(), "");
    for (const char *hidden : {"RzPanel1", "RzPanel2", "SpeedButton1"})
        EXPECT_FALSE(part(hidden)->isVisible()) << hidden;
    for (auto *button : part<QGroupBox>("RadioGroup1")->findChildren<QRadioButton *>())
        EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(part<QPlainTextEdit>("RichEdit1")->isEnabled());
    saveScreenshot(*form, "add_dictionary_empty");

    // The cases run in this order on purpose. "Тексты" comes right after "Книга" and hides the
    // number panel, so its spin box still shows Книга's 400, as the message at the value check
    // says. RzPanel1 is the number panel and RzPanel2 the duration panel.
    const struct {
        const char *type;
        const char *numberLabel;
        int number;
        const char *unit;
        const char *instructionStart;
        bool number_, duration;
    } cases[] = {
        {"Слова и фразы", "Длина текста не менее", 300, "символов", "Введите фразы", true, false},
        {"Книга", "Длина отрывка не менее", 400, "символов", "Вставьте текст книги", true, false},
        {"Тексты", "Длина текста не менее", 400, "символов", "Вставьте цельные тексты", false, false},
        {"Книгомарафон", "Длина отрывка не менее", 400, "символов", "Вставьте текст книги", false, true},
        {"Заучивание", "Ограничение по скорости: ", 500, "зн/мин", "Вставьте тексты для заучивания", true, false},
    };
    for (const auto &c : cases) {
        typeButton(c.type)->click();
        EXPECT_EQ(part<QLabel>("Label2")->text(), c.numberLabel) << c.type;
        EXPECT_EQ(part<QSpinBox>("Edit2")->value(), c.number) << c.type << " (Тексты keeps the number)";
        EXPECT_EQ(part<QLabel>("Label3")->text(), c.unit) << c.type;
        EXPECT_TRUE(part<QLabel>("Label4")->text().startsWith(c.instructionStart)) << c.type;
        EXPECT_EQ(part("RzPanel1")->isVisible(), c.number_) << c.type;
        EXPECT_TRUE(part("SpeedButton1")->isVisible()) << c.type << ": every kind can come from a file";
        EXPECT_EQ(part("RzPanel2")->isVisible(), c.duration) << c.type;
        EXPECT_TRUE(part<QLineEdit>("Edit1")->isVisible());
        EXPECT_TRUE(part<QPlainTextEdit>("RichEdit1")->isEnabled());
        if (c.duration)
            saveScreenshot(*form, "add_dictionary_marathon");
    }
    EXPECT_EQ(part<QToolButton>("SpeedButton1")->toolTip(), "Загрузить из файла");
    EXPECT_EQ(part<QToolButton>("SpeedButton1")->text(), "Загрузить из файла") << "a caption, not only an icon";
    EXPECT_EQ(part<QComboBox>("marathonLength")->currentText(), "5 минут");
    // Shrinking to the minimum size captures the tightest layout the window allows.
    form->resize(form->minimumSize());
    saveScreenshot(*form, "add_dictionary_smallest");
}

TEST_F(AddDictionaryTest, KeysOutsideTheNameAlphabetAreIgnored)
{
    start();
    pressF4();
    auto *name = part<QLineEdit>("Edit1");
    name->setFocus();
    typeInto(name, "Мой 1-й_dict!ё");
    // From "Мой 1-й_dict!ё" the digit, the hyphen and the exclamation mark are dropped. Letters,
    // the space, the underscore and ё stay, which gives "Мой й_dictё".
    EXPECT_EQ(name->text(), "Мой й_dictё");
    auto *number = part<QSpinBox>("Edit2");
    typeButton("Книга")->click();
    number->selectAll();
    // With Книга's 400 selected, "-5a50" loses the minus and the letter, and the remaining 5, 5
    // and 0 replace the selection to give "550".
    typeInto(number, "-5a50");
    EXPECT_EQ(number->text(), "550");
}

TEST_F(AddDictionaryTest, ARefusalKeepsTheWindowAndEscapeClearsIt)
{
    start();
    AddDictionaryWindow *form = pressF4();
    // The text is set before any type is chosen, so the first save is refused with the choose-type
    // message only.
    window->findChild<DictionaryTextBox *>()->setText("Девять зн");
    save();
    EXPECT_EQ(fake.prompts.messages, QStringList({kChooseTypeMessage}));
    // Nine characters are far below the 400 the Тексты type shows, so this save is refused with
    // the too-short message and both the window and the text stay.
    fill("Тексты", "Тексты", "Девять зн");
    save();
    EXPECT_EQ(fake.prompts.messages.last(), kTextTooShortMessage);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(boxText(), "Девять зн");

    // Escape in the text box hides the window, and the next F4 shows it emptied.
    QTest::keyClick(part("RichEdit1"), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    pressF4();
    EXPECT_TRUE(part<QLineEdit>("Edit1")->text().isEmpty());
    EXPECT_TRUE(boxText().isEmpty());
    // BitBtn2 closes the window without creating the mode, so "Тексты" never exists.
    QTest::mouseClick(part<QPushButton>("BitBtn2"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(ModeExists(*db, "Тексты"));
}

TEST_F(AddDictionaryTest, ASavedDictionaryIsTheCurrentModeAndRacesAtOnce)
{
    start();
    AddDictionaryWindow *form = pressF4();
    // Only one text: every race gets it.
    fill("Мои тексты", "Тексты", "Кот и пёс.\n\n");
    save();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(fake.prompts.messages.isEmpty()) << fake.prompts.messages.join("|").toStdString();
    EXPECT_EQ(window->modes().CurrentMode(), "Мои тексты");
    EXPECT_EQ(find<QLabel>("Label39")->text(), "Мои тексты");

    startRace();
    // The trailing blank lines are not part of the race text, so the single text races as "Кот и
    // пёс.".
    EXPECT_EQ(engine->state().RaceText, "Кот и пёс.");
    typeText("Кот и пёс.", 200);
    ASSERT_FALSE(engine->state().RaceRunning);
    // The finished race leaves exactly one row in the new mode's results table.
    EXPECT_EQ(db->Query("SELECT count(*) FROM " + ResultsTableName("Мои тексты")).value(), "1");
    saveScreenshot(*window, "add_dictionary_raced");
}

TEST_F(AddDictionaryTest, AFileIsLoadedInItsEncoding)
{
    start();
    pressF4();
    typeButton("Книга")->click();
    const QString book = QStringLiteral("Глава первая.\nЁлка стояла в углу. «Ель», — сказал он.\n");
    QFile file(dir.filePath("книга.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file holds windows-1251 bytes with CRLF line ends, so matching `book` exactly shows that
    // loading both decoded the bytes and turned CRLF into LF.
    file.write(QStringEncoder("windows-1251").encode(QString(book).replace("\n", "\r\n")));
    file.close();
    // The fake open-file dialog answers with this path when SpeedButton1 asks for a file.
    fake.prompts.openFileAnswers = {file.fileName()};
    QTest::mouseClick(part<QToolButton>("SpeedButton1"), Qt::LeftButton);
    EXPECT_EQ(boxText(), book);
    EXPECT_TRUE(part<QLabel>("Label4")->text().startsWith("Вставьте текст книги")) << "the caption is back";
}

TEST_F(AddDictionaryTest, ABookPastedAndStoredShowsItsProgress)
{
    start();
    AddDictionaryWindow *form = pressF4();
    QString book;
    // Six thousand copies of the sentence, with CRLF after every fourth and a space after the
    // rest, are long enough for the paste to report several progress steps.
    for (int i = 0; i < 6000; ++i)
        book += QStringLiteral("Жили-были дед да баба, и была у них курочка Ряба.") + (i % 4 == 3 ? "\r\n" : " ");
    auto *box = window->findChild<DictionaryTextBox *>();
    QList<int> loaded;
    QObject::connect(box, &DictionaryTextBox::loadProgress, [&](int percent) { loaded << percent; });
    typeButton("Книга")->click();
    part<QLineEdit>("Edit1")->setText("Курочка");
    QApplication::clipboard()->setText(book);
    QTest::keyClick(part("RichEdit1"), Qt::Key_V, Qt::ControlModifier);
    EXPECT_GT(loaded.size(), 3) << "the bar moves while a book goes in";
    EXPECT_EQ(loaded.last(), 100);
    // The pasted CRLFs end up as plain LFs in the box.
    EXPECT_EQ(boxText(), QString(book).replace("\r\n", "\n"));

    // Storing repaints the window as it goes: look at it then.
    QApplication::processEvents(); // the window is on screen
    QString caption;
    QPixmap storing;
    // Only the first paint of the progress bar is recorded, thanks to the empty-caption guard. At
    // that moment the save button and the text box must be hidden, and the form is grabbed for the
    // screenshot.
    PaintWatch watch(part("ProgressBar1"), [&] {
        if (!caption.isEmpty())
            return;
        caption = part<QLabel>("Label4")->text();
        EXPECT_FALSE(part("BitBtn1")->isVisible());
        EXPECT_FALSE(part("RichEdit1")->isVisible());
        storing = form->grab();
    });
    save();
    storing.save(QStringLiteral(TESMI_SCREENSHOT_DIR "/add_dictionary_storing.png"));
    EXPECT_TRUE(caption.startsWith("[отрывок - 1 из ~")) << caption.toStdString();
    EXPECT_EQ(window->modes().CurrentMode(), "Курочка");
    EXPECT_GT(GetModeSetting(*db, "Курочка", "book_len").toInt(), 600);
}

TEST_F(AddDictionaryTest, AFailedStoreLeavesNothingAndReturnsToRegular)
{
    // A book mode is made current first, so the test can see that a failed store falls back to the
    // regular mode rather than to this one.
    fakes::addMode(*db, fakes::ModeSpec("Книжка"));
    SetSetting(*db, "last", "Книжка");
    start();
    // This snapshot of every table is compared after the failure to show that nothing was left
    // behind.
    const QStringList tables = db->QueryColumn("SELECT name FROM sqlite_master ORDER BY name");
    pressF4();
    // Two runs of 3000 characters make a text longer than the 4000 limit set below.
    fill("Большая книга", "Книга", QString(3000, u'ж') + ". " + QString(3000, u'ж'));
    // Longer texts than the connection takes fail in the middle, as a full disk would.
    sqlite3_limit(db->handle(), SQLITE_LIMIT_LENGTH, 4000);
    save();
    // Restoring a large limit keeps the rest of the test and its teardown unaffected.
    sqlite3_limit(db->handle(), SQLITE_LIMIT_LENGTH, 1000000000);
    EXPECT_EQ(fake.prompts.messages, QStringList({kUnexpectedFailureMessage}));
    EXPECT_EQ(db->QueryColumn("SELECT name FROM sqlite_master ORDER BY name"), tables);
    EXPECT_EQ(window->modes().CurrentMode(), kRegularMode);
    EXPECT_FALSE(window->findChild<AddDictionaryWindow *>()->isVisible());
}

class ErrorDictionaryTest : public AddDictionaryTest {
protected:
    // Twenty-nine words mistyped five times and the one the race below gets
    // wrong, four times so far.
    void SetUp() override
    {
        AddDictionaryTest::SetUp();
        // These extra points are what creating the error dictionary costs: the creation test
        // expects exactly 30000 to be charged.
        AddPoints(*db, 30000);
        ErrorList list;
        for (int i = 0; i < 29; ++i)
            list.entries().append({QStringLiteral("слово%1").arg(i), 5});
        list.entries().append({"означающий,", 4});
        list.entries().append({"редкое", 1});
        list.SaveErrorList(*db);
        start();
        startRace();
        // The wrong key X after 29 characters, followed by Backspace, makes one mistake on the
        // word the list holds at four. The merge that follows raises that word to five.
        typeText(fakes::kPlaceholderText.left(29), 200);
        QTest::keyClick(find("label1"), Qt::Key_X);
        QTest::keyClick(find("label1"), Qt::Key_Backspace);
        typeText(fakes::kPlaceholderText.mid(29), 200);
        QApplication::processEvents(); // the merge, then the offer
        form = window->findChild<AddDictionaryWindow *>();
    }
    // Counts the stored frequent entries: the 29 seeded words plus the raced word make 30.
    // "редкое", at one, is not among them.
    int frequentStored() { return ErrorList::LoadErrorList(*db).frequentCount(); }

    AddDictionaryWindow *form = nullptr;
};

TEST_F(ErrorDictionaryTest, TheOfferOpensTheWindowPreparedAndCancellingLosesNothing)
{
    EXPECT_EQ(fake.prompts.questions, QStringList({kErrorDictionaryQuestion}));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(part<QLineEdit>("Edit1")->text(), kErrorDictionaryName);
    EXPECT_TRUE(typeButton("Слова и фразы")->isChecked());
    const QStringList lines = boxText().split('\n');
    EXPECT_EQ(lines.size(), 30);
    EXPECT_EQ(lines.first(), "означающий,");
    saveScreenshot(*form, "add_dictionary_errors");

    QTest::mouseClick(part<QPushButton>("BitBtn2"), Qt::LeftButton);
    // Cancelling leaves all 30 frequent words in the stored list.
    EXPECT_EQ(frequentStored(), 30);
    // SetUp added 20000 and 30000 points, so at least 50000 still means nothing was spent.
    EXPECT_EQ(CurrentPoints(*db) >= 50000, true) << "nothing was charged";
    EXPECT_FALSE(ModeExists(*db, kErrorDictionaryName));
}

TEST_F(ErrorDictionaryTest, CreatingTheDictionaryChargesItAndTakesTheWordsOut)
{
    const qint64 points = CurrentPoints(*db);
    ASSERT_TRUE(form && form->isVisible());
    save();
    EXPECT_TRUE(ModeExists(*db, kErrorDictionaryName));
    EXPECT_EQ(CurrentPoints(*db), points - 30000);
    EXPECT_EQ(frequentStored(), 0);
    // Creating the dictionary moves the frequent words out, leaving only "редкое".
    EXPECT_EQ(ErrorList::LoadErrorList(*db).entries(), (QList<ErrorEntry>{{"редкое", 1}}));
    EXPECT_EQ(window->modes().CurrentMode(), kErrorDictionaryName);
}

} // namespace
