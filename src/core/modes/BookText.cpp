#include "modes/BookText.h"

#include "modes/DictionaryTexts.h"
#include "util/TextDecoding.h"

namespace tesmi {

namespace {

constexpr int kBookRounds = 11; // rounds of tidying a book at most

bool endsSentenceBeforeSpace(QChar c)
{
    return c == u'.' || c == u'!' || c == u'?';
}

bool endsSentenceAtLineEnd(QChar c)
{
    return c == u';' || endsSentenceBeforeSpace(c);
}

// Index of the first sentence end at or after `from` (with its separator after it), or -1.
qsizetype sentenceEnd(const QString &text, qsizetype from)
{
    for (qsizetype i = from; i + 1 < text.size(); ++i) {
        const QChar next = text.at(i + 1);
        if ((next == u' ' && endsSentenceBeforeSpace(text.at(i)))
            || (next == u'\n' && endsSentenceAtLineEnd(text.at(i))))
            return i;
    }
    return -1;
}

// A fragment that finds no sentence end within one race's length ends at the
// last space or line break there (or at the length, where there is none), so
// that every fragment is dealt whole. Returns where the next one starts.
qsizetype cutShort(const QString &text, qsizetype start, QStringList &fragments)
{
    const qsizetype reach = start + kLongestRaceText;
    for (qsizetype i = reach; i > start; --i) {
        if (text.at(i) == u' ' || text.at(i) == u'\n') {
            fragments << text.mid(start, i - start);
            return i + 1;
        }
    }
    fragments << text.mid(start, kLongestRaceText);
    return reach;
}

} // namespace

QString PrepareBookText(QString text)
{
    text = WithLineFeeds(std::move(text));
    static const std::pair<QString, QString> replacements[] = {
        {QStringLiteral("\n\n"), QStringLiteral("\n")}, {QStringLiteral(" \n"), QStringLiteral("\n")},
        {QStringLiteral("\n "), QStringLiteral("\n")},  {QStringLiteral("\t"), QStringLiteral(" ")},
        {QStringLiteral("·"), QStringLiteral(" ")},     {QStringLiteral("  "), QStringLiteral(" ")},
    };
    for (int round = 0; round < kBookRounds; ++round) {
        const qsizetype before = text.size();
        for (const auto &[from, to] : replacements)
            text.replace(from, to);
        // Only the tab and the middle dot keep the length; they are gone after one round.
        if (text.size() == before && round > 0)
            break;
    }
    return text;
}

QStringList CutBookFragments(const QString &prepared, int minimum)
{
    QStringList fragments;
    qsizetype start = 0;
    // Positions are scanned once: a sentence end found beyond one race's reach
    // is kept while the fragments before it are cut short.
    qsizetype end = 0;
    while (prepared.size() - start > minimum) {
        if (end >= 0 && end < start + minimum)
            end = sentenceEnd(prepared, start + minimum);
        if (end >= 0 && end - start < kLongestRaceText) {
            fragments << prepared.mid(start, end - start + 1);
            start = end + 2;
        } else if (prepared.size() - start > kLongestRaceText) {
            start = cutShort(prepared, start, fragments);
        } else {
            break;
        }
    }
    const QString rest = prepared.mid(start);
    if (fragments.isEmpty() || !rest.trimmed().isEmpty())
        fragments << rest;
    return fragments;
}

int EstimatedFragments(qsizetype length, int minimum)
{
    return int(length / std::max(minimum, 1) + 1);
}

QString PrepareMarathonText(QString text)
{
    text.replace(QStringLiteral("…"), QStringLiteral("..."));
    for (const QChar opening : {u'{', u'['})
        text.replace(opening, u'(');
    for (const QChar closing : {u'}', u']'})
        text.replace(closing, u')');
    text.replace(u'\u00B0', u'\u043E'); // the degree sign, the Cyrillic letter
    text.replace(u'§', u'#');
    return text;
}

} // namespace tesmi
