/*
 * Keeps the auto-replace words in the _AZ table and finds them in a text. The matcher folds every
 * non-empty word to lower case once. matches splits the text at delimiter characters and tests
 * each piece as it stands, or with a parenthesis or a straight double quote at either end or both.
 * Each hit is recorded by its start index and the index just past its end.
 */
#include "race/AutoReplace.h"

#include "storage/Database.h"

namespace tesmi {

namespace {

const QString kTable = QStringLiteral("_AZ");

bool isPieceDelimiter(QChar c)
{
    // Quotes and parentheses are not delimiters, so they stay in the piece for matchesPiece to
    // strip.
    static const QString delimiters = QStringLiteral(".!? …;:,-");
    return delimiters.contains(c);
}

} // namespace

QStringList LoadAutoReplaceWords(Database &db)
{
    if (!db.TableExists(kTable))
        return {};
    return db.QueryColumn(QStringLiteral("SELECT text FROM %1").arg(QuoteIdentifier(kTable)));
}

void StoreAutoReplaceWords(Database &db, const QStringList &words)
{
    // Dropping and recreating the table restarts the ids, so rows come back in the order of the
    // list.
    db.Execute(QStringLiteral("drop  table if exists %1").arg(kTable));
    db.Execute(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, text TEXT)").arg(kTable));
    Statement insert(db, QStringLiteral("insert into %1 (text) values(?)").arg(kTable));
    for (const QString &word : words)
        insert.run({word});
}

AutoReplaceMatcher::AutoReplaceMatcher(const QStringList &words)
{
    for (const QString &word : words) {
        // An empty row would turn lone quotes green.
        if (!word.isEmpty())
            words_.insert(word.toLower());
    }
}

bool AutoReplaceMatcher::matchesPiece(const QString &piece) const
{
    const QString folded = piece.toLower();
    const auto enclosedBy = [&](const QString &open, const QString &close) {
        // The piece must be longer than its wrappers, so the inner word is never empty; a lone "("
        // matches nothing.
        return folded.size() > open.size() + close.size() && folded.startsWith(open) && folded.endsWith(close)
               && words_.contains(folded.mid(open.size(), folded.size() - open.size() - close.size()));
    };
    static const QString none;
    static const QString paren = QStringLiteral("(");
    static const QString closeParen = QStringLiteral(")");
    static const QString quote = QStringLiteral("\"");
    return words_.contains(folded) || enclosedBy(paren, closeParen) || enclosedBy(paren, none)
           || enclosedBy(none, closeParen) || enclosedBy(quote, quote) || enclosedBy(none, quote)
           || enclosedBy(quote, none);
}

QList<WordRange> AutoReplaceMatcher::matches(const QString &text) const
{
    QList<WordRange> found;
    if (words_.isEmpty())
        return found;
    int start = 0;
    // i runs one past the end, so the last piece is tested without a trailing delimiter.
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isPieceDelimiter(text[i]))
            continue;
        // Adjacent delimiters give empty pieces, which are skipped. In "да, (нет)" the hits are
        // [0,2) and [4,9).
        if (i > start && matchesPiece(text.mid(start, i - start)))
            found.append({start, i});
        start = i + 1;
    }
    return found;
}

} // namespace tesmi
