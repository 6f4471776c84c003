#include "online/Repository.h"

#include "modes/DictionaryTexts.h"
#include "storage/Database.h"
#include "storage/ModeName.h"
#include "storage/Schema.h"
#include "util/Formatting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <sqlite3.h>

namespace tesmi {

namespace {

const QString kExtension = QStringLiteral(".ttb");
const QString kAvailable = QStringLiteral("Доступен");
const QString kInstalled = QStringLiteral("Установлен");
const QString kNeedsUpdate = QStringLiteral("Нужно обновить");
const QString kInstall = QStringLiteral("Установить");
const QString kUpdate = QStringLiteral("Обновить");
const QString kReinstall = QStringLiteral("Переустановить");
const QString kNameTaken = QStringLiteral("Имя занято");
const QString kRefused = QStringLiteral("Отклонен");

const QString kInstalledMessage = QStringLiteral("Словарь \"%1\" успешно переустановлен");
const QString kUnreadableFile = QStringLiteral("Не удалось прочитать файл словаря \"%1\".");
const QString kInvalidName = QStringLiteral("Недопустимое имя файла словаря: \"%1\".\r\n%2");
const QString kNotDictionaryFile = QStringLiteral("У файла словаря расширение \".ttb\".");
const QString kNotEncodedName = QStringLiteral("Имя файла не является закодированным названием словаря.");
const QString kTooLarge =
    QStringLiteral("Словарь не установлен: файл \"%1\" занимает %2 Mb, а словарь может занимать не больше %3 Mb.");
const QString kNotUtf8 = QStringLiteral(
    "Словарь не установлен: файл \"%1\" записан не в кодировке UTF-8. Сохраните его в UTF-8 и повторите установку.");
const QString kSameNameOtherCase =
    QStringLiteral("Название совпадает с названием установленного словаря \"%1\" без учета регистра букв.");
const QString kNameCollision = QStringLiteral("Словарь не установлен. %1");
const QString kNoKindColumns = QStringLiteral(
    "Словарь не установлен: в таблице словаря нет столбцов text, type и subtype, по которым программа его читает.");
const QString kWrongResultsTable = QStringLiteral(
    "Словарь не установлен: файл создает таблицу результатов без нужных столбцов (time, speed, errorr, date, error).");
const QString kTooShort = QStringLiteral("Файл словаря неполон: в нем меньше шести строк.");
const QString kForbiddenStatement =
    QStringLiteral("Словарь не установлен: строка %1 файла делает то, что словарю не позволено:\r\n%2");
const QString kNoModeTable = QStringLiteral("Словарь не установлен: файл не создает таблицу словаря.");
const QString kNoSettingsRow = QStringLiteral("Словарь не установлен: в таблице словаря нет строки настроек.");
const QString kUnpairedQuote = QStringLiteral("Словарь не установлен: в строке %1 файла непарная кавычка.");

constexpr int kFirstStatementLine = 3;
constexpr int kStatementLines = 3;
constexpr int kSettingsTextLine = 6;
// A book may be long, but a file beyond this is no dictionary anyone meant to
// install, and reading it whole would take the memory of the machine.
constexpr qint64 kLargestFileMb = 64;

bool sameTable(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0; // names are ASCII, as SQLite folds them
}

// The only things a dictionary's own statements may do: make, drop and fill its
// mode table and make its results table. SQLite itself reads and writes the
// schema table while it creates or drops a table (and refuses a statement that
// writes it directly).
bool allowedForDictionary(const AuthorizerRequest &request, const QString &table)
{
    static const QString schemaTable = QStringLiteral("sqlite_master");
    // "main" is SQLite's name for the primary database, so any statement that reaches an attached
    // or temporary database is refused.
    if (request.database != QStringLiteral("main"))
        return false;
    switch (request.action) {
    case SQLITE_CREATE_TABLE:
        // For table "Ab", only "Ab" and its results table "_Ab" may be created.
        return sameTable(request.first, table) || sameTable(request.first, u'_' + table);
    case SQLITE_DROP_TABLE:
        return sameTable(request.first, table);
    case SQLITE_INSERT:
    case SQLITE_DELETE:
        return sameTable(request.first, table) || request.first == schemaTable;
    case SQLITE_UPDATE:
    case SQLITE_READ: // a plain SELECT is refused, so only SQLite itself reads here
        return request.first == schemaTable;
    default:
        return false;
    }
}

void runOwnStatements(Database &db, const QStringList &lines, const QString &table)
{
    // The authorizer is in force only while scope lives, that is, only for these statements. It
    // compares against this file's table.
    AuthorizerScope scope(db, [&](const AuthorizerRequest &request) { return allowedForDictionary(request, table); });
    for (int i = 0; i < kStatementLines; ++i) {
        const QString &line = lines.at(kFirstStatementLine - 1 + i);
        // Blank statement lines are skipped, so a file may carry fewer than three statements.
        if (line.trimmed().isEmpty())
            continue;
        try {
            db.Execute(line);
        } catch (const DatabaseError &error) {
            if (scope.refused() || dynamic_cast<const SeveralStatementsError *>(&error))
                throw DictionaryError(kForbiddenStatement.arg(kFirstStatementLine + i).arg(MessageExcerpt(line)));
            throw;
        }
    }
}

// The file's lines; a line break at the very end starts no further line.
QStringList readLines(const QString &path)
{
    QFile file(path);
    const QString fileName = MessageExcerpt(QFileInfo(path).fileName());
    if (!file.open(QIODevice::ReadOnly))
        throw DictionaryError(kUnreadableFile.arg(fileName));
    // Rounded up for the message only: 1048577 bytes reads as 2 Mb.
    const qint64 megabytes = (file.size() + 1048575) / 1048576;
    // The limit is 64 × 1048576 = 67108864 bytes; a file of exactly that size passes.
    if (file.size() > kLargestFileMb * 1048576)
        throw DictionaryError(kTooLarge.arg(fileName).arg(megabytes).arg(kLargestFileMb));
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    // The decoder remembers invalid UTF-8 sequences, which hasError then reports.
    QString content = fromUtf8(file.readAll());
    if (fromUtf8.hasError())
        throw DictionaryError(kNotUtf8.arg(fileName));
    // Only one trailing newline is dropped, so "a\n\n" yields ["a", ""].
    if (content.endsWith(u'\n'))
        content.chop(1);
    QStringList lines = content.split(u'\n');
    // Removing the "\r" lets files with CRLF line ends read the same as LF ones.
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

// A text line keeps its double quotes doubled; a lone one cannot be stored.
QString storedText(const QString &line, int lineNumber)
{
    if (!line.contains(u'"'))
        return line;
    QString text;
    text.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == u'"') {
            // For example, `say ""hi""` is stored as `say "hi"`, while `say "hi"` throws. The
            // first quote of a pair is skipped and the second one is appended.
            if (i + 1 >= line.size() || line.at(i + 1) != u'"')
                throw DictionaryError(kUnpairedQuote.arg(lineNumber));
            ++i;
        }
        text += line.at(i);
    }
    return text;
}

// The spelling of the table that SQLite, deaf to the case of Latin letters,
// would take for `table`; empty when there is none.
QString installedSpelling(Database &db, const QString &table)
{
    const QStringList names = db.QueryColumn(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"), {table});
    return names.value(0);
}

// Every kind of mode is read by these; without them the mode could never be chosen.
void requireModeColumns(Database &db, const QString &table)
{
    try {
        // LIMIT 0 checks that the columns exist without reading any rows: a missing column makes
        // the query itself fail.
        db.Query(QStringLiteral("SELECT text, type, subtype FROM %1 LIMIT 0").arg(QuoteIdentifier(table)));
    } catch (const DatabaseError &) {
        throw DictionaryError(kNoKindColumns);
    }
}

// The results table a dictionary made itself must still serve every reader.
void requireResultsColumns(Database &db, const QString &mode)
{
    try {
        db.Query(QStringLiteral("SELECT id, time, speed, errorr, date, error FROM %1 LIMIT 0")
                     .arg(QuoteIdentifier(ResultsTableName(mode))));
    } catch (const DatabaseError &) {
        throw DictionaryError(kWrongResultsTable);
    }
}

// A text is dealt to one race whole, unless it is a book marathon's, which is
// read window by window: a longer one would freeze every race that deals it.
void requireRaceSizedTexts(Database &db, const QString &quotedTable)
{
    // Finds any row longer than kLongestRaceText. Row 1 is excused only when row 1 says
    // marathon/book. The check runs after every row is in, so it covers both the rows the
    // statements wrote and the appended lines.
    const QueryResult found =
        db.Query(QStringLiteral("SELECT 1 FROM %1 WHERE length(text) > CAST(? AS INTEGER) AND NOT (id = 1 AND "
                                "(SELECT type = 'marathon' AND subtype = 'book' FROM %1 WHERE id = 1)) LIMIT 1")
                     .arg(quotedTable),
                 {QString::number(kLongestRaceText)});
    if (found.count() > 0)
        throw DictionaryError(kTextTooLongMessage);
}

} // namespace

std::optional<QString> RepositoryNameRefusal(const QString &name)
{
    // The extension test is case-sensitive, so "x.TTB" is refused.
    if (!name.endsWith(kExtension))
        return kNotDictionaryFile;
    const QString table = RepositoryTableName(name);
    // What the encoding yields: Latin letters, digits and "_".
    static const QRegularExpression encoded(QStringLiteral("^[A-Za-z0-9_]+$"));
    // The pattern rules out an empty table name, "/", "." and every character outside those
    // listed. For example, "!Ab.ttb" gives the table "Ab".
    if (!encoded.match(table).hasMatch())
        return kNotEncodedName;
    // The decoded mode name must pass the same check as any new mode, and its own refusal text is
    // returned.
    if (const auto refusal = ModeNameRefusal(DecodeModeName(table)))
        return refusal;
    if (!IsModeTable(table))
        return kNotEncodedName;
    return std::nullopt;
}

bool IsValidRepositoryName(const QString &name)
{
    return !RepositoryNameRefusal(name);
}

bool IsBook(const QString &name)
{
    return name.startsWith(u'!');
}

QString RepositoryTableName(const QString &name)
{
    // The extension is removed before the "!" so that a book's name loses both. A name without
    // ".ttb" is only stripped of its "!".
    QString table = name.endsWith(kExtension) ? name.chopped(kExtension.size()) : name;
    return IsBook(table) ? table.mid(1) : table;
}

QString RepositorySizeText(const QString &displayName, qint64 size)
{
    const double megabytes = double(size) / 1048576;
    // Sizes up to 0.1 Mb are shown in kb: 104857 bytes gives "102,40 kb", and 104858 bytes, just
    // over 0.1 Mb, gives "0,10 Mb".
    if (megabytes <= 0.1)
        return displayName + QStringLiteral(" (") + FormatFixed(double(size) / 1024, 2) + QStringLiteral(" kb)");
    return displayName + QStringLiteral(" (") + FormatFixed(megabytes, 2) + QStringLiteral(" Mb)");
}

bool IsDictionaryFile(const QString &name)
{
    return name.endsWith(kExtension);
}

QString RepositoryDisplayName(const QString &name)
{
    return IsValidRepositoryName(name) ? DecodeModeName(RepositoryTableName(name)) : name;
}

QList<RepositoryFile> BundledFiles(const QString &folder)
{
    QList<RepositoryFile> files;
    const QDir dir(folder);
    // QDir name filters match regardless of letter case unless QDir::CaseSensitive is given, so
    // IsDictionaryFile drops names like "x.TTB".
    for (const QFileInfo &info : dir.entryInfoList({u'*' + kExtension}, QDir::Files, QDir::Name))
        if (IsDictionaryFile(info.fileName()))
            files.append({info.fileName(), info.size(), info.filePath()});
    return files;
}

QList<RepositoryFile> MergeListings(const QList<RepositoryFile> &bundled, const QList<RepositoryFile> &server)
{
    QList<RepositoryFile> merged;
    QStringList names;
    for (const RepositoryFile &file : server) {
        // Server entries that do not end in ".ttb" are dropped, and for repeated names the first
        // one wins. The empty path makes onServer() true.
        if (IsDictionaryFile(file.name) && !names.contains(file.name)) {
            merged.append({file.name, file.size, QString()});
            names << file.name;
        }
    }
    for (const RepositoryFile &file : bundled)
        if (!names.contains(file.name))
            merged.append(file);
    return merged;
}

RowState RepositoryRowState(Database &db, const QString &name)
{
    // A refused file gets a disabled row whose hint says why.
    if (const auto refusal = RepositoryNameRefusal(name))
        return {kRefused, kInstall, false, *refusal};
    const QString table = RepositoryTableName(name);
    const QString installed = installedSpelling(db, table);
    if (installed.isEmpty())
        return {kAvailable, kInstall, true, {}};
    // A table whose spelling differs only by letter case belongs to another mode, which this file
    // must not replace.
    if (installed != table)
        return {kNameTaken, kInstall, false, kSameNameOtherCase.arg(DecodeModeName(installed))};
    // Installed books and installed modes other than the regular one show a disabled install
    // button.
    if (IsBook(name) || DecodeModeName(table) != kRegularMode)
        return {kInstalled, kInstall, false, {}};
    const int rows = db.Query(QStringLiteral("SELECT count(*) FROM %1").arg(QuoteIdentifier(table))).value().toInt();
    // An installed regular mode with fewer than 3 rows is offered an update; otherwise it may be
    // reinstalled.
    if (rows < 3)
        return {kNeedsUpdate, kUpdate, true, {}};
    return {kInstalled, kReinstall, true, {}};
}

QString InstallDictionary(Database &db, const QString &filePath, const QString &name)
{
    if (const auto refusal = RepositoryNameRefusal(name))
        throw DictionaryError(kInvalidName.arg(MessageExcerpt(name), *refusal));
    const QString table = RepositoryTableName(name);
    const QString mode = DecodeModeName(table);
    // Its own statements would replace the other mode's table.
    const QString installed = installedSpelling(db, table);
    // Checked before any statement runs, since a case-insensitive DROP or CREATE would hit the
    // other mode's table.
    if (!installed.isEmpty() && installed != table)
        throw DictionaryError(kNameCollision.arg(kSameNameOtherCase.arg(DecodeModeName(installed))));
    const QStringList lines = readLines(filePath);
    // A file of 5 lines lacks row 1's text and is refused before the transaction starts.
    if (lines.size() < kSettingsTextLine)
        throw DictionaryError(kTooShort);

    // Every write from here on is committed together at the end, and only if no check throws
    // before then.
    Transaction transaction(db);
    runOwnStatements(db, lines, table);
    // The table must exist after the statements, whether the file created it or it was already
    // there.
    if (!db.TableExists(table))
        throw DictionaryError(kNoModeTable);
    requireModeColumns(db, table);
    // A mode table without its results table would break the mode list.
    if (db.TableExists(ResultsTableName(mode)))
        requireResultsColumns(db, mode);
    else
        db.Execute(CreateResultsTableSql(mode));
    const QString quoted = QuoteIdentifier(table);
    // The settings row, id 1, must come from the file's own statements; only its text is filled in
    // below.
    if (db.Query(QStringLiteral("SELECT 1 FROM %1 WHERE id = 1").arg(quoted)).count() == 0)
        throw DictionaryError(kNoSettingsRow);
    db.Execute(QStringLiteral("UPDATE %1 SET text = ? WHERE id = 1").arg(quoted),
               {storedText(lines.at(kSettingsTextLine - 1), kSettingsTextLine)});
    Statement append(db, QStringLiteral("INSERT INTO %1 (text) VALUES (?)").arg(quoted));
    for (qsizetype i = kSettingsTextLine; i < lines.size(); ++i)
        append.run({storedText(lines.at(i), int(i + 1))});
    requireRaceSizedTexts(db, quoted);
    transaction.commit();
    return kInstalledMessage.arg(mode);
}

} // namespace tesmi
