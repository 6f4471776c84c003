#include "storage/Database.h"

#include "util/Formatting.h"

#include <sqlite3.h>

#include <optional>
#include <vector>

namespace tesmi {

namespace {

// Another program holding the file (a backup tool, a second copy) usually lets
// go within moments; waiting longer would freeze the window.
constexpr int kBusyTimeoutMs = 3000;

// Callers pass a primary code, already masked or a plain constant, so that fileFailureText can
// match it.
DatabaseError fileError(const QString &path, const QString &reason, int code)
{
    return DatabaseError(QStringLiteral("cannot open the database \"%1\": %2").arg(path, reason).toStdString(), code,
                         path);
}

// What went wrong with the file itself; nothing when the file is fine but holds
// what the program does not expect.
std::optional<QString> fileFailureText(int code)
{
    // Only primary codes match here; an extended code such as SQLITE_IOERR_READ would fall to the
    // default, which is why the callers mask with 0xff.
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Файл базы данных %1 занят другой программой. Закройте программу, которая с ним "
                              "работает, и повторите действие.");
    case SQLITE_FULL:
        return QStringLiteral("На диске не хватает места для базы данных %1. Освободите место на диске и "
                              "повторите действие.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("Файл базы данных %1 поврежден или не является базой данных программы. Восстановите "
                              "его из резервной копии или переименуйте, чтобы начать с новой базы.");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Нет права записи в файл базы данных %1. Проверьте права доступа к файлу и его "
                              "папке.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Не удалось открыть файл базы данных %1. Проверьте, что его папка существует и "
                              "доступна и что на месте файла нет папки с тем же именем.");
    case SQLITE_IOERR:
        return QStringLiteral("Не удалось прочитать или записать файл базы данных %1: диск недоступен или "
                              "неисправен. Проверьте диск и повторите действие.");
    case SQLITE_NOMEM:
        return QStringLiteral("Не хватает памяти для работы с базой данных %1. Закройте другие программы и "
                              "повторите действие.");
    // SQLITE_ERROR, SQLITE_CONSTRAINT, SQLITE_MISMATCH and the 0 of a misuse the program found
    // itself all land here and are read as unexpected content rather than as a file failure.
    default:
        return std::nullopt;
    }
}

const QString kUnexpectedContent =
    QStringLiteral("В базе данных %1 нет нужных таблиц или данные в ней не те, что ожидает программа. "
                   "Возможно, файл изменила другая программа. Восстановите его из резервной копии.");

} // namespace

QString QueryResult::value(qsizetype column) const
{
    // An empty result is an error rather than an empty string, so a caller cannot mistake "no row"
    // for a row holding NULL.
    if (rows.isEmpty())
        throw DatabaseError("the query returned no row");
    if (column >= rows.front().size())
        throw DatabaseError("the query returned no such column");
    return rows.front().at(column);
}

Statement::Statement(Database &db, const QString &sql) : db_(db), sql_(sql)
{
    // The byte length is passed explicitly. `tail` points into `text`, so it is used only while
    // `text` lives, inside this constructor.
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &stmt_, &tail) != SQLITE_OK)
        fail(QStringLiteral("cannot prepare"));
    // SQLite prepares whitespace or a comment alone successfully but gives no statement, and there
    // would be nothing to step.
    if (stmt_ == nullptr)
        throw DatabaseError("empty statement");
    // One statement per call: trailing statements would silently never run.
    while (tail && *tail && (*tail == ' ' || *tail == ';' || *tail == '\n' || *tail == '\r' || *tail == '\t'))
        ++tail;
    // Only spaces, tabs, line breaks and semicolons are skipped, so "SELECT 1; " passes while
    // "SELECT 1; SELECT 2" or a trailing SQL comment is refused.
    if (tail && *tail) {
        // The destructor does not run when a constructor throws, so the prepared statement is
        // finalized here by hand.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw SeveralStatementsError("more than one statement in: " + MessageExcerpt(sql).toStdString());
    }
}

Statement::~Statement()
{
    // stmt_ may be null after a refused constructor; finalizing null does nothing.
    sqlite3_finalize(stmt_);
}

void Statement::bindAll(const QStringList &values)
{
    // Resetting first lets a statement that was left mid-run or failed be rebound, and clearing
    // the bindings keeps no value from the previous call.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    // For example, "VALUES (?, ?)" called with three values throws before anything is bound.
    if (values.size() != sqlite3_bind_parameter_count(stmt_))
        throw DatabaseError("wrong number of values for: " + MessageExcerpt(sql_).toStdString());
    for (int i = 0; i < values.size(); ++i) {
        const QByteArray bytes = values.at(i).toUtf8();
        // SQLite parameters are numbered from 1. SQLITE_TRANSIENT makes SQLite copy the bytes,
        // because `bytes` is destroyed at the end of each iteration.
        if (sqlite3_bind_text(stmt_, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            fail(QStringLiteral("cannot bind a value"));
    }
}

void Statement::run(const QStringList &values)
{
    bindAll(values);
    const int rc = sqlite3_step(stmt_);
    // A statement that yields rows under run() is a misuse. It is reset before the throw so that
    // it does not stay mid-scan.
    if (rc == SQLITE_ROW) {
        sqlite3_reset(stmt_);
        throw DatabaseError("the statement returned rows in: " + MessageExcerpt(sql_).toStdString());
    }
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("cannot run"));
    // The reset makes the statement ready for the next run() and releases what it holds on the
    // database.
    sqlite3_reset(stmt_);
}

QueryResult Statement::fetchAll(const QStringList &values)
{
    bindAll(values);
    QueryResult result;
    // Column names are known once the statement is prepared, so even a query with no rows reports
    // its columns.
    const int columnCount = sqlite3_column_count(stmt_);
    for (int c = 0; c < columnCount; ++c)
        result.columns << QString::fromUtf8(sqlite3_column_name(stmt_, c));
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
        QStringList row;
        row.reserve(columnCount);
        for (int c = 0; c < columnCount; ++c) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, c));
            // sqlite3_column_text is called before sqlite3_column_bytes so that the length counts
            // the UTF-8 text. NULL gives a null pointer and becomes empty text.
            row << (text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt_, c)) : QString(""));
        }
        result.rows << std::move(row);
    }
    // An error part-way through throws, and the rows already collected are discarded.
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("cannot read"));
    sqlite3_reset(stmt_);
    return result;
}

void Statement::forEachRow(const QStringList &values, const std::function<void(RowBytes)> &visit)
{
    bindAll(values);
    const int columnCount = sqlite3_column_count(stmt_);
    // One vector of views is reused for every row. The views point into SQLite's memory, which the
    // next step overwrites.
    std::vector<std::string_view> row(static_cast<std::size_t>(columnCount));
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
        for (int c = 0; c < columnCount; ++c) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, c));
            row[std::size_t(c)] =
                text ? std::string_view(text, std::size_t(sqlite3_column_bytes(stmt_, c))) : std::string_view();
        }
        try {
            visit(row);
        } catch (...) {
            sqlite3_reset(stmt_);
            throw;
        }
    }
    if (rc != SQLITE_DONE)
        fail(QStringLiteral("cannot read"));
    sqlite3_reset(stmt_);
}

void Statement::fail(const QString &what)
{
    // Resetting a failed statement reports its error again, so read it first.
    const int code = sqlite3_errcode(db_.handle());
    const QString reason = db_.lastError();
    if (stmt_)
        sqlite3_reset(stmt_);
    // Masking keeps the primary code, so SQLITE_IOERR_WRITE is stored as SQLITE_IOERR and
    // fileFailureText recognises it.
    throw DatabaseError(QStringLiteral("%1: %2 in: %3").arg(what, reason, MessageExcerpt(sql_)).toStdString(),
                        code & 0xff, db_.path());
}

std::unique_ptr<Database> Database::OpenDatabase(const QString &path)
{
    sqlite3 *handle = nullptr;
    // The file is created when it is missing. When it is write-protected, SQLite may still open
    // it, but read-only; the check below catches that.
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // When memory runs out the handle can be null, so the reason comes from the result code
        // alone.
        const QString reason =
            handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(handle);
        throw fileError(path, reason, rc & 0xff);
    }
    // Ownership moves into the unique_ptr before the remaining checks, so any throw from here on
    // closes the handle through ~Database.
    std::unique_ptr<Database> db(new Database(handle, path));
    if (sqlite3_db_readonly(handle, "main") == 1)
        throw fileError(path, QStringLiteral("the file is read-only"), SQLITE_READONLY);
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    try {
        db->Execute(QStringLiteral("PRAGMA SYNCHRONOUS=NORMAL;"));
        db->Execute(QStringLiteral("PRAGMA temp_store = MEMORY;"));
        // Reading the schema is what detects a file that is not a database.
        db->Query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const DatabaseError &error) {
        // The connection's message is rethrown inside a file-naming text, and the code is kept so
        // that a busy or non-database file still maps to its own user message.
        throw fileError(path, db->lastError(), error.code());
    }
    return db;
}

Database::Database(sqlite3 *db, QString path) : db_(db), path_(std::move(path))
{
    // `this` stays valid for the hook because a Database cannot be copied and the hook lives only
    // as long as the connection.
    sqlite3_update_hook(db_, &Database::countRowChange, this);
}

void Database::countRowChange(void *self, int operation, const char *, const char *table, long long)
{
    // Updates leave the row count unchanged, so they are not counted. The key is the table name
    // exactly as SQLite reports it.
    if (operation == SQLITE_INSERT || operation == SQLITE_DELETE)
        ++static_cast<Database *>(self)->rowChanges_[table];
}

quint64 Database::rowChanges(const QString &table) const
{
    const auto found = rowChanges_.find(table.toStdString());
    // A table never changed through this connection reads as 0.
    return found == rowChanges_.end() ? 0 : found->second;
}

Database::~Database()
{
    // close_v2 defers the actual close until every remaining Statement has been finalized.
    sqlite3_close_v2(db_);
}

QString Database::lastError() const
{
    return QString::fromUtf8(sqlite3_errmsg(db_));
}

void Database::Execute(const QString &sql, const QStringList &values)
{
    // The temporary Statement is finalized at the end of the full expression, so every call
    // prepares the SQL again.
    Statement(*this, sql).run(values);
}

QueryResult Database::Query(const QString &sql, const QStringList &values)
{
    return Statement(*this, sql).fetchAll(values);
}

QStringList Database::QueryColumn(const QString &sql, const QStringList &values)
{
    QStringList column;
    for (const QStringList &row : Query(sql, values).rows)
        column << row.value(0);
    return column;
}

bool Database::TableExists(const QString &name)
{
    // lower() folds Latin letters only, as SQLite itself compares table names.
    return Query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"), {name})
               .count()
           > 0;
}

void Database::BeginTransaction()
{
    // The check throws a misuse with code 0 before SQLite would refuse a nested BEGIN.
    if (inTransaction())
        throw DatabaseError("a transaction is already open");
    // Every transaction of the program writes: taking the write lock at once lets
    // the busy time-out wait for another program, where a lock taken halfway
    // through could only fail.
    Execute(QStringLiteral("BEGIN IMMEDIATE TRANSACTION;"));
}

void Database::Commit()
{
    // A failed COMMIT throws and leaves the transaction open for the caller, or the Transaction
    // destructor, to roll back.
    Execute(QStringLiteral("COMMIT;"));
}

void Database::Rollback()
{
    // Outside a transaction this does nothing, so rolling back after SQLite has already ended the
    // transaction itself raises no error.
    if (inTransaction())
        Execute(QStringLiteral("ROLLBACK;"));
}

bool Database::inTransaction() const
{
    // Autocommit is off exactly while a transaction is open.
    return sqlite3_get_autocommit(db_) == 0;
}

Transaction::Transaction(Database &db) : db_(db)
{
    // When a transaction is already open this throws from the constructor, so the destructor never
    // rolls back someone else's transaction.
    db_.BeginTransaction();
}

Transaction::~Transaction()
{
    // done_ is set only after Commit returned, so a failed commit is still rolled back here.
    if (!done_) {
        try {
            db_.Rollback();
        } catch (const DatabaseError &) {
            // Nothing more can be done while unwinding; SQLite ends the transaction
            // with the connection at the latest.
        }
    }
}

void Transaction::commit()
{
    db_.Commit();
    done_ = true;
}

AuthorizerScope::AuthorizerScope(Database &db, std::function<bool(const AuthorizerRequest &)> allow)
    : db_(db), allow_(std::move(allow))
{
    // A connection has one authorizer, so a nested scope replaces the outer one, and this
    // destructor clears authorization entirely.
    sqlite3_set_authorizer(db_.handle(), &AuthorizerScope::decide, this);
}

AuthorizerScope::~AuthorizerScope()
{
    sqlite3_set_authorizer(db_.handle(), nullptr, nullptr);
}

int AuthorizerScope::decide(void *self, int action, const char *first, const char *second, const char *database,
                            const char *)
{
    auto *scope = static_cast<AuthorizerScope *>(self);
    // Names that SQLite passes as null read as empty text.
    const AuthorizerRequest request{action, QString::fromUtf8(first), QString::fromUtf8(second),
                                    QString::fromUtf8(database)};
    if (scope->allow_(request))
        return SQLITE_OK;
    // Only the first refusal is kept; later ones for the same or other statements are dropped.
    if (!scope->refused_)
        scope->refused_ = request;
    // A denial makes the whole statement fail to prepare, so the Statement constructor throws.
    return SQLITE_DENY;
}

QString StorageFailureMessage(const DatabaseError &error)
{
    // With the path "/x/data.db" the %1 in the text becomes "\"/x/data.db\""; without a file it
    // becomes the word for "of the program".
    const QString file = error.file().isEmpty() ? QStringLiteral("программы") : u'"' + error.file() + u'"';
    return fileFailureText(error.code()).value_or(kUnexpectedContent).arg(file) + QStringLiteral("\r\n")
           + QString::fromUtf8(error.what());
}

bool IsFileFailure(const DatabaseError &error)
{
    return fileFailureText(error.code()).has_value();
}

QString FailureMessage(const std::exception &error)
{
    // SeveralStatementsError also passes this cast, since it derives from DatabaseError.
    if (const auto *storage = dynamic_cast<const DatabaseError *>(&error))
        return StorageFailureMessage(*storage);
    return QString::fromUtf8(error.what());
}

QString QuoteIdentifier(const QString &name)
{
    // Backticks, unlike double quotes, never fall back to a string literal when the
    // name is not found, so a missing column stays an error.
    QString quoted = name;
    // Doubling each backtick keeps it inside the name, so a`b becomes `a``b`.
    quoted.replace('`', QStringLiteral("``"));
    return '`' + quoted + '`';
}

} // namespace tesmi
