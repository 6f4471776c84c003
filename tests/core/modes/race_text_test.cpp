/*
 * Checks how race texts are built: the pure helpers, then RaceTextGenerator reading modes from a
 * temporary database. The helpers cover whitespace normalisation, generated digit, letter and
 * phrase texts driven by FakeRandom, windows cut from an UnshownText for marathons, and word
 * hiding for memorisation. GeneratorTest sets up modes with addMode, scripts the random draws and
 * calls MakeRaceText. It checks the row or fragment picked, the kind and text id reported, and the
 * display fields. Bad stored settings must end the program through Guard, with a code per kind and
 * a TerminationRequested throw. A database locked by another connection must instead surface as a
 * DatabaseError, with no prompt shown.
 */
#include "modes/RaceText.h"

#include "modes/DictionaryTexts.h"
#include "modes/ModeSession.h"
#include "storage/Settings.h"
#include "util/Guard.h"

#include "FakePlatform.h"
#include "ModeFixture.h"
#include "TempDatabase.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>

using namespace tesmi;

namespace {

// A text of `length` characters whose only sentence ends are at the given
// 1-based positions, each followed by a space.
QString textWithSentenceEnds(int length, std::initializer_list<int> ends)
{
    // For example, length 10 with ends {4} gives "xxx. xxxxx".
    QString text(length, 'x');
    for (int end : ends) {
        text[end - 1] = '.';
        // An end at the last position gets no following space, since no character is left for one.
        if (end < length)
            text[end] = ' ';
    }
    return text;
}

TEST(NormaliseTest, CollapsesWhitespaceAndDropsOneLeadingSpace)
{
    // Tabs and CR/LF runs collapse to single spaces and one leading space is dropped; the trailing
    // space stays.
    EXPECT_EQ(NormaliseStoredText(" Раз\tдва\r\n\r\nтри   четыре ", false), "Раз два три четыре ");
    // The second argument decides whether a leading no-break space is dropped as well.
    EXPECT_EQ(NormaliseStoredText(QString(QChar(0xA0)) + "текст", true), "текст");
    EXPECT_EQ(NormaliseStoredText(QString(QChar(0xA0)) + "текст", false), QString(QChar(0xA0)) + "текст");
}

TEST(DigitsTextTest, NumbersWithOptionalDecimalsEndingInFullStop)
{
    fakes::FakeRandom random;
    // Each number has 1 to 4 digits and may carry a comma with 1 or 2 decimals; numbers are
    // separated by single spaces and the text closes with a full stop.
    static const QRegularExpression shape("^\\d{1,4}(,\\d{1,2})?( \\d{1,4}(,\\d{1,2})?)*\\.$");
    for (int length : {0, 10, 300}) {
        const QString text = MakeDigitsText(length, random);
        // Even length 0 yields one number and the stop, so the size is always strictly above the
        // requested length.
        EXPECT_GT(text.size(), length);
        EXPECT_TRUE(shape.match(text).hasMatch()) << text.toStdString();
    }
}

TEST(DigitsTextTest, AboutATenthOfNumbersCarryOneAndATenthTwoDecimals)
{
    fakes::FakeRandom random;
    // chopped(1) removes the closing full stop before splitting, so the last number is counted
    // cleanly.
    const QStringList numbers = MakeDigitsText(200000, random).chopped(1).split(' ');
    int one = 0;
    int two = 0;
    for (const QString &number : numbers) {
        const qsizetype comma = number.indexOf(',');
        // The digits after the comma give the decimal count, e.g. "12,5" has size 4 and comma at
        // 1, so 4 - 1 - 1 = 1.
        one += comma >= 0 && number.size() - comma - 1 == 1;
        two += comma >= 0 && number.size() - comma - 1 == 2;
    }
    EXPECT_NEAR(double(one) / numbers.size(), 0.10, 0.01);
    EXPECT_NEAR(double(two) / numbers.size(), 0.10, 0.01);
}

class LettersTextTest : public ::testing::TestWithParam<bool> {};

TEST_P(LettersTextTest, CapitalsOnlyAfterSentenceEnds)
{
    const bool latin = GetParam();
    fakes::FakeRandom random;
    for (int run = 0; run < 200; ++run) {
        const QString text = MakeLettersText(300, latin, random);
        ASSERT_TRUE(text.front().isUpper()) << text.toStdString();
        ASSERT_TRUE(text.endsWith('.'));
        // Scanning starts at 2 so that i - 2 exists. Only a letter right after a space is judged:
        // it must be a capital exactly when the character before that space is . ? or !.
        for (qsizetype i = 2; i < text.size(); ++i) {
            if (!text[i].isLetter() || text[i - 1] != ' ')
                continue;
            const bool afterSentenceEnd = QStringLiteral(".?!").contains(text[i - 2]);
            ASSERT_EQ(text[i].isUpper(), afterSentenceEnd) << text.toStdString() << " at " << i;
        }
    }
}

TEST_P(LettersTextTest, PairsOpenAndCloseInsideOneSentence)
{
    const bool latin = GetParam();
    const QString opening = latin ? "“" : "«";
    const QString closing = latin ? "”" : "»";
    fakes::FakeRandom random;
    int pairs = 0;
    for (int run = 0; run < 400; ++run) {
        const QString text = MakeLettersText(300, latin, random);
        // Brackets and the alphabet's own quotes are checked the same way. An opener appears only
        // with its closer, the closer comes later, the opener follows a space, and no sentence end
        // falls between them.
        for (const auto &[open, close] : {std::pair{QString("("), QString(")")}, std::pair{opening, closing}}) {
            const qsizetype start = text.indexOf(open);
            ASSERT_EQ(start >= 0, text.contains(close)) << text.toStdString();
            if (start < 0)
                continue;
            ++pairs;
            const qsizetype end = text.indexOf(close);
            ASSERT_GT(end, start);
            ASSERT_EQ(text[start - 1], ' ');
            const QString inside = text.mid(start + 1, end - start - 1);
            ASSERT_FALSE(inside.contains('.') || inside.contains('!') || inside.contains('?')) << text.toStdString();
        }
    }
    EXPECT_GT(pairs, 40) << "pairs are drawn for two in five texts";
}

INSTANTIATE_TEST_SUITE_P(Alphabets, LettersTextTest, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "Latin" : "Cyrillic"; });

TEST(LettersTextTest, CyrillicUsesWholeAlphabetAfterEverySeparator)
{
    fakes::FakeRandom random;
    // 100000 characters give rare letters such as ё and ъ room to appear after every separator:
    // capitals after "! ", small letters after a space or a comma.
    const QString text = MakeLettersText(100000, false, random);
    for (const char *sample : {"! Ё", "! Я", " ё", " я", ", ъ"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(sample))) << sample;
}

TEST(PhrasesTextTest, RepeatsUntilLengthAndEndsWithFullStop)
{
    const auto cat = [] { return QStringLiteral("кот"); };
    // Phrases are joined by spaces until the length is reached, then closed with a full stop. "кот
    // кот кот" is 11 characters, the first count at or above 10. Length 0 gives only the stop.
    EXPECT_EQ(MakePhrasesText(cat, 0), ".");
    EXPECT_EQ(MakePhrasesText(cat, 10), "кот кот кот.");
}

TEST(MarathonWindowTest, EndsAtFirstSentenceEndFrom301)
{
    // A window takes at least 301 characters and ends at the first sentence end from there. The
    // ends at 120 and 300 fall short, and 340 closes the first window.
    const QString source = textWithSentenceEnds(1000, {120, 300, 340, 700});
    UnshownText text{source};
    EXPECT_EQ(CutMarathonWindow(text), source.left(340));
    // The space after the end is consumed, so the rest starts at index 341.
    EXPECT_EQ(text.rest().toString(), source.mid(341));
    // The next window counts its 301 characters from where the rest begins.
    EXPECT_EQ(CutMarathonWindow(text), source.mid(341, 359));
    // No end lies 301 characters past 701, so the last window is everything left and the text
    // becomes empty.
    EXPECT_EQ(CutMarathonWindow(text), source.mid(701));
    EXPECT_TRUE(text.isEmpty());
    UnshownText shortest{textWithSentenceEnds(1000, {301})};
    // An end exactly at position 301 gives the shortest possible window.
    EXPECT_EQ(CutMarathonWindow(shortest).size(), 301);
}

TEST(MarathonWindowTest, NoBreakSpaceAlsoSeparatesAndNoEndGivesWholeText)
{
    QString source = textWithSentenceEnds(500, {});
    // The "!" at index 399 followed by a no-break space ends a sentence just as a normal space
    // would, giving a 400-character window.
    source[399] = '!';
    source[400] = QChar(0xA0);
    UnshownText text{source};
    EXPECT_EQ(CutMarathonWindow(text).size(), 400);
    const QString endless = textWithSentenceEnds(500, {100});
    UnshownText whole{endless};
    // The only end, at 100, lies before position 301, so the whole text is one window.
    EXPECT_EQ(CutMarathonWindow(whole), endless);
    EXPECT_TRUE(whole.isEmpty());
}

struct HidingCase {
    const char *text;
    // Every rounds-th word is hidden, letter by letter, with punctuation left in place.
    int rounds;
    const char *shown;
};

std::ostream &operator<<(std::ostream &out, const HidingCase &c)
{
    return out << c.rounds;
}

class HideWordsTest : public ::testing::TestWithParam<HidingCase> {};

TEST_P(HideWordsTest, HidesEveryRoundsthWord)
{
    const HidingCase &c = GetParam();
    // rounds 1 hides every word and rounds 6 hides none of three words. Rounds 3 hides the third
    // and sixth words, three and шесть, and rounds 4 turns четыре into six stars.
    EXPECT_EQ(HideWords(QString::fromUtf8(c.text), c.rounds), QString::fromUtf8(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, HideWordsTest,
    ::testing::Values(HidingCase{"Мама мыла раму.", 1, "**** **** ****."},
                      HidingCase{"Мама мыла раму.", 2, "Мама **** раму."},
                      HidingCase{"Мама мыла раму.", 6, "Мама мыла раму."},
                      HidingCase{"Раз, два - три: четыре (пять) шесть.", 3, "Раз, два - ***: четыре (пять) *****."},
                      HidingCase{"Раз два три четыре пять шесть.", 5, "Раз два три четыре **** шесть."},
                      HidingCase{"Раз два три четыре.", 4, "Раз два три ******."}));

class GeneratorTest : public fakes::TempDatabaseTest {
protected:
    void SetUp() override
    {
        TempDatabaseTest::SetUp();
        EnsureSchema(*db);
    }

    // A fresh generator is built on each call, so nothing one call leaves in a generator reaches
    // the next. Length 10 and previous id "7" feed every call.
    RaceTextResult make(const QString &mode, const QString &previousId = "7")
    {
        RaceTextGenerator generator(*db, fake.random, guard);
        return generator.MakeRaceText(mode, LoadModeKind(*db, mode), 10, previousId);
    }

    fakes::FakePlatform fake;
    // Guard reports through the fake prompts, so the tests read its messages from
    // fake.prompts.messages.
    Guard guard{fake.prompts, fake.termination};
};

TEST_F(GeneratorTest, TextsKindPicksRowAndNormalises)
{
    fakes::addMode(*db, {"T", "text", "text", {"первый", "  второй\tтекст ", "третий"}});
    // Draw 1 picks the second row, which is normalised to "второй текст".
    fake.random.scripted = {1};
    const RaceTextResult result = make("T");
    EXPECT_EQ(result.RaceText, "второй текст");
    EXPECT_EQ(result.TextKind, "text");
    // For a text mode the id is the chosen row's own.
    EXPECT_EQ(result.CurrentTextId, "2");
    EXPECT_EQ(result.shownText, result.RaceText);
    EXPECT_EQ(result.referenceText, "второ");
    // trackMaximum equals the text length: 6 + 1 + 5 = 12.
    EXPECT_EQ(result.trackMaximum, 12);
}

TEST_F(GeneratorTest, ATextStoredLongerThanARaceTakesIsDealtUpToThatLength)
{
    fakes::addMode(*db, {"T", "text", "text", {QString(kLongestRaceText + 50000, u'ж')}});
    // A stored text 50000 characters past the limit is dealt only up to exactly kLongestRaceText.
    EXPECT_EQ(make("T").RaceText.size(), kLongestRaceText);
}

TEST_F(GeneratorTest, RandomRowFollowsTableOrderAcrossGaps)
{
    fakes::addMode(*db, {"T", "text", "text", {"1", "2", "3", "4", "5"}});
    // With ids 2 and 4 deleted, draws index rows in table order rather than ids, so 0, 1, 2 give
    // 1, 3, 5.
    db->Execute("DELETE FROM T WHERE id IN (2, 4)");
    QStringList picked;
    for (int k = 0; k < 3; ++k) {
        fake.random.scripted = {k};
        picked << make("T").RaceText;
    }
    EXPECT_EQ(picked, (QStringList{"1", "3", "5"}));
    fakes::addMode(*db, {"U", "text", "text", {"a", "b"}});
    db->Execute("INSERT INTO U (text) VALUES ('c')");
    fake.random.scripted = {2};
    // A row inserted after the mode was built is counted by the very next call.
    EXPECT_EQ(make("U").RaceText, "c") << "a new row counts at once";
}

TEST_F(GeneratorTest, RowsDeletedByAnotherConnectionAreCountedAgain)
{
    fakes::addMode(*db, {"T", "text", "text", {"1", "2", "3", "4", "5"}});
    RaceTextGenerator generator(*db, fake.random, guard);
    const ModeKind kind = LoadModeKind(*db, "T");
    // This call counts the five rows; the next runs after another connection has left only id 1.
    generator.MakeRaceText("T", kind, 5, "1"); // counts five rows
    auto other = Database::OpenDatabase(path());
    other->Execute("DELETE FROM T WHERE id > 1");
    fake.random.scripted = {4};
    // Draw 4 lies past the one row remaining, yet the call returns row 1 and shows no prompt, so
    // the deletion is picked up.
    EXPECT_EQ(generator.MakeRaceText("T", kind, 5, "1").RaceText, "1");
    EXPECT_TRUE(fake.prompts.messages.isEmpty());
}

TEST_F(GeneratorTest, GeneratedKindsKeepTextIdAndReadLength)
{
    fakes::addMode(*db, {"Цифры", "digits", "text", {"x"}, {{"dlina", "50"}}});
    // Generated kinds pass the previous id through unchanged and take their length from dlina.
    const RaceTextResult result = make("Цифры", "42");
    EXPECT_EQ(result.TextKind, "digits");
    EXPECT_EQ(result.CurrentTextId, "42");
    EXPECT_GT(result.RaceText.size(), 50);
}

TEST_F(GeneratorTest, PhrasesOfLengthZeroGiveFullStop)
{
    // Length 0 gives only the full stop even though the mode has phrases.
    fakes::addMode(*db, {"Фразы", "slova", "text", {"кот", "дом"}, {{"dlina", "0"}}});
    EXPECT_EQ(make("Фразы").RaceText, ".");
    EXPECT_EQ(make("Фразы").TextKind, "slova");
}

TEST_F(GeneratorTest, BookGoesInOrderThenRandomlyOverWhatWasRead)
{
    QStringList fragments;
    for (int i = 1; i <= 10; ++i)
        fragments << QStringLiteral("Фрагмент %1.").arg(i);
    fakes::addMode(*db, {"Книга", "book", "text", fragments, {{"book_poz", "3"}}});
    // book_poz 3 means three fragments read, so the next is id 4. MakeRaceText does not move the
    // position, so a second call reports id 4 again.
    EXPECT_EQ(make("Книга").RaceText, "Фрагмент 4.");
    EXPECT_EQ(make("Книга").CurrentTextId, "4");
    SetModeSettings(*db, "Книга", {{"book_poz", "10"}});
    // At position 10 every fragment has been read, and draw 6 picks fragment 7.
    fake.random.scripted = {6};
    EXPECT_EQ(make("Книга").RaceText, "Фрагмент 7.");
}

TEST_F(GeneratorTest, BookReadPastItsEndDrawsOnlyTheFragmentsItHas)
{
    const QStringList fragments{"Раз.", "Два.", "Три."};
    // Every race after the end moves the position on; three more races than fragments.
    fakes::addMode(*db, {"Книга", "book", "text", fragments, {{"book_poz", "6"}}});
    QStringList drawn;
    for (int draw = 0; draw < 6; ++draw) {
        fake.random.scripted = {draw};
        drawn << make("Книга").RaceText;
    }
    // Position 6 lies past the three fragments, and the draws only ever land on those three, with
    // no prompt.
    EXPECT_EQ(drawn, (QStringList{"Раз.", "Два.", "Три.", "Раз.", "Два.", "Три."}));
    EXPECT_TRUE(fake.prompts.messages.isEmpty());
}

TEST_F(GeneratorTest, TrainerUsesBookRuleWithItsOwnKind)
{
    fakes::addMode(*db, {"Обучение", "trainer", "text", {"фыва олдж", "йцук"}});
    // Without a stored position the trainer starts at its first exercise and reports kind trainer.
    const RaceTextResult result = make("Обучение");
    EXPECT_EQ(result.RaceText, "фыва олдж");
    EXPECT_EQ(result.TextKind, "trainer");
}

TEST_F(GeneratorTest, MemorisationHidesWordsInViewOnly)
{
    fakes::addMode(*db,
                   {"Стихи", "book", "zubr", {"Первый.", "Мама мыла раму."}, {{"book_poz", "1"}, {"prohod", "2"}}});
    const RaceTextResult result = make("Стихи");
    // The typed text keeps all words, and the kind reported is book.
    EXPECT_EQ(result.RaceText, "Мама мыла раму.");
    EXPECT_EQ(result.shownText, "Мама **** раму.");
    EXPECT_EQ(result.TextKind, "book");
}

TEST_F(GeneratorTest, MarathonOfTextsCutsFirstWindow)
{
    const QString source = textWithSentenceEnds(1000, {340, 700});
    fakes::addMode(*db, {"Марафон", "marathon", "text", {source}});
    const RaceTextResult result = make("Марафон");
    // The first window closes at the end at 340, and the rest starts after the space at 341.
    EXPECT_EQ(result.RaceText, source.left(340));
    EXPECT_EQ(result.MarathonRest.rest().toString(), source.mid(341));
    EXPECT_EQ(result.TextKind, "marathon");
    // For a marathon of texts the id is the source row's own.
    EXPECT_EQ(result.CurrentTextId, "1");
    EXPECT_EQ(result.trackMaximum, 8000) << "10 minutes of 800 characters";
}

TEST_F(GeneratorTest, BookMarathonStartsAtTypedPosition)
{
    const QString source = textWithSentenceEnds(2000, {700, 1400});
    // A book marathon starts at the typed position, 299.
    fakes::addMode(*db, {"Книжный марафон", "marathon", "book", {source}, {{"book_poz", "299"}}});
    const RaceTextResult result = make("Книжный марафон");
    // At least 301 characters from 299 reach 600, and the next end at 700 gives 700 - 299 = 401
    // characters.
    EXPECT_EQ(result.RaceText, source.mid(299, 401));
    EXPECT_EQ(result.MarathonRest.rest().toString(), source.mid(701));
    EXPECT_EQ(result.CurrentTextId, "1");
}

TEST_F(GeneratorTest, BadLengthEndsProgramWithKindsCode)
{
    // A non-numeric dlina for kind liter ends the program with R_t5.
    fakes::addMode(*db, {"Буквы", "liter", "text", {"x"}, {{"dlina", "много"}}});
    EXPECT_THROW(make("Буквы"), TerminationRequested);
    EXPECT_EQ(fake.prompts.messages, QStringList{"Программа будет закрыта. Код ошибки: R_t5"});
}

TEST_F(GeneratorTest, FragmentBeyondTableEndsProgram)
{
    // Position 5 in a memorisation book with one fragment ends the program with R_t9.
    fakes::addMode(*db, {"Книга", "book", "zubr", {"один"}, {{"book_poz", "5"}}});
    EXPECT_THROW(make("Книга"), TerminationRequested);
    EXPECT_EQ(fake.prompts.messages, QStringList{"Программа будет закрыта. Код ошибки: R_t9"});
}

TEST_F(GeneratorTest, UnknownKindGivesEmptyText)
{
    fakes::addMode(*db, {"Странный", "other", "text"});
    // Kind "other" gives an empty text and kind, and no prompt.
    const RaceTextResult result = make("Странный");
    EXPECT_TRUE(result.RaceText.isEmpty());
    EXPECT_TRUE(result.TextKind.isEmpty());
    EXPECT_TRUE(fake.prompts.messages.isEmpty());
}

struct MalformedMode {
    // Test name, also used as the instance name.
    const char *name;
    const char *type;
    const char *subtype;
    QMap<QString, QString> settings;
    // Error code expected after the fixed message prefix.
    const char *code;
};

std::ostream &operator<<(std::ostream &out, const MalformedMode &m)
{
    // Only the name is printed.
    return out << m.name;
}

class MalformedModeTest : public GeneratorTest, public ::testing::WithParamInterface<MalformedMode> {};

// Settings from a hand-edited file or a third-party dictionary end the program
// with the kind's code, never with a crash or an endless loop.
TEST_P(MalformedModeTest, EndsWithTheKindsCode)
{
    // Each case installs the same two fragments under its own kind and settings.
    const MalformedMode &m = GetParam();
    fakes::addMode(*db, {"Странный", m.type, m.subtype, {"Первый.", "Второй."}, m.settings});
    EXPECT_THROW(make("Странный"), TerminationRequested);
    EXPECT_EQ(fake.prompts.messages, QStringList{QStringLiteral("Программа будет закрыта. Код ошибки: ") + m.code});
}

// Digits, letters, liter and phrases each end with their own code. Every book and memorisation
// case, in any range, uses R_t9; exercises use R_t10 and book marathons R_t89.
INSTANTIATE_TEST_SUITE_P(
    Modes, MalformedModeTest,
    ::testing::Values(
        MalformedMode{"negative_digits_length", "digits", "text", {{"dlina", "-5"}}, "R_t3"},
        MalformedMode{"negative_letters_length", "letters", "text", {{"dlina", "-1"}}, "R_t4"},
        MalformedMode{"negative_phrases_length", "slova", "text", {{"dlina", "-300"}}, "R_t6"},
        MalformedMode{"length_beyond_64_bits", "liter", "text", {{"dlina", "99999999999999999999"}}, "R_t5"},
        MalformedMode{"book_without_fragments", "book", "text", {{"book_len", "0"}, {"book_poz", "0"}}, "R_t9"},
        MalformedMode{"book_negative_length", "book", "text", {{"book_len", "-4"}, {"book_poz", "0"}}, "R_t9"},
        MalformedMode{"book_negative_position", "book", "text", {{"book_poz", "-1"}}, "R_t9"},
        MalformedMode{"book_both_negative", "book", "text", {{"book_len", "-5"}, {"book_poz", "-3"}}, "R_t9"},
        MalformedMode{"memorisation_last_int", "book", "zubr", {{"book_poz", "2147483647"}}, "R_t9"},
        MalformedMode{"memorisation_negative", "book", "zubr", {{"book_poz", "-3"}}, "R_t9"},
        MalformedMode{"memorisation_last_int64", "book", "zubr", {{"book_poz", "9223372036854775807"}}, "R_t9"},
        MalformedMode{"book_read_beyond_int", "book", "text", {{"book_len", "5"}, {"book_poz", "4294967296"}}, "R_t9"},
        MalformedMode{"exercises_without_any", "trainer", "text", {{"book_len", "0"}, {"book_poz", "0"}}, "R_t10"},
        MalformedMode{"book_marathon_negative", "marathon", "book", {{"book_poz", "-1"}}, "R_t89"},
        MalformedMode{"book_marathon_beyond_end", "marathon", "book", {{"book_poz", "9000"}}, "R_t89"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GeneratorTest, HugeLengthIsCutToWhatARaceHolds)
{
    fakes::addMode(*db, {"Цифры", "digits", "text", {"x"}, {{"dlina", "100000000"}}});
    const qsizetype length = make("Цифры").RaceText.size();
    // 100000000 is cut to the race limit. The stop is added after the last whole number, so the
    // text runs a few characters past 10000.
    EXPECT_GT(length, 10000);
    EXPECT_LT(length, 10020);
}

TEST_F(GeneratorTest, PhrasesAreDrawnRowByRowUntilTheLength)
{
    fakes::addMode(*db, {"Фразы", "slova", "text", {"кот", "дом", "лес"}, {{"dlina", "10"}}});
    // Deleting id 2 and inserting сад leaves the rows кот, лес, сад in table order.
    db->Execute("DELETE FROM " + EncodeModeName("Фразы") + " WHERE id = 2");
    db->Execute("INSERT INTO " + EncodeModeName("Фразы") + " (text) VALUES ('сад')");
    // Draws 2, 0, 1 pick сад, кот, лес. The third word lifts the length to 11, at least 10, so the
    // stop closes the text.
    fake.random.scripted = {2, 0, 1};
    EXPECT_EQ(make("Фразы").RaceText, "сад кот лес.");
}

TEST_F(GeneratorTest, PhrasesThatAreAllEmptyGiveFullStop)
{
    fakes::addMode(*db, {"Пустые", "slova", "text", {"", "", ""}, {{"dlina", "300"}}});
    // When every phrase is empty, length 300 is never reached by text, yet the result is only the
    // stop.
    EXPECT_EQ(make("Пустые").RaceText, ".");
    fakes::addMode(*db, {"Почти", "slova", "text", {"", "кот"}, {{"dlina", "7"}}});
    EXPECT_EQ(make("Почти").RaceText.count("кот"), 2) << "an empty phrase among others adds only its space";
}

TEST_F(GeneratorTest, RowIdsAtTheEndsOfTheirRangeStillFindTheRow)
{
    fakes::addMode(*db, {"Края", "text", "text", {"первый"}});
    // Ids at both ends of the 32- and 64-bit ranges, each stored with its own id as text, sort
    // around id 1.
    for (const char *id : {"-2147483648", "2147483647", "-9223372036854775808", "9223372036854775807"})
        db->Execute("INSERT INTO " + EncodeModeName("Края") + " (id, text) VALUES (?, ?)",
                    {id, QString::fromLatin1(id)});
    QStringList picked;
    for (int k = 0; k < 5; ++k) {
        fake.random.scripted = {k};
        picked << make("Края").RaceText;
    }
    // Draws 0 to 4 find each row in id order.
    EXPECT_EQ(picked,
              (QStringList{"-9223372036854775808", "-2147483648", "первый", "2147483647", "9223372036854775807"}));
}

// Another program holding the file is no fault of the mode: the program is not
// ended with the kind's code; the caller learns why, and the next text comes
// once the file is free. (Waits out the busy time-out of 3 s.)
TEST_F(GeneratorTest, FileHeldByAnotherProgramEndsNothingAndTheNextTextComesOnceItIsFree)
{
    fakes::addMode(*db, {"T", "text", "text", {"первый", "второй"}});
    RaceTextGenerator generator(*db, fake.random, guard);
    const ModeKind kind = LoadModeKind(*db, "T");
    // A first call on a free file lets the generator count the two rows.
    generator.MakeRaceText("T", kind, 5, "1");
    auto other = Database::OpenDatabase(path());
    // An exclusive transaction on another connection blocks this one until the busy time-out
    // expires.
    other->Execute("BEGIN EXCLUSIVE");
    try {
        generator.MakeRaceText("T", kind, 5, "1");
        ADD_FAILURE() << "a text was made from a file held by another program";
    } catch (const DatabaseError &error) {
        // The failure comes as a DatabaseError whose message says the file is held by another
        // program, and it is not a termination.
        EXPECT_TRUE(StorageFailureMessage(error).contains("занят другой программой"));
    }
    EXPECT_TRUE(fake.prompts.messages.isEmpty());
    // After the lock is released, draw 1 returns the second row from the same generator.
    other->Execute("ROLLBACK");
    fake.random.scripted = {1};
    EXPECT_EQ(generator.MakeRaceText("T", kind, 5, "1").RaceText, "второй");
}

} // namespace
