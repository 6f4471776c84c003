#include "modes/DictionaryTexts.h"

#include "storage/Database.h"
#include "storage/ModeName.h"

namespace tesmi {

namespace {

constexpr qsizetype kShortLine = 3; // a line this short ends a text

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// The lines of a text box, whatever its line breaks; a break at the very end
// starts no further line.
QList<QStringView> boxLines(const QString &box)
{
    QList<QStringView> lines;
    const auto add = [&](qsizetype start, qsizetype end) {
        QStringView line = QStringView(box).mid(start, end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines.append(line);
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < box.size(); ++i) {
        if (isLineBreak(box[i])) {
            add(start, i);
            start = i + 1;
        }
    }
    if (start < box.size())
        add(start, box.size());
    return lines;
}

} // namespace

std::optional<QString> TextTooLongRefusal(const QStringList &texts)
{
    if (std::any_of(texts.cbegin(), texts.cend(), [](const QString &text) { return text.size() > kLongestRaceText; }))
        return kTextTooLongMessage;
    return std::nullopt;
}

QString StripLeadingQuotes(const QString &text)
{
    static const QString quotes = QStringLiteral("\"«„“”»‘’");
    QString stripped = text;
    for (const QChar quote : quotes) {
        if (stripped.startsWith(quote))
            stripped.remove(0, 1);
    }
    return stripped;
}

QStringList SplitTexts(const QString &box, bool stripQuotes)
{
    const QList<QStringView> lines = boxLines(box);
    QStringList texts;
    qsizetype first = 0;
    // Line breaks count two characters, as the box's own text writes them: what
    // is left is one character or none once the last line has at most one.
    const auto moreThanOneCharacterLeft = [&] {
        const qsizetype left = lines.size() - first;
        return left > 1 || (left == 1 && lines[first].size() > 1);
    };
    while (moreThanOneCharacterLeft()) {
        qsizetype end = first + 1;
        while (end < lines.size() && lines[end].size() >= kShortLine)
            ++end;
        QString text;
        for (qsizetype i = first; i < end; ++i)
            text += lines[i];
        if (stripQuotes)
            text = StripLeadingQuotes(text);
        if (!text.isEmpty())
            texts.append(text);
        first = end + 1; // the short line goes with its text
    }
    return texts;
}

QStringList SplitPhrases(const QString &box, bool stripQuotes)
{
    const QList<QStringView> lines = boxLines(box);
    QStringList phrases;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString phrase = stripQuotes ? StripLeadingQuotes(lines[i].toString()) : lines[i].toString();
        if (phrase.isEmpty() || phrase == QStringLiteral(" "))
            continue;
        phrases.append(phrase);
    }
    return phrases;
}

void StoreModeTexts(Database &db, const QString &mode, const QStringList &texts, const Progress &progress)
{
    if (texts.isEmpty())
        return;
    const QString table = QuoteIdentifier(EncodeModeName(mode));
    // Not through SetModeSettings, which keeps quiet about a failed write.
    db.Execute(QStringLiteral("UPDATE %1 SET text = ? WHERE id = 1").arg(table), {texts.front()});
    Statement append(db, QStringLiteral("INSERT INTO %1 (text) VALUES (?)").arg(table));
    for (qsizetype i = 1; i < texts.size(); ++i) {
        append.run({texts[i]});
        if (progress)
            progress(i + 1, texts.size());
    }
}

QStringList ReadModeTexts(Database &db, const QString &mode)
{
    return db.QueryColumn(QStringLiteral("SELECT text FROM %1 ORDER BY id").arg(QuoteIdentifier(EncodeModeName(mode))));
}

} // namespace tesmi
