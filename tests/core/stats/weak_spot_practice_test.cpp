/*
 * Checks MakeWeakSpotText, which builds a practice text from words of given source texts and is
 * steered by per-key figures. weakFigures supplies figures in which a few keys stand out and
 * spotsIn counts weak characters. The first test runs fifty seeds and checks where the words come
 * from, how long the text is and how densely the weak characters appear. The second checks that
 * nothing weak, or no words at all, gives empty output.
 */
#include "stats/WeakSpotPractice.h"

#include "platform/RandomSource.h"
#include "stats/KeyStatistics.h"

#include "QtPrinters.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

// Two source texts whose lowercased words are the only vocabulary the practice text may use.
const QStringList kTexts{
    QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. В чащах юга жил бы цитрус? Да, но "
                   "фальшивый экземпляр! Широкая электрификация южных губерний даст мощный толчок подъёму "
                   "сельского хозяйства."),
    QStringLiteral("Мама мыла раму, а папа читал газету. Дети играли во дворе до самого вечера, пока не стемнело. "
                   "Осенью листья желтеют и падают, зимой снег укрывает поля и леса."),
};

// "щ" and "ж" mistyped, "ы" mistaken for "и", "ст" slow; the other letters
// typed often and well.
KeyFigures weakFigures()
{
    KeyFigures figures;
    // Every listed letter gets the identical figures {100, 0, 100, 15000}, so none of them
    // outranks another and only the keys set below stand out.
    for (const QChar c : QStringLiteral("абвгдеёзийклмнопрстуфхцчшъьэюя"))
        figures.chars[c] = {100, 0, 100, 15000};
    figures.chars[u'щ'] = {10, 5, 10, 3000};
    figures.chars[u'ж'] = {20, 5, 20, 5000};
    figures.confusions << Confusion{u'ы', u'и', 12};
    figures.slowPairs << PairFigure{u'с', u'т', {20, 8000}};
    return figures;
}

// Counts each character of text found in chars, repeats included: "щщ" with {щ} gives 2.
int spotsIn(const QString &text, const QSet<QChar> &chars)
{
    int count = 0;
    for (const QChar c : text)
        count += chars.contains(c) ? 1 : 0;
    return count;
}

// Over many seeds: only words of the texts, the wanted length, and the weak
// places far more often than the texts hold them.
TEST(WeakSpotPracticeTest, PracticeDrawsOnTheWeakPlacesForEverySeed)
{
    // Vocabulary: each text is lowercased and split on runs of non-letters, so no word holds
    // punctuation or spaces.
    QSet<QString> words;
    for (const QString &text : kTexts) {
        for (const QString &word :
             text.toLower().split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts))
            words.insert(word);
    }
    // The pool is every text joined by spaces and lowercased, the baseline for weak-character
    // density.
    const QString pool = kTexts.join(u' ').toLower();
    // Of the ten weakest keys only "щ" and "ж" are worse than the rest; the
    // others only fill the list.
    const QList<QChar> weakest = WeakestKeys(weakFigures().chars, KeyStatistics::kListLength);
    ASSERT_EQ(weakest.mid(0, 2), (QList<QChar>{u'щ', u'ж'}));
    const QSet<QChar> weak{u'щ', u'ж', u'ы'};
    // poolShare is the fraction of pool characters that are щ, ж or ы; spaces count in the
    // denominator here just as they do for the practice text.
    const double poolShare = double(spotsIn(pool, weak)) / double(pool.size());

    // Each seed makes one run reproducible, and fifty of them cover many different draws.
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(seed);
        SeededRandom random(seed);
        const QString practice = MakeWeakSpotText(weakFigures(), kTexts, 300, random);
        ASSERT_GE(practice.size(), 300);
        EXPECT_LT(practice.size(), 300 + 20) << "no more than one word past the length";
        int withSpot = 0;
        const QStringList practiceWords = practice.split(u' ');
        for (const QString &word : practiceWords) {
            EXPECT_TRUE(words.contains(word)) << word.toStdString();
            // A word counts once if it holds any of the three letters or the slow pair "ст".
            withSpot += spotsIn(word, weak) > 0 || word.contains(QStringLiteral("ст")) ? 1 : 0;
        }
        EXPECT_EQ(withSpot, practiceWords.size()) << "every word holds a weak place: " << practice.toStdString();
        // The practice text must hold weak letters at no less than twice the pool's rate.
        EXPECT_GE(double(spotsIn(practice, weak)) / double(practice.size()), 2 * poolShare) << practice.toStdString();
    }
}

TEST(WeakSpotPracticeTest, NothingWeakOrNoWordsGivesNoPractice)
{
    SeededRandom random(7);
    // Empty KeyFigures leaves nothing to aim at, and a text of digits and punctuation yields no
    // words, so both calls give an empty string.
    EXPECT_EQ(MakeWeakSpotText(KeyFigures{}, kTexts, 300, random), "");
    EXPECT_EQ(MakeWeakSpotText(weakFigures(), {QStringLiteral("123 456, 7")}, 300, random), "");
}

} // namespace
