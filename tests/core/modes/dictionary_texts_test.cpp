/*
 * Checks how the boxes a user types into become stored texts. SplitTexts cuts a box into
 * paragraphs and SplitPhrases into lines, and a true flag, as on creation, also runs
 * StripLeadingQuotes on each piece. The split helpers take plain strings and are called directly.
 * StoreModeTexts writes inside a Transaction that the caller owns and commits before the rows are
 * read back.
 */
#include "modes/DictionaryTexts.h"

#include "storage/ModeName.h"

#include "ModeFixture.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

// A case name for PrintTo, the typed box, and the texts expected with the creation flag off.
struct SplitCase {
    const char *name;
    QString box;
    QStringList texts;
};

void PrintTo(const SplitCase &c, std::ostream *out)
{
    *out << c.name;
}

class SplitTextsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextsTest, GivesTheParagraphsAsTexts)
{
    EXPECT_EQ(SplitTexts(GetParam().box, false), GetParam().texts);
}

// Paragraphs end at empty lines, however many there are, and lines within a paragraph are joined
// with nothing added, so a trailing space keeps the words apart. A line under three characters
// also ends a text and is dropped. CRLF and a text view's paragraph separator count as breaks, and
// a box of nothing but breaks gives no texts.
INSTANTIATE_TEST_SUITE_P(
    Boxes, SplitTextsTest,
    ::testing::Values(
        SplitCase{"two paragraphs", "Первый текст.\n\nВторой текст.\n\n", {"Первый текст.", "Второй текст."}},
        SplitCase{
            "three empty lines between", "Первый текст.\n\n\n\nВторой текст.", {"Первый текст.", "Второй текст."}},
        SplitCase{
            "lines of a paragraph joined with nothing", "Начало \nи конец.\n\nДругой.", {"Начало и конец.", "Другой."}},
        SplitCase{
            "a line under three characters ends a text", "Текст один\nab\nТекст два", {"Текст один", "Текст два"}},
        SplitCase{"Windows line breaks", "Раз два.\r\n\r\nТри четыре.\r\n", {"Раз два.", "Три четыре."}},
        SplitCase{"paragraph separators of a text view",
                  QString("Раз два.") + QChar::ParagraphSeparator + QChar::ParagraphSeparator + "Три четыре.",
                  {"Раз два.", "Три четыре."}},
        SplitCase{"quotation marks kept", "«Цитата» здесь.\n\n", {"«Цитата» здесь."}},
        SplitCase{"only line breaks", "\n\n\n\n\n\n", {}},
        SplitCase{"a last single character is not a text", "Первый текст.\n\nX", {"Первый текст."}}));

TEST(SplitTextsTest, CreationDropsLeadingQuotationMarks)
{
    // With the flag on, « is dropped from the first text, and both the straight and the curly mark
    // from the second.
    EXPECT_EQ(SplitTexts("«Цитата» здесь.\n\n\"“Двойная”\n", true), (QStringList{"Цитата» здесь.", "Двойная”"}));
}

TEST(SplitPhrasesTest, TakesLinesLastFirstAndSkipsBlankOnes)
{
    // Lines come out last first. Empty lines and lines of exactly one space are skipped, but a
    // line of two spaces is kept.
    EXPECT_EQ(SplitPhrases("A\nB\nC\n", false), (QStringList{"C", "B", "A"}));
    EXPECT_EQ(SplitPhrases("раз\n\n \nдва\n", false), (QStringList{"два", "раз"}));
    EXPECT_EQ(SplitPhrases("  \n", false), (QStringList{"  "})) << "only a line of exactly one space is blank";
}

TEST(SplitPhrasesTest, CreationDropsLeadingQuotationMarks)
{
    // On creation the leading « is stripped, and a line left empty after stripping is dropped.
    EXPECT_EQ(SplitPhrases("«Привет»\nмир", true), (QStringList{"мир", "Привет»"}));
    EXPECT_EQ(SplitPhrases("«\nмир", true), (QStringList{"мир"})) << "a line of a quotation mark alone is blank";
}

TEST(StripLeadingQuotesTest, DropsOneOfEachKindInItsOrder)
{
    // Each kind of mark is removed at most once, in a fixed order. So in »" only » goes, because "
    // is checked earlier in the order and is only reached as the first character when it is too
    // late.
    EXPECT_EQ(StripLeadingQuotes("\"«„“”»‘’текст"), "текст");
    EXPECT_EQ(StripLeadingQuotes("««текст"), "«текст") << "one of each kind";
    EXPECT_EQ(StripLeadingQuotes("»\"текст"), "\"текст") << "kinds are looked for in their order";
    EXPECT_EQ(StripLeadingQuotes("текст»"), "текст»");
}

class StoreModeTextsTest : public fakes::TempDatabaseTest {};

TEST_F(StoreModeTextsTest, FirstTextGoesToRowOneAndTheRestFollowWithProgress)
{
    fakes::addMode(*db, {"Мой", "text", "text", {""}});
    QList<qsizetype> done;
    // StoreModeTexts runs inside the caller's transaction, which is committed before the rows are
    // read.
    Transaction transaction(*db);
    // The first text fills row 1 and is not reported, so progress comes as (2, 3) and then (3, 3).
    StoreModeTexts(*db, "Мой", {"раз", "два", "три"}, [&](qsizetype d, qsizetype total) {
        EXPECT_EQ(total, 3);
        done << d;
    });
    transaction.commit();
    EXPECT_EQ(ReadModeTexts(*db, "Мой"), (QStringList{"раз", "два", "три"}));
    EXPECT_EQ(done, (QList<qsizetype>{2, 3}));
}

} // namespace
