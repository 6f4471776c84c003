#include "stats/WeakSpotPractice.h"

#include "platform/RandomSource.h"
#include "stats/KeyStatistics.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace tesmi {

namespace {

// What practice aims at: single characters and letter pairs.
struct WeakSpots {
    QSet<QChar> chars;
    QSet<QString> pairs;

    bool empty() const { return chars.isEmpty() && pairs.isEmpty(); }
};

// A key clearly slower than the user's own mean is a weak one too.
constexpr double kSlowerThanUsual = 1.2;

// Of the weakest keys, those worse than the user's own average; the characters
// most often mistyped; the slowest pairs.
WeakSpots weakSpotsOf(const KeyFigures &figures)
{
    CharTally overall;
    for (const CharTally &tally : figures.chars)
        overall += tally;
    WeakSpots spots;
    for (const QChar c : WeakestKeys(figures.chars, KeyStatistics::kListLength)) {
        const CharTally &tally = figures.chars[c];
        if (Accuracy(tally) < Accuracy(overall) || MeanMs(tally) > MeanMs(overall) * kSlowerThanUsual)
            spots.chars.insert(c);
    }
    for (const Confusion &confusion : figures.confusions) {
        if (confusion.expected.isLetter())
            spots.chars.insert(confusion.expected.toLower());
    }
    for (const PairFigure &pair : figures.slowPairs)
        spots.pairs.insert(QString(pair.first.toLower()) + pair.second.toLower());
    return spots;
}

// Distinct words of two letters or more, lower-cased.
QStringList wordsOf(const QStringList &texts)
{
    QSet<QString> seen;
    QStringList words;
    for (const QString &text : texts) {
        QString word;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i].isLetter()) {
                word += text[i].toLower();
                continue;
            }
            if (word.size() >= 2 && !seen.contains(word)) {
                seen.insert(word);
                words << word;
            }
            word.clear();
        }
    }
    return words;
}

// How many weak spots a word holds; a pair counts twice, as it is two keys.
int scoreOf(const QString &word, const WeakSpots &spots)
{
    int score = 0;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (spots.chars.contains(word[i]))
            ++score;
        if (i > 0 && spots.pairs.contains(word.mid(i - 1, 2)))
            score += 2;
    }
    return score;
}

} // namespace

QString MakeWeakSpotText(const KeyFigures &figures, const QStringList &texts, int length, RandomSource &random)
{
    const WeakSpots spots = weakSpotsOf(figures);
    if (spots.empty())
        return {};
    QStringList candidates;
    std::vector<int> cumulative; // running sum of the candidates' scores, for a draw weighted by score
    for (const QString &word : wordsOf(texts)) {
        const int score = scoreOf(word, spots);
        if (score == 0)
            continue;
        candidates << word;
        cumulative.push_back((cumulative.empty() ? 0 : cumulative.back()) + score);
    }
    if (candidates.isEmpty())
        return {};
    QStringList practice;
    qsizetype practiceLength = -1;
    while (practiceLength < length) {
        const int drawn = random.below(cumulative.back());
        const auto at = std::upper_bound(cumulative.begin(), cumulative.end(), drawn) - cumulative.begin();
        const QString &word = candidates[at];
        // The same word twice running reads as a stutter, when there is a choice.
        if (candidates.size() > 1 && !practice.isEmpty() && practice.back() == word)
            continue;
        practice << word;
        practiceLength += word.size() + 1;
    }
    return practice.join(u' ');
}

} // namespace tesmi
