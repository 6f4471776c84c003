/*
 * Drives DictionaryEditor and the free helpers beside it against a temporary database and a fake
 * platform. The tests check which editor each mode kind opens, and what each save or delete does
 * to texts, ids, settings and results. Each test adds its modes through the fixture and usually
 * builds a fresh editor for every call. Answers are queued in fake.prompts before a call that
 * asks. The messages, questions and captions that the fake records are compared afterwards, so the
 * order of calls within a test fixes the order of those lists. After a book deletion, real race
 * generation is run to show that reading still walks the rows that are left.
 */
#include "modes/DictionaryEditing.h"

#include "modes/ModeCatalog.h"
#include "modes/ModeSession.h"
#include "modes/RaceText.h"
#include "storage/ModeName.h"
#include "storage/Schema.h"
#include "storage/Settings.h"
#include "util/Guard.h"

#include "FakePlatform.h"
#include "ModeFixture.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tesmi;
using fakes::ModeSpec;

namespace {

// Gives each test a temporary database with the schema in place and one FakePlatform. Every editor
// made in a test shares that platform, so queued answers and recorded messages carry across
// editors.
class DictionaryEditingTest : public fakes::TempDatabaseTest {
protected:
    void SetUp() override
    {
        TempDatabaseTest::SetUp();
        // The schema is created only after the base SetUp has opened db.
        EnsureSchema(*db);
    }

    // Returns a new editor on every call, bound to the shared db and the fake's prompts, for the
    // mode name as the list shows it.
    DictionaryEditor editor(const QString &mode) { return DictionaryEditor(*db, fake.prompts, mode); }

    QStringList ids(const QString &mode)
    {
        // EncodeModeName turns the shown name into the table name, and QuoteIdentifier lets names
        // with spaces or Cyrillic go into the SQL. ORDER BY id makes the list comparable whatever
        // order the rows are stored in.
        return db->QueryColumn("SELECT id FROM " + QuoteIdentifier(EncodeModeName(mode)) + " ORDER BY id");
    }
    // Reads one per-mode setting by column name, such as book_len, book_poz, dlina, duration or
    // text.
    QString setting(const QString &mode, const QString &column) { return GetModeSetting(*db, mode, column); }
    // Deletes rows directly, without going through the editor, to leave gaps in the id sequence.
    void deleteRows(const QString &mode, const QStringList &rowIds)
    {
        for (const QString &id : rowIds)
            db->Execute("DELETE FROM " + QuoteIdentifier(EncodeModeName(mode)) + " WHERE id = ?", {id});
    }

    // The prompts record messages, questions and captions and hand out queued answers; random and
    // termination are used by the race generator.
    fakes::FakePlatform fake;
};

// ---- which editor opens ----

struct EditorCase {
    // The stored name. The expected message uses the shown form, so Короткие_тексты becomes
    // Короткие тексты and Мини_марафон becomes Мини-марафон.
    QString mode;
    QString type;
    QString subtype;
    // None covers a refusal with a message and also Спринт, which opens nothing and says nothing.
    ModeEditor editor;
    // The single expected message, or empty when the prompts must stay untouched.
    QString message;
};

// Gives gtest a readable case name in its output instead of a dump of the struct's bytes.
void PrintTo(const EditorCase &c, std::ostream *out)
{
    *out << c.mode.toStdString() << " (" << c.type.toStdString() << ")";
}

class ChooseModeEditorTest : public ::testing::TestWithParam<EditorCase> {};

TEST_P(ChooseModeEditorTest, OpensTheEditorOfTheKindOrSaysWhyNot)
{
    const EditorCase &c = GetParam();
    fakes::FakePrompts prompts;
    ModeKind kind;
    kind.ModeType = c.type;
    kind.ModeSubtype = c.subtype;
    EXPECT_EQ(ChooseModeEditor(c.mode, kind, prompts), c.editor);
    // An empty expected message means no message at all; otherwise exactly one message must have
    // been shown.
    EXPECT_EQ(prompts.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
}

// %1 takes the shown name of each built-in mode that cannot be edited.
const QString kUnavailable = QStringLiteral("Данная функция недоступна для режима \"%1\"");

// Built-in modes are refused whatever their type, and the two trainer modes get their own notes.
// Other modes go by type and subtype: marathon with subtype book goes to MarathonLength, and
// digits, liter and letters go to TextLength. Text goes to Texts, slova to Phrases, and book with
// either text or zubr goes to Book.
INSTANTIATE_TEST_SUITE_P(
    Modes, ChooseModeEditorTest,
    ::testing::Values(
        EditorCase{"Безошибочный", "text", "text", ModeEditor::None, kUnavailable.arg("Безошибочный")},
        EditorCase{"Короткие_тексты", "text", "text", ModeEditor::None, kUnavailable.arg("Короткие тексты")},
        EditorCase{"Обычный", "text", "text", ModeEditor::None, kUnavailable.arg("Обычный")},
        EditorCase{"Мини_марафон", "marathon", "text", ModeEditor::None, kUnavailable.arg("Мини-марафон")},
        EditorCase{"Обычный_in_English", "text", "text", ModeEditor::None, kUnavailable.arg("Обычный in English")},
        EditorCase{"Частотный_словарь", "slova", "text", ModeEditor::None, kUnavailable.arg("Частотный словарь")},
        EditorCase{"ХРУСТяшки", "trainer", "text", ModeEditor::None, kCrunchNote},
        EditorCase{"Обучение", "trainer", "text", ModeEditor::None, kLearningNote},
        EditorCase{"Мой марафон", "marathon", "book", ModeEditor::MarathonLength, {}},
        EditorCase{"Цифры", "digits", "text", ModeEditor::TextLength, {}},
        EditorCase{"Буквы", "liter", "text", ModeEditor::TextLength, {}},
        EditorCase{"Letters", "letters", "text", ModeEditor::TextLength, {}},
        EditorCase{"Мои тексты", "text", "text", ModeEditor::Texts, {}},
        EditorCase{"Мои фразы", "slova", "text", ModeEditor::Phrases, {}},
        EditorCase{"Моя книга", "book", "text", ModeEditor::Book, {}},
        EditorCase{"Заучу", "book", "zubr", ModeEditor::Book, {}},
        EditorCase{"Спринт", "trainer", "text", ModeEditor::None, {}}));

TEST_F(DictionaryEditingTest, LargeDictionaryOpensOnlyWhenTheUserAgrees)
{
    fakes::addMode(*db, {"Большой", "text", "text", QStringList(1000, "текст")});
    // Exactly 1000 texts opens without any question.
    ASSERT_TRUE(editor("Большой").textsToEdit());
    EXPECT_TRUE(fake.prompts.questions.isEmpty()) << "1000 texts open without asking";

    // One raw insert takes the count to 1001, over the limit.
    db->Execute("INSERT INTO " + EncodeModeName("Большой") + " (text) VALUES ('ещё')");
    // With a no answer, textsToEdit gives nothing, after asking once under the warning caption.
    fake.prompts.answers = {false};
    EXPECT_FALSE(editor("Большой").textsToEdit());
    EXPECT_EQ(fake.prompts.questions, QStringList{kLargeDictionaryQuestion});
    EXPECT_EQ(fake.prompts.questionCaptions, QStringList{"Предупреждение"});
    // With a yes, all 1001 texts come back.
    fake.prompts.answers = {true};
    const auto texts = editor("Большой").textsToEdit();
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->size(), 1001);
}

// ---- the last race's text ----

TEST_F(DictionaryEditingTest, RaceTextIsSavedUnlessTheBoxIsBlank)
{
    fakes::addMode(*db, {"Мои", "text", "text", {"один", "два"}});
    // A null string and a lone space both count as blank and leave the text as it was.
    for (const QString &blank : {QString(), QStringLiteral(" ")})
        EXPECT_EQ(editor("Мои").saveRaceText("2", "text", blank), EditResult::Unchanged);
    // Id 2 is replaced in place and id 1 keeps its text, so the order is unchanged.
    EXPECT_EQ(editor("Мои").saveRaceText("2", "text", "исправленный"), EditResult::Changed);
    EXPECT_EQ(ReadModeTexts(*db, "Мои"), (QStringList{"один", "исправленный"}));
    EXPECT_TRUE(fake.prompts.messages.isEmpty());
}

TEST_F(DictionaryEditingTest, MarathonTextMustKeepItsLength)
{
    fakes::addMode(*db, {"Марафон", "marathon", "text", {"старый"}});
    // 23999 characters is one short of the marathon length: the save is refused with a message and
    // the old text is kept.
    EXPECT_EQ(editor("Марафон").saveRaceText("1", "marathon", QString(23999, u'а')), EditResult::Unchanged);
    EXPECT_EQ(fake.prompts.messages, QStringList{kMarathonTooShortMessage});
    EXPECT_EQ(setting("Марафон", "text"), "старый");
    // Exactly 24000 characters is taken and can be read back through the mode's text setting.
    EXPECT_EQ(editor("Марафон").saveRaceText("1", "marathon", QString(24000, u'а')), EditResult::Changed);
    EXPECT_EQ(setting("Марафон", "text").size(), 24000);
}

TEST_F(DictionaryEditingTest, DeletingTheRaceTextRefusesTheOnlyAndTheFirstText)
{
    fakes::addMode(*db, {"Один", "text", "text", {"единственный"}});
    // A dictionary with one text refuses, which shows kOnlyTextMessage.
    EXPECT_EQ(editor("Один").deleteRaceText("1"), EditResult::Unchanged);
    fakes::addMode(*db, {"Три", "text", "text", {"раз", "два", "три"}});
    // Id 1 of a three-text dictionary is refused with the first-fragment message; both refusals
    // leave every row in place.
    EXPECT_EQ(editor("Три").deleteRaceText("1"), EditResult::Unchanged);
    EXPECT_EQ(fake.prompts.messages, (QStringList{kOnlyTextMessage, kFirstFragmentMessage}));
    EXPECT_EQ(ids("Один"), QStringList{"1"});
    EXPECT_EQ(ids("Три"), (QStringList{"1", "2", "3"}));
}

TEST_F(DictionaryEditingTest, DeletingTheRaceTextLeavesTheOthersWithTheirIdsAndResults)
{
    fakes::addMode(*db, {"Три", "text", "text", {"раз", "два", "три"}});
    fakes::addResults(*db, "Три", 4);
    // Only one no is queued. The first deletion asks and is refused; the second call has no answer
    // queued and goes ahead.
    fake.prompts.answers = {false};
    EXPECT_EQ(editor("Три").deleteRaceText("2"), EditResult::Unchanged) << "asked first: \"Нет\" keeps it";
    EXPECT_EQ(ids("Три"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(editor("Три").deleteRaceText("2"), EditResult::Changed);
    // Both calls asked the same question.
    EXPECT_EQ(fake.prompts.deletionQuestions, QStringList(2, kDeleteTextQuestion));
    // The deletion leaves a gap: ids 1 and 3 keep their texts, and all 4 results stay.
    EXPECT_EQ(ids("Три"), (QStringList{"1", "3"}));
    EXPECT_EQ(ReadModeTexts(*db, "Три"), (QStringList{"раз", "три"}));
    EXPECT_EQ(CountResults(*db, "Три"), 4);
}

TEST_F(DictionaryEditingTest, DeletingABookMarathonsTextDeletesTheBookAfterAsking)
{
    // A marathon with subtype book holds one text of 24000 characters, and deleting that text
    // removes the whole mode.
    fakes::addMode(*db, {"Книгомарафон", "marathon", "book", {QString(24000, u'к')}});
    fake.prompts.answers = {false};
    EXPECT_EQ(editor("Книгомарафон").deleteRaceText("1"), EditResult::Unchanged);
    EXPECT_TRUE(ModeExists(*db, "Книгомарафон"));
    EXPECT_EQ(editor("Книгомарафон").deleteRaceText("1"), EditResult::Deleted);
    // Both calls ask kDeleteTextsQuestion under the dictionary-deletion caption.
    EXPECT_EQ(fake.prompts.deletionQuestions, QStringList(2, kDeleteTextsQuestion)) << "\"Нет\" by default";
    EXPECT_EQ(fake.prompts.questionCaptions, QStringList(2, "Удаление словаря"));
    // Deleted means both the texts table and the results table are gone.
    EXPECT_FALSE(db->TableExists(EncodeModeName("Книгомарафон")));
    EXPECT_FALSE(db->TableExists(ResultsTableName("Книгомарафон")));
}

// ---- a book keeps finding its fragments after one is deleted ----

struct BookDeletionCase {
    const char *name;
    QString subtype;
    // book_len before the deletion.
    int length;
    // book_poz before the deletion.
    int position;
    // The id removed, one of 1 to 5.
    QString deletedId;
    int lengthAfter;
    int positionAfter;
};

void PrintTo(const BookDeletionCase &c, std::ostream *out)
{
    *out << c.name;
}

class BookDeletionTest : public DictionaryEditingTest, public ::testing::WithParamInterface<BookDeletionCase> {};

TEST_P(BookDeletionTest, LengthAndPositionFollowTheRowsLeft)
{
    const BookDeletionCase &c = GetParam();
    // Five rows with ids 1 to 5, with book_len and book_poz seeded from the case.
    fakes::addMode(*db, {"Книга",
                         "book",
                         c.subtype,
                         {"1", "2", "3", "4", "5"},
                         {{"book_len", QString::number(c.length)}, {"book_poz", QString::number(c.position)}}});
    ASSERT_EQ(editor("Книга").deleteRaceText(c.deletedId), EditResult::Changed);
    EXPECT_EQ(setting("Книга", "book_len"), QString::number(c.lengthAfter));
    EXPECT_EQ(setting("Книга", "book_poz"), QString::number(c.positionAfter));
}

// For subtype text, book_len becomes the 4 rows left, even when it started at 9, and book_poz
// drops by one when the deleted id is at or below it. So poz 3 with id 2 or 3 deleted gives 2, poz
// 5 with id 5 gives 4, and poz 1 with id 4 stays 1. For zubr, book_poz is kept when a later text
// goes, but deleting id 5 at poz 4 resets it to 0.
INSTANTIATE_TEST_SUITE_P(
    Deletions, BookDeletionTest,
    ::testing::Values(BookDeletionCase{"a fragment not read yet", "text", 5, 1, "4", 4, 1},
                      BookDeletionCase{"a fragment already read", "text", 5, 3, "2", 4, 2},
                      BookDeletionCase{"the fragment just read", "text", 5, 3, "3", 4, 2},
                      BookDeletionCase{"a book read to its end", "text", 5, 5, "5", 4, 4},
                      BookDeletionCase{"a length that was already too long", "text", 9, 0, "5", 4, 0},
                      BookDeletionCase{"a memorisation text ahead", "zubr", 5, 2, "4", 4, 2},
                      BookDeletionCase{"the memorisation set's last text, next up", "zubr", 5, 4, "5", 4, 0}));

TEST_F(DictionaryEditingTest, BookIsReadToItsEndInOrderAfterADeletion)
{
    // Position 1 with id 3 deleted: positions count the rows left, not ids, so the next three
    // races read Два, Четыре and Пять, skipping the gap.
    fakes::addMode(*db, {"Книга",
                         "book",
                         "text",
                         {"Один.", "Два.", "Три.", "Четыре.", "Пять."},
                         {{"book_len", "5"}, {"book_poz", "1"}}});
    ASSERT_EQ(editor("Книга").deleteRaceText("3"), EditResult::Changed);

    Guard guard(fake.prompts, fake.termination);
    RaceTextGenerator generator(*db, fake.random, guard);
    const ModeKind kind = LoadModeKind(*db, "Книга");
    QStringList read;
    // Each counted race moves the position on by one, as a finished race does.
    for (int race = 0; race < 3; ++race) {
        // Only the RaceText field of each generated result is compared.
        read << generator.MakeRaceText("Книга", kind, 5, "").RaceText;
        SetModeSettings(*db, "Книга", {{"book_poz", QString::number(setting("Книга", "book_poz").toInt() + 1)}});
    }
    EXPECT_EQ(read, (QStringList{"Два.", "Четыре.", "Пять."}));
    // No race asked the fake to terminate.
    EXPECT_EQ(fake.termination.calls, 0);
}

// ---- deleting a whole mode ----

TEST_F(DictionaryEditingTest, DeletingAModeDropsBothTablesAndLeavesTheList)
{
    fakes::addMode(*db, {"Мои", "text", "text", {"раз", "два"}});
    fakes::addResults(*db, "Мои", 3);
    fake.prompts.answers = {false};
    // A no keeps the mode and its 3 results.
    EXPECT_EQ(editor("Мои").deleteMode(kDeleteTextsQuestion), EditResult::Unchanged);
    EXPECT_EQ(CountResults(*db, "Мои"), 3);

    // With no answer queued the mode is deleted: both tables are dropped and FillModeList no
    // longer lists it.
    EXPECT_EQ(editor("Мои").deleteMode(kDeleteTextsQuestion), EditResult::Deleted);
    EXPECT_FALSE(db->TableExists(EncodeModeName("Мои")));
    EXPECT_FALSE(db->TableExists(ResultsTableName("Мои")));
    for (const ModeEntry &entry : FillModeList(*db))
        EXPECT_NE(entry.name, "Мои");
}

// ---- rewriting a dictionary of texts or phrases ----

TEST_F(DictionaryEditingTest, TextsDictionaryWithAGapIsRewrittenFromIdOne)
{
    fakes::addMode(*db, {"Тексты", "text", "text", {"раз", "два", "три", "четыре", "пять"}});
    // Removing id 4 leaves ids 1, 2, 3 and 5, so the rewrite has to renumber from 1 rather than
    // append after 5.
    deleteRows("Тексты", {"4"});
    fakes::addResults(*db, "Тексты", 2);
    ASSERT_EQ(ids("Тексты"), (QStringList{"1", "2", "3", "5"}));

    // Two paragraphs replace all four old rows, and the ids become 1 and 2.
    EXPECT_EQ(editor("Тексты").saveTexts("Новый первый.\n\nНовый второй.\n\n"), EditResult::Changed);
    EXPECT_EQ(ids("Тексты"), (QStringList{"1", "2"}));
    EXPECT_EQ(ReadModeTexts(*db, "Тексты"), (QStringList{"Новый первый.", "Новый второй."}));
    EXPECT_EQ(setting("Тексты", "type"), "text") << "row 1 keeps its settings";
    EXPECT_EQ(CountResults(*db, "Тексты"), 2) << "editing texts keeps the results";
}

TEST_F(DictionaryEditingTest, TextsBoxOfThreeEmptyLinesBetweenStoresNoEmptyText)
{
    fakes::addMode(*db, {"Тексты"});
    // Three empty lines between paragraphs still make one break and store no empty text.
    ASSERT_EQ(editor("Тексты").saveTexts("Первый текст.\n\n\n\nВторой текст."), EditResult::Changed);
    EXPECT_EQ(ReadModeTexts(*db, "Тексты"), (QStringList{"Первый текст.", "Второй текст."}));
}

TEST_F(DictionaryEditingTest, PhrasesAreStoredLastLineFirstWithTheirLength)
{
    fakes::addMode(*db, {"Фразы", "slova", "text", {"старая", "фраза"}});
    // Lines are stored last first and blank ones are skipped, whether empty or a single space.
    // Альфа, Бета, Гамма become Гамма, Бета, Альфа with ids 1 to 3, and the length string goes to
    // dlina.
    ASSERT_EQ(editor("Фразы").savePhrases("Альфа\nБета\n \n\nГамма\n", "450"), EditResult::Changed);
    EXPECT_EQ(ReadModeTexts(*db, "Фразы"), (QStringList{"Гамма", "Бета", "Альфа"}));
    EXPECT_EQ(ids("Фразы"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(setting("Фразы", "dlina"), "450");
}

TEST_F(DictionaryEditingTest, BoxOfNineCharactersIsRefusedAndOfTenAccepted)
{
    fakes::addMode(*db, {"Тексты", "text", "text", {"старый"}});
    fakes::addMode(*db, {"Фразы", "slova", "text", {"старая"}});
    // Nine characters is under the minimum of ten for both editors: each save shows the same
    // message and keeps the old row.
    EXPECT_EQ(editor("Тексты").saveTexts("123456789"), EditResult::Unchanged);
    EXPECT_EQ(editor("Фразы").savePhrases("123456789", "300"), EditResult::Unchanged);
    EXPECT_EQ(fake.prompts.messages, QStringList(2, kTextTooShortMessage));
    EXPECT_EQ(ReadModeTexts(*db, "Тексты"), QStringList{"старый"});
    EXPECT_EQ(ReadModeTexts(*db, "Фразы"), QStringList{"старая"});

    // Ten characters passes both editors and replaces the old text.
    EXPECT_EQ(editor("Тексты").saveTexts("1234567890"), EditResult::Changed);
    EXPECT_EQ(editor("Фразы").savePhrases("1234567890", "300"), EditResult::Changed);
    EXPECT_EQ(ReadModeTexts(*db, "Тексты"), QStringList{"1234567890"});
    EXPECT_EQ(ReadModeTexts(*db, "Фразы"), QStringList{"1234567890"});
}

// Every way of editing refuses a text longer than one race takes, says how to
// race it instead, and keeps what was there; one exactly that long is taken.
TEST_F(DictionaryEditingTest, TextLongerThanARaceIsRefusedByEveryEditor)
{
    fakes::addMode(*db, {"Тексты", "text", "text", {"старый"}});
    fakes::addMode(*db, {"Фразы", "slova", "text", {"старая"}});
    fakes::addMode(*db, {"Книжка", "book", "text", {"отрывок один", "отрывок два"}});
    // fits is exactly kLongestRaceText characters long and tooLong is one more.
    const QString fits(kLongestRaceText, u'ж');
    const QString tooLong = fits + u'ж';
    // Each entry pairs a mode with one save path, so the same two boxes go through saveTexts,
    // saveRaceText, savePhrases and saveFragment.
    const struct {
        const char *mode;
        std::function<EditResult(DictionaryEditor &, const QString &)> save;
    } editors[] = {
        {"Тексты", [](DictionaryEditor &e, const QString &box) { return e.saveTexts(box); }},
        {"Тексты", [](DictionaryEditor &e, const QString &box) { return e.saveRaceText("1", "text", box); }},
        {"Фразы", [](DictionaryEditor &e, const QString &box) { return e.savePhrases(box, "300"); }},
        {"Книжка", [](DictionaryEditor &e, const QString &box) { return e.saveFragment("1", box); }},
    };
    for (const auto &edit : editors) {
        const QStringList before = ReadModeTexts(*db, edit.mode);
        // Cleared each round so that only this editor's refusal is compared.
        fake.prompts.messages.clear();
        // The same editor handles the refused save and then the accepted one.
        DictionaryEditor e = editor(edit.mode);
        EXPECT_EQ(edit.save(e, tooLong), EditResult::Unchanged) << edit.mode;
        EXPECT_EQ(fake.prompts.messages, QStringList{kTextTooLongMessage}) << edit.mode;
        EXPECT_EQ(ReadModeTexts(*db, edit.mode), before) << edit.mode;
        EXPECT_EQ(edit.save(e, fits), EditResult::Changed) << edit.mode;
    }
}

class PhraseLengthTest : public DictionaryEditingTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(PhraseLengthTest, AnythingButAWholeNumberUpToTheGeneratorsBoundIsRefused)
{
    fakes::addMode(*db, {"Фразы", "slova", "text", {"старая", "фраза"}, {{"dlina", "300"}}});
    const QString length = QString::fromUtf8(GetParam());
    EXPECT_EQ(editor("Фразы").savePhrases("новая фраза\nещё одна", length), EditResult::Unchanged);
    // An empty length gets its own message; every other bad value gets the range message.
    EXPECT_EQ(fake.prompts.messages, QStringList{length.isEmpty() ? kLengthMissingMessage : kLengthRangeMessage});
    // A refusal leaves both dlina and the stored phrases as they were.
    EXPECT_EQ(setting("Фразы", "dlina"), "300");
    EXPECT_EQ(ReadModeTexts(*db, "Фразы"), (QStringList{"старая", "фраза"}));
}

// Refused values: empty, zero, one over 10000, letters, a fraction, a negative, a leading space,
// and a number past 32-bit range.
INSTANTIATE_TEST_SUITE_P(Lengths, PhraseLengthTest,
                         ::testing::Values("", "0", "10001", "abc", "3.5", "-5", " 300", "99999999999"));

TEST_F(DictionaryEditingTest, LengthsUpToTheGeneratorsBoundAreStored)
{
    fakes::addMode(*db, {"Фразы", "slova", "text", {"старая", "фраза"}, {{"dlina", "300"}}});
    fakes::addMode(*db, {"Цифры", "digits", "text", {""}, {{"dlina", "300"}}});
    // 10000 is the upper bound and is still stored.
    EXPECT_EQ(editor("Фразы").savePhrases("новая фраза", "10000"), EditResult::Changed);
    EXPECT_EQ(setting("Фразы", "dlina"), "10000");
    // saveTextLength keeps the same bound: 5000 is stored and 10001 is refused with the range
    // message.
    EXPECT_EQ(editor("Цифры").saveTextLength("5000"), EditResult::Changed);
    EXPECT_EQ(setting("Цифры", "dlina"), "5000");
    EXPECT_EQ(editor("Цифры").saveTextLength("10001"), EditResult::Unchanged);
    EXPECT_EQ(fake.prompts.messages, QStringList{kLengthRangeMessage});
    EXPECT_TRUE(kLengthRangeMessage.contains("10000")) << "the message names the bound";
}

TEST_F(DictionaryEditingTest, FailedRewriteLeavesTheDictionaryAsItWas)
{
    fakes::addMode(*db, {"Тексты", "text", "text", {"раз", "два", "три"}});
    // The disk, as it were, fills up at the second new text.
    db->Execute("CREATE TRIGGER fail BEFORE INSERT ON " + EncodeModeName("Тексты")
                + " WHEN NEW.text = 'Второй новый.' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // The trigger aborts the second insert, and saveTexts lets the DatabaseError through.
    EXPECT_THROW(editor("Тексты").saveTexts("Первый новый.\n\nВторой новый.\n\nТретий новый."), DatabaseError);
    // No transaction is left open and all three old rows are back with ids 1 to 3, so the delete
    // and the inserts were undone together.
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(ReadModeTexts(*db, "Тексты"), (QStringList{"раз", "два", "три"}));
    EXPECT_EQ(ids("Тексты"), (QStringList{"1", "2", "3"}));
}

TEST_F(DictionaryEditingTest, BoxesShowTheTextsWithTheirCounts)
{
    const QStringList texts{"абв", "гд"};
    // Texts are joined as paragraphs, each followed by a blank line; phrases are joined one per
    // line.
    EXPECT_EQ(TextsBox(texts), "абв\n\nгд\n\n");
    // For абв and гд the texts box is 9 characters long and the count is 2 less, 7.
    EXPECT_EQ(TextsCharacterCount(texts), TextsBox(texts).size() - 2);
    EXPECT_EQ(PhrasesBox(texts), "абв\nгд\n");
    EXPECT_EQ(PhrasesCharacterCount(texts), PhrasesBox(texts).size() - 2 - 2);
}

// ---- a book, fragment by fragment ----

TEST_F(DictionaryEditingTest, FragmentIsFoundByItsNumberOrSaysItIsMissing)
{
    fakes::addMode(*db, {"Книга", "book", "text", {"раз", "два", "три"}});
    // Row 2 is removed so that a number inside the range can still be missing.
    deleteRows("Книга", {"2"});
    for (const QString &nothing : {QString(), QStringLiteral("0")})
        EXPECT_FALSE(editor("Книга").fragment(nothing));
    EXPECT_TRUE(fake.prompts.messages.isEmpty()) << "an empty number or 0 does nothing";

    EXPECT_EQ(editor("Книга").fragment("3"), "три");
    // Leading zeros are read as the number, so 003 finds row 3.
    EXPECT_EQ(editor("Книга").fragment("003"), "три");
    // A gap, one past the end, and a number too long for 32 bits each show the not-found message
    // once.
    for (const QString &missing : {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("99999999999999")})
        EXPECT_FALSE(editor("Книга").fragment(missing));
    EXPECT_EQ(fake.prompts.messages, QStringList(3, kFragmentNotFoundMessage));
}

TEST_F(DictionaryEditingTest, FragmentIsSavedInPlaceKeepingThePosition)
{
    // book_poz starts at 2.
    fakes::addMode(*db, {"Книга", "book", "text", {"раз", "два", "три"}, {{"book_poz", "2"}}});
    // A lone space is blank and changes nothing.
    EXPECT_EQ(editor("Книга").saveFragment("2", " "), EditResult::Unchanged);
    EXPECT_EQ(editor("Книга").saveFragment("2", "ДВА"), EditResult::Changed);
    EXPECT_EQ(ReadModeTexts(*db, "Книга"), (QStringList{"раз", "ДВА", "три"}));
    // Saving in place keeps book_poz at 2, and book_len reads 3, the number of fragments.
    EXPECT_EQ(setting("Книга", "book_poz"), "2");
    EXPECT_EQ(setting("Книга", "book_len"), "3");
}

// ---- generated modes and marathons ----

TEST_F(DictionaryEditingTest, GeneratedTextLengthIsAtLeastTen)
{
    fakes::addMode(*db, {"Цифры", "digits", "text", {""}, {{"dlina", "300"}}});
    // 9 is refused as too short and empty as missing, and the old 300 is kept.
    EXPECT_EQ(editor("Цифры").saveTextLength("9"), EditResult::Unchanged);
    EXPECT_EQ(editor("Цифры").saveTextLength(""), EditResult::Unchanged);
    EXPECT_EQ(fake.prompts.messages, (QStringList{kTextTooShortMessage, kLengthMissingMessage}));
    EXPECT_EQ(setting("Цифры", "dlina"), "300");
    // 10 is the smallest length that is taken.
    EXPECT_EQ(editor("Цифры").saveTextLength("10"), EditResult::Changed);
    EXPECT_EQ(setting("Цифры", "dlina"), "10");
}

TEST(MarathonDurationTest, CodesStandForFiveToThirtyMinutes)
{
    for (int code = 0; code <= 5; ++code) {
        // Codes 0 to 5 map to (code + 1) * 5 minutes, so code 3 is 20 minutes, and DurationCode
        // maps the minutes back.
        EXPECT_EQ(MarathonMinutesForCode(QString::number(code)), (code + 1) * 5);
        EXPECT_EQ(DurationCode((code + 1) * 5), QString::number(code));
    }
    for (const QString &other : {QStringLiteral(""), QStringLiteral("6"), QStringLiteral("-1"), QStringLiteral("x")})
        EXPECT_FALSE(MarathonMinutesForCode(other));
}

TEST_F(DictionaryEditingTest, MarathonLengthIsStoredAsItsCode)
{
    fakes::addMode(*db, {"Марафон", "marathon", "text", {"текст"}, {{"duration", "3"}}});
    // 30 minutes is stored as code 5, replacing 3.
    editor("Марафон").saveMarathonMinutes(30);
    EXPECT_EQ(setting("Марафон", "duration"), "5");
}

} // namespace
