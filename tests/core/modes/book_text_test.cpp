#include "modes/BookText.h"
#include "modes/DictionaryTexts.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

TEST(BookTextTest, PreparationTidiesSpacesAndLineBreaks)
{
    EXPECT_EQ(PrepareBookText("a\n\n\nb  c\t·d \n e"), "a\nb c d\ne");
    EXPECT_EQ(PrepareBookText("Глава.\r\n\r\n  Текст."), "Глава.\nТекст.");
    // A tab before a line break becomes a space the next round removes.
    EXPECT_EQ(PrepareBookText("a\t\nb"), "a\nb");
    // Eleven rounds halve a run of spaces eleven times: 4096 spaces leave two.
    EXPECT_EQ(PrepareBookText("a" + QString(4096, ' ') + "b"), "a  b");
}

// A text of `length` letters with ". " at the given 1-based positions.
QString withSentenceEnds(int length, std::initializer_list<int> ends)
{
    QString text(length, u'ж');
    for (const int end : ends) {
        text[end - 1] = u'.';
        text[end] = u' ';
    }
    return text;
}

TEST(BookTextTest, FragmentsEndAtTheFirstSentenceEndPastTheMinimum)
{
    // Ends at 5 (too early), 12 and 30; the minimum is 10.
    const QString text = withSentenceEnds(40, {5, 12, 30});
    const QStringList fragments = CutBookFragments(text, 10);
    ASSERT_EQ(fragments.size(), 3);
    EXPECT_EQ(fragments[0], text.left(12));
    // The next fragment starts after the separating space; its own first
    // sentence end past ten characters is the one at 30.
    EXPECT_EQ(fragments[1], text.mid(13, 17));
    EXPECT_EQ(fragments[2], text.mid(31));
}

TEST(BookTextTest, ASentenceEndAtALineEndCountsSemicolonsToo)
{
    const QString text = QString(12, u'ж') + ";\n" + QString(12, u'ж') + "; " + QString(12, u'ж');
    EXPECT_EQ(CutBookFragments(text, 10),
              QStringList({QString(12, u'ж') + ";", QString(12, u'ж') + "; " + QString(12, u'ж')}));
}

TEST(BookTextTest, ShortBooksAndRestsWithoutASentenceEnd)
{
    const QString shortBook = withSentenceEnds(250, {100, 200});
    EXPECT_EQ(CutBookFragments(shortBook, 400), QStringList({shortBook}));
    // Past the minimum there is no sentence end: the rest is the last fragment.
    const QString noEnd = withSentenceEnds(30, {5});
    EXPECT_EQ(CutBookFragments(noEnd, 10), QStringList({noEnd}));
    // A book ending in a sentence end leaves no empty fragment behind.
    const QString ending = QString(12, u'ж') + ". ";
    EXPECT_EQ(CutBookFragments(ending, 10), QStringList({QString(12, u'ж') + "."}));
}

// However long a stretch without a sentence end, every fragment fits one race
// and the fragments, put back together, are the book.
struct LongStretchCase {
    const char *name;
    QString text;
    QString separator; // what the cuts took out between fragments
    qsizetype firstFragment;
};

TEST(BookTextTest, NoFragmentIsLongerThanARace)
{
    const QString words = QStringLiteral("слово ").repeated(45000).trimmed(); // 269 999 characters
    const QString lines = QStringLiteral("строка\n").repeated(40000).chopped(1);
    const QString lateEnd = words.left(149999) + ". " + QString(20, u'ж');
    const LongStretchCase cases[] = {
        {"no_space_at_all", QString(250001, u'ж'), "", kLongestRaceText},
        {"words_without_sentence_ends", words, " ", 99995},
        {"lines_without_sentence_ends", lines, "\n", 99994},
        {"sentence_end_out_of_reach", lateEnd, " ", 99995},
    };
    for (const LongStretchCase &c : cases) {
        const QStringList fragments = CutBookFragments(c.text, 400);
        ASSERT_GT(fragments.size(), 1) << c.name;
        EXPECT_EQ(fragments.first().size(), c.firstFragment) << c.name;
        for (const QString &fragment : fragments)
            EXPECT_LE(fragment.size(), kLongestRaceText) << c.name;
        if (c.text == lateEnd)
            EXPECT_TRUE(fragments.at(1).endsWith(u'.')) << "the sentence end in reach ends its fragment";
        else
            EXPECT_EQ(fragments.join(c.separator), c.text) << c.name;
    }
}

TEST(BookTextTest, EstimateIsLengthOverMinimumPlusOne)
{
    EXPECT_EQ(EstimatedFragments(250, 400), 1);
    EXPECT_EQ(EstimatedFragments(800, 400), 3);
    EXPECT_EQ(EstimatedFragments(2500000, 400), 6251);
}

TEST(MarathonTextTest, ReplacesTheSignsARaceCannotType)
{
    EXPECT_EQ(PrepareMarathonText("Так… {a} [b] 5° §3"), "Так... (a) (b) 5\u043E #3");
}

} // namespace
