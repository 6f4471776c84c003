/*
 * Three text cleaners, each returning a new string: trimming codes 0 to 32 at both ends,
 * flattening to one line, and replacing characters servers refuse with spaces.
 */
#include "util/PlainText.h"

namespace tesmi {

QString TrimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 0x20)
        ++first;
    while (last > first && text[last - 1].unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

QString FlattenToOneLine(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
        // Line breaks are turned into spaces first, so "a\r\n b" collapses to "a b". A leading run
        // still leaves one space.
        if (c == ' ' && result.endsWith(' '))
            continue;
        result += c;
    }
    return result;
}

QString UnsendableAsSpaces(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            c = u' ';
    }
    return text;
}

} // namespace tesmi
