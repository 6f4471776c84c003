/*
 * Produces the text of one race, chosen by the mode's type and subtype. MakeRaceText finds the
 * kind in a table and runs its maker under a Guard code. A maker builds random digits or letters,
 * joins phrases from random rows, picks a random stored text, takes a book fragment by reading
 * position, cuts a marathon window, or hides words for memorisation. Stored rows come through
 * nthRow and randomRow, which cut a text to kLongestRaceText and use a row count cached per table
 * until the database reports changes.
 */
#include "modes/RaceText.h"

#include "modes/DictionaryTexts.h"
#include "modes/ModeSession.h"
#include "platform/RandomSource.h"
#include "storage/Database.h"
#include "storage/ModeName.h"
#include "storage/Settings.h"
#include "util/Guard.h"
#include "util/PlainText.h"

#include <climits>
#include <exception>
#include <functional>
#include <stdexcept>

namespace tesmi {

namespace {

constexpr QChar kNoBreakSpace(0x00A0);
constexpr int kMarathonWindowStart = 301; // a window ends at a sentence end from here on
constexpr int kBookMarathonChunk = 24100;

bool isSentenceEnd(QChar c)
{
    return c == '.' || c == '!' || c == '?';
}

// Whole numbers are read in 64 bits, so that no stored value overflows the
// arithmetic done on it.
qint64 parseWholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // A value that is not a whole number throws rather than reading as 0.
    if (!ok)
        throw std::invalid_argument("not a whole number: " + text.toStdString());
    return value;
}

QString randomDigits(int count, RandomSource &random)
{
    QString digits;
    for (int i = 0; i < count; ++i)
        digits += QChar('0' + random.below(10));
    return digits;
}

struct Alphabet {
    QString lower;
    QString upper;
};

const Alphabet &alphabet(bool latin)
{
    static const Alphabet latinLetters{QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
                                       QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")};
    static const Alphabet cyrillicLetters{QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя"),
                                          QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ")};
    return latin ? latinLetters : cyrillicLetters;
}

QString randomLetters(const QString &letters, int count, RandomSource &random)
{
    QString word;
    for (int i = 0; i < count; ++i)
        word += letters[random.below(int(letters.size()))];
    return word;
}

// 1-based position of the first space at or after `from`, or 0.
qsizetype spaceFrom(const QString &text, qsizetype from)
{
    // A from of 0 acts as 1. In "ab cd", from 1 returns 3; when there is no space, -1 + 1 gives 0.
    return text.indexOf(' ', std::max<qsizetype>(from, 1) - 1) + 1;
}

// Opens a pair after a word inside a sentence and closes it before that
// sentence ends.
QString insertPair(const QString &text, const QString &opening, const QString &closing, RandomSource &random)
{
    // If there is no space past the random start, or the space comes right after . ! or ?, the
    // text gets no pair.
    const qsizetype split = spaceFrom(text, random.below(140) + 1);
    if (split == 0 || (split > 1 && isSentenceEnd(text[split - 2])))
        return text;
    const QString head = text.left(split - 1);
    QString rest = text.mid(split);
    QString tail;
    // The pair must close before the sentence's first end, which is kept aside in tail.
    const auto sentenceEnd = std::find_if(rest.begin(), rest.end(), isSentenceEnd);
    if (sentenceEnd != rest.end()) {
        tail = rest.mid(sentenceEnd - rest.begin());
        rest.truncate(sentenceEnd - rest.begin());
    }
    // Example: "Ab cd, ef gh. Ij" split at its first space gives head "Ab", rest "cd, ef gh" and
    // tail ". Ij". If the space after the comma is found, the comma becomes ")", giving "Ab (cd)
    // ef gh. Ij".
    const qsizetype close = spaceFrom(rest, random.below(int(rest.size()) + 1));
    if (close == 0) {
        rest += closing;
    } else if (close > 1 && (isSentenceEnd(rest[close - 2]) || rest[close - 2] == ',')) {
        rest.replace(close - 2, 1, closing);
    } else {
        rest.insert(close - 1, closing);
    }
    return head + opening + rest + tail;
}

bool isMemorisationDelimiter(QChar c)
{
    static const QString delimiters = QStringLiteral(".!()?…;:,- ");
    return delimiters.contains(c);
}

// Runs a kind's maker under its failure code. A failure of the file itself
// (another program holds it, the disk fails) is no fault of the mode and ends
// nothing: it reaches the caller, which tells the user, and the next text can be
// asked for again.
void runUnderKindCode(const Guard &guard, const QString &code, const std::function<void()> &make)
{
    // make runs inside guard.run. A file failure is caught there and rethrown only after run
    // returns, so it leaves through this function and not through the guard; any other
    // DatabaseError is rethrown inside the guarded call.
    std::exception_ptr fileFailure;
    guard.run(code, [&] {
        try {
            make();
        } catch (const DatabaseError &error) {
            if (!IsFileFailure(error))
                throw;
            fileFailure = std::current_exception();
        }
    });
    if (fileFailure)
        std::rethrow_exception(fileFailure);
}

} // namespace

QString NormaliseStoredText(const QString &text, bool marathon)
{
    QString result = FlattenToOneLine(text);
    // A leading no-break space is dropped only for marathons, whose windows also end at one.
    if (result.startsWith(' ') || (marathon && result.startsWith(kNoBreakSpace)))
        result.remove(0, 1);
    return result;
}

QString MakeDigitsText(int length, RandomSource &random)
{
    QString text;
    // A length of 0 still gives one group. The loop stops only once the text is longer than
    // length, so the text overshoots by part of a group.
    while (text.isEmpty() || text.size() <= length) {
        text += randomDigits(random.below(4) + 1, random);
        const int m = random.below(10) + 1;
        if (m <= 2)
            text += ',' + randomDigits(m, random);
        text += ' ';
    }
    // Every group ends with a space, so the last space becomes the closing full stop.
    text.back() = '.';
    return text;
}

QString MakeLettersText(int length, bool latin, RandomSource &random)
{
    const Alphabet &letters = alphabet(latin);
    QString text;
    while (text.size() <= length) {
        const int p = random.below(200);
        const int n = random.below(8) + 1;
        QString separator;
        bool capitalised = false;
        if (p >= 35)
            separator = QStringLiteral(" ");
        else if (p >= 15 && p <= 30)
            separator = QStringLiteral(", ");
        else if (p >= 1 && p <= 14)
            separator = QStringLiteral(". "), capitalised = true;
        else if (p == 31 || p == 32)
            separator = QStringLiteral("? "), capitalised = true;
        else if (p == 33)
            separator = QStringLiteral("! "), capitalised = true;
        else
            continue; // 0 and 34 add nothing this round
        // The first word gets no separator and always opens with a capital: it has n letters when
        // the draw capitalised it, and n + 1 otherwise.
        if (!text.isEmpty())
            text += separator;
        if (capitalised)
            text += randomLetters(letters.upper, 1, random) + randomLetters(letters.lower, n - 1, random);
        else
            text += (text.isEmpty() ? randomLetters(letters.upper, 1, random) : QString())
                    + randomLetters(letters.lower, n, random);
    }
    // Any pair is inserted before the final full stop: “ ” for Latin letters, « » for Cyrillic.
    const int r = random.below(5) + 1;
    if (r == 1)
        text = insertPair(text, QStringLiteral(" ("), QStringLiteral(")"), random);
    else if (r == 2)
        text = latin ? insertPair(text, QStringLiteral(" “"), QStringLiteral("”"), random)
                     : insertPair(text, QStringLiteral(" «"), QStringLiteral("»"), random);
    return text + '.';
}

QString MakePhrasesText(const std::function<QString()> &nextPhrase, int length)
{
    QString text;
    // A length of 0 gives just "."; otherwise the last phrase may run past length.
    while (text.size() < length) {
        if (!text.isEmpty())
            text += ' ';
        text += nextPhrase();
    }
    return text + '.';
}

QString CutMarathonWindow(UnshownText &text)
{
    const QStringView rest = text.rest();
    // The search starts at index 300, so a window holds at least 301 characters unless the text
    // runs out first. Example: a full stop at index 350 followed by a space gives a 351-character
    // window and moves start by 352, past that space.
    for (qsizetype i = kMarathonWindowStart - 1; i + 1 < rest.size(); ++i) {
        if (isSentenceEnd(rest[i]) && (rest[i + 1] == ' ' || rest[i + 1] == kNoBreakSpace)) {
            text.start += i + 2;
            return rest.first(i + 1).toString();
        }
    }
    // When no sentence end is found, the whole rest is the last window and the text counts as used
    // up.
    text.start = text.source.size();
    return rest.toString();
}

QString HideWords(const QString &text, int rounds)
{
    // A value of 0 hides nothing either, because count is already 1 when it is first compared.
    if (rounds >= 6)
        return text;
    QString shown;
    shown.reserve(text.size());
    int count = 0;
    const auto add = [&](const QString &token) {
        // Spaces, empty tokens between two adjacent delimiters and single delimiters are not
        // words. Every rounds-th word turns into as many stars; for example "ab cd." with 2 rounds
        // becomes "ab **.".
        const bool word = !token.trimmed().isEmpty() && !(token.size() == 1 && isMemorisationDelimiter(token[0]));
        if (word && ++count == rounds) {
            shown += QString(token.size(), '*');
            count = 0;
        } else {
            shown += token;
        }
    };
    // A word runs to the first delimiter, or to the last character when there is
    // none; the character it stopped at is a token of its own.
    QStringView rest(text);
    while (!rest.isEmpty()) {
        qsizetype stop = std::find_if(rest.begin(), rest.end(), isMemorisationDelimiter) - rest.begin();
        // So a final "ef" with nothing after it counts as two words, "e" and "f".
        if (stop == rest.size())
            stop = rest.size() - 1;
        add(rest.left(stop).toString());
        add(rest.mid(stop, 1).toString());
        rest = rest.mid(stop + 1);
    }
    return shown;
}

RaceTextGenerator::RaceTextGenerator(Database &db, RandomSource &random, const Guard &guard)
    : db_(db), random_(random), guard_(guard)
{
}

qint64 RaceTextGenerator::intSetting(const QString &mode, const QString &column)
{
    return parseWholeNumber(GetModeSetting(db_, mode, column));
}

int RaceTextGenerator::generatedLength(const QString &mode)
{
    const qint64 length = intSetting(mode, QStringLiteral("dlina"));
    // A negative length throws; a larger one is capped at kLongestGeneratedText before it is
    // narrowed to int.
    if (length < 0)
        throw std::out_of_range("negative text length");
    return int(std::min<qint64>(length, kLongestGeneratedText));
}

qint64 RaceTextGenerator::position(const QString &mode)
{
    const qint64 typed = intSetting(mode, QStringLiteral("book_poz"));
    // No table holds more rows, nor a text more characters, than an int counts.
    if (typed < 0 || typed > INT_MAX)
        throw std::out_of_range("position out of range");
    return typed;
}

int RaceTextGenerator::rowCount(const QString &mode)
{
    // Counting reads the whole table; the count holds until rows come or go.
    const QString table = EncodeModeName(mode);
    // The cached count is reused only while db_.rowChanges reports the same change count as when
    // it was taken; any other value forces a recount.
    const quint64 changes = db_.rowChanges(table);
    const auto found = rowCounts_.constFind(table);
    if (found != rowCounts_.constEnd() && found->changes == changes)
        return found->count;
    const int count = db_.Query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QuoteIdentifier(table))).value().toInt();
    rowCounts_.insert(table, {changes, count});
    return count;
}

RaceTextGenerator::Row RaceTextGenerator::nthRow(const QString &mode, qint64 n)
{
    const QString table = QuoteIdentifier(EncodeModeName(mode));
    const int count = rowCount(mode);
    if (n < 1 || n > count)
        throw std::out_of_range("no such row");
    // Ids are dense unless texts were deleted: then the n-th row is found by id.
    const qint64 first = db_.Query(QStringLiteral("SELECT min(id) FROM %1").arg(table)).value().toLongLong();
    // Example: ids 5 to 9 in 5 rows span 4, so row 3 is read directly as id 7. After a deletion,
    // the OFFSET query walks the rows in id order instead. Either way the text is cut to
    // kLongestRaceText characters.
    const qint64 last = db_.Query(QStringLiteral("SELECT max(id) FROM %1").arg(table)).value().toLongLong();
    // Ids may span the whole 64-bit range; their distance cannot overflow unsigned.
    const QueryResult row =
        quint64(last) - quint64(first) == quint64(count - 1)
            ? db_.Query(QStringLiteral("SELECT id, substr(text, 1, ?) FROM %1 WHERE id = ?").arg(table),
                        {QString::number(kLongestRaceText), QString::number(first + n - 1)})
            : db_.Query(QStringLiteral("SELECT id, substr(text, 1, ?) FROM %1 ORDER BY id LIMIT 1 OFFSET ?").arg(table),
                        {QString::number(kLongestRaceText), QString::number(n - 1)});
    return {row.value(0), row.value(1)};
}

RaceTextGenerator::Row RaceTextGenerator::randomRow(const QString &mode)
{
    const int count = rowCount(mode);
    if (count == 0)
        throw std::out_of_range("the mode has no texts");
    try {
        return nthRow(mode, random_.below(count) + 1);
    } catch (const DatabaseError &error) {
        if (IsFileFailure(error))
            throw;
        // Rows changed behind this connection's back (another program edited the
        // file): count again once rather than fail the race.
        rowCounts_.remove(EncodeModeName(mode));
        const int recounted = rowCount(mode);
        // Only one recount and redraw is tried; if they fail, the error propagates.
        if (recounted == 0)
            throw std::out_of_range("the mode has no texts");
        return nthRow(mode, random_.below(recounted) + 1);
    }
}

void RaceTextGenerator::makePhrases(const QString &mode, RaceTextResult &result)
{
    const int length = generatedLength(mode);
    // Empty phrases alone would never make the text grow: such a mode is as
    // good as one of length 0.
    const bool anyPhrase = db_.Query(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE text <> '')")
                                         .arg(QuoteIdentifier(EncodeModeName(mode))))
                               .value()
                           == QStringLiteral("1");
    // Each phrase is one row read by its place, so a text costs its own length
    // however many phrases the mode holds.
    result.RaceText = MakePhrasesText([&] { return randomRow(mode).text; }, anyPhrase ? length : 0);
}

void RaceTextGenerator::makeMarathonOfTexts(const QString &mode, RaceTextResult &result)
{
    const Row row = randomRow(mode);
    result.MarathonRest = {NormaliseStoredText(row.text, true)};
    result.RaceText = CutMarathonWindow(result.MarathonRest);
    result.CurrentTextId = row.id;
}

void RaceTextGenerator::makeBookMarathon(const QString &mode, RaceTextResult &result)
{
    const QString source = NormaliseStoredText(GetModeSetting(db_, mode, QStringLiteral("text")), true);
    const qint64 typed = position(mode);
    if (typed > source.size())
        throw std::out_of_range("position beyond the book");
    UnshownText &rest = result.MarathonRest;
    // From position 0 the whole book is the source; otherwise it is at most kBookMarathonChunk
    // characters from the position. A space or no-break space at the start of the source is
    // skipped by starting at index 1.
    rest.source = typed == 0 ? source : source.mid(typed, kBookMarathonChunk);
    if (rest.source.startsWith(' ') || rest.source.startsWith(kNoBreakSpace))
        rest.start = 1;
    result.RaceText = CutMarathonWindow(rest);
    result.CurrentTextId = QStringLiteral("1");
}

void RaceTextGenerator::makeTexts(const QString &mode, RaceTextResult &result)
{
    const Row row = randomRow(mode);
    result.RaceText = NormaliseStoredText(row.text, false);
    if (result.RaceText.endsWith(' '))
        result.RaceText.chop(1);
    result.CurrentTextId = row.id;
}

void RaceTextGenerator::makeBook(const QString &mode, RaceTextResult &result)
{
    const qint64 length = intSetting(mode, QStringLiteral("book_len"));
    const qint64 read = position(mode);
    // book_len counts fragments and book_poz counts those already read. With 3 fragments and 2
    // read, row 3 comes next; at 3 or more read, one already read is drawn again. With nothing
    // read and no length, it throws.
    if (read == 0 && length <= 0)
        throw std::out_of_range("the book has no fragments");
    const Row row = read < length ? nthRow(mode, read + 1) : rereadFragment(mode, read);
    result.RaceText = NormaliseStoredText(row.text, false);
    result.CurrentTextId = row.id;
}

RaceTextGenerator::Row RaceTextGenerator::rereadFragment(const QString &mode, qint64 read)
{
    // The position keeps counting races after the end, so it may pass the
    // table: only fragments both read and there are drawn.
    const int fragments = int(std::min<qint64>(read, rowCount(mode)));
    if (fragments == 0)
        throw std::out_of_range("the book has no fragments");
    // Example: a position of 7 in a 5-row table draws among rows 1 to 5.
    return nthRow(mode, random_.below(fragments) + 1);
}

void RaceTextGenerator::makeMemorisation(const QString &mode, int rounds, RaceTextResult &result)
{
    const Row row = nthRow(mode, position(mode) + 1);
    result.RaceText = NormaliseStoredText(row.text, false);
    result.CurrentTextId = row.id;
    // Only the shown text hides words; RaceText keeps every word.
    result.shownText = HideWords(result.RaceText, rounds);
}

RaceTextResult RaceTextGenerator::MakeRaceText(const QString &mode, const ModeKind &kind, int marathonMinutes,
                                               const QString &previousTextId)
{
    RaceTextResult result;
    // Starting from the previous id means that a kind setting no id, or no matching kind at all,
    // leaves the id as it was.
    result.CurrentTextId = previousTextId;
    const auto lengthSetting = [&] { return generatedLength(mode); };

    struct Kind {
        const char *type;
        const char *subtype; // nullptr: any
        const char *textKind;
        const char *code;
        std::function<void()> make;
    };
    // Entries are tried in order, and only the first one is run whose type matches and whose
    // subtype matches, unless that subtype is nullptr. So a "text" mode of any subtype takes
    // makeTexts, and both book subtypes share code R_t9.
    const Kind kinds[] = {
        {"digits", "text", "digits", "R_t3", [&] { result.RaceText = MakeDigitsText(lengthSetting(), random_); }},
        {"letters", "text", "letters", "R_t4",
         [&] { result.RaceText = MakeLettersText(lengthSetting(), true, random_); }},
        {"liter", "text", "liter", "R_t5", [&] { result.RaceText = MakeLettersText(lengthSetting(), false, random_); }},
        {"slova", "text", "slova", "R_t6", [&] { makePhrases(mode, result); }},
        {"marathon", "text", "marathon", "R_t88", [&] { makeMarathonOfTexts(mode, result); }},
        {"marathon", "book", "marathon", "R_t89", [&] { makeBookMarathon(mode, result); }},
        {"text", nullptr, "text", "R_t80", [&] { makeTexts(mode, result); }},
        {"book", "text", "book", "R_t9", [&] { makeBook(mode, result); }},
        {"book", "zubr", "book", "R_t9", [&] { makeMemorisation(mode, kind.ZubrRounds, result); }},
        {"trainer", "text", "trainer", "R_t10", [&] { makeBook(mode, result); }},
    };
    for (const Kind &k : kinds) {
        if (kind.ModeType != QLatin1String(k.type) || (k.subtype && kind.ModeSubtype != QLatin1String(k.subtype)))
            continue;
        runUnderKindCode(guard_, QString::fromLatin1(k.code), [&] {
            k.make();
            // TextKind is set only after the maker returns, so a maker that throws leaves it
            // empty.
            result.TextKind = QString::fromLatin1(k.textKind);
        });
        break;
    }

    guard_.run(QStringLiteral("R_t2.6"), [&] {
        if (result.shownText.isEmpty())
            result.shownText = result.RaceText;
        result.referenceText = result.RaceText.left(5);
        // A marathon's track is 800 per minute, so 15 minutes give 12000; any other race's track
        // is its text length.
        result.trackMaximum =
            kind.ModeType == QStringLiteral("marathon") ? marathonMinutes * 800 : int(result.RaceText.size());
    });
    return result;
}

} // namespace tesmi
