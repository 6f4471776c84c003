#include "SqliteDatabase.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace tesmi::server {

namespace {

constexpr int kBusyTimeoutMs = 10000;

// Version 1 is the schema of the servers that kept no version: its
// statements leave such a database as it is.
const StoreDatabase::SchemaSteps kSchemaSteps = {
    {
        "CREATE TABLE IF NOT EXISTS users (login TEXT PRIMARY KEY, first_seen INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS top (gametype TEXT NOT NULL, login TEXT NOT NULL, speed INTEGER NOT NULL,"
        " avg_speed INTEGER NOT NULL, avg_errors TEXT NOT NULL, count INTEGER NOT NULL, updated INTEGER NOT NULL,"
        " PRIMARY KEY (gametype, login))",
        "CREATE TABLE IF NOT EXISTS chat (id INTEGER PRIMARY KEY, time INTEGER NOT NULL, login TEXT NOT NULL,"
        " text TEXT NOT NULL)",
        // Who wrote lately is read at every chat read from this index alone.
        "CREATE INDEX IF NOT EXISTS chat_by_time ON chat (time, login)",
        // A letter is two copies: the recipient's (folder "in") and the sender's
        // ("out"), each read and deleted on its own.
        "CREATE TABLE IF NOT EXISTS letters (id INTEGER PRIMARY KEY, owner TEXT NOT NULL, folder TEXT NOT NULL,"
        " peer TEXT NOT NULL, time INTEGER NOT NULL, subject TEXT NOT NULL, text TEXT NOT NULL,"
        " unread INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS letters_by_owner ON letters (owner, folder, id)",
        // The top is read in this order and from this index alone: no sorting and
        // no look-ups in the table at every read.
        "CREATE INDEX IF NOT EXISTS top_by_speed ON top (gametype, speed DESC, login, avg_speed, avg_errors, count)",
        "CREATE TABLE IF NOT EXISTS bans (login TEXT PRIMARY KEY)",
        "INSERT INTO versions (name, value) VALUES ('mail', 0) ON CONFLICT DO NOTHING",
    },
    {
        "CREATE TABLE turns (action TEXT NOT NULL, login TEXT NOT NULL, at INTEGER NOT NULL,"
        " PRIMARY KEY (action, login))",
        "CREATE TABLE presence (login TEXT PRIMARY KEY, seen INTEGER NOT NULL)",
        "CREATE INDEX presence_by_time ON presence (seen, login)",
    },
    {
        // A login's key is kept as a salted SHA-256 digest, both in hexadecimal.
        "CREATE TABLE login_keys (login TEXT PRIMARY KEY, salt TEXT NOT NULL, digest TEXT NOT NULL)",
    },
};

} // namespace

// One SQLite connection with its prepared statements, kept for reuse.
class SqliteDatabase::Connection : public StoreSession {
public:
    explicit Connection(sqlite3 *db) : db_(db) {}
    ~Connection() override
    {
        for (auto &[sql, stmt] : statements_)
            sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }

    [[noreturn]] void fail(const std::string &what) const { throw StoreError(what + ": " + sqlite3_errmsg(db_)); }

    void execute(const char *sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql);
    }

    // Runs a statement without rows on a path that cannot report a failure
    // (ending a transaction).
    void executeQuietly(const char *sql) noexcept { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

    void query(const char *sql, const std::vector<StoreValue> &values, const RowReader &read) override
    {
        sqlite3_stmt *stmt = bound(sql, values);
        const Row row(stmt);
        while (step(stmt))
            read(row);
    }

    qint64 change(const char *sql, const std::vector<StoreValue> &values) override
    {
        sqlite3_stmt *stmt = bound(sql, values);
        while (step(stmt)) {
        }
        return sqlite3_changes64(db_);
    }

    // The watching connection sees every commit, whatever it changed.
    void announce(Topic) override {}

private:
    class Row : public StoreRow {
    public:
        explicit Row(sqlite3_stmt *stmt) : stmt_(stmt) {}
        int columns() const override { return sqlite3_column_count(stmt_); }
        QString text(int column) const override
        {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column)),
                                     sqlite3_column_bytes(stmt_, column));
        }
        qint64 number(int column) const override { return sqlite3_column_int64(stmt_, column); }

    private:
        sqlite3_stmt *stmt_;
    };

    sqlite3_stmt *bound(const char *sql, const std::vector<StoreValue> &values)
    {
        sqlite3_stmt *&stmt = statements_[sql];
        if (!stmt && sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
            fail(sql);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        int index = 0;
        for (const StoreValue &value : values) {
            ++index;
            const int rc = std::holds_alternative<qint64>(value)
                               ? sqlite3_bind_int64(stmt, index, std::get<qint64>(value))
                               : bindText(stmt, index, std::get<QString>(value));
            if (rc != SQLITE_OK)
                fail(sql);
        }
        return stmt;
    }

    static int bindText(sqlite3_stmt *stmt, int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        return sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }

    // True while there is a row to read; the statement is reset after its last.
    bool step(sqlite3_stmt *stmt)
    {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            return true;
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE)
            fail(sqlite3_sql(stmt));
        return false;
    }

    sqlite3 *db_;
    // By their SQL text, always a literal of the store.
    std::unordered_map<std::string_view, sqlite3_stmt *> statements_;
};

std::unique_ptr<SqliteDatabase::Connection> SqliteDatabase::openConnection(bool readOnly) const
{
    sqlite3 *db = nullptr;
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path_.toUtf8().constData(), &db, flags, nullptr);
    auto connection = std::make_unique<Connection>(db);
    if (rc != SQLITE_OK)
        connection->fail("cannot open " + path_.toStdString());
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return connection;
}

SqliteDatabase::SqliteDatabase(const QString &path) : path_(path)
{
    writer_ = openConnection(false);
    writer_->execute("PRAGMA journal_mode=WAL");
    // A commit returns once the log is on the disk: an answered write is kept.
    writer_->execute("PRAGMA synchronous=FULL");
}

SqliteDatabase::~SqliteDatabase() = default;

void SqliteDatabase::write(const std::function<void(StoreSession &)> &work)
{
    const std::lock_guard lock(writeMutex_);
    writer_->execute("BEGIN IMMEDIATE");
    try {
        work(*writer_);
        writer_->execute("COMMIT");
    } catch (...) {
        writer_->executeQuietly("ROLLBACK");
        throw;
    }
}

void SqliteDatabase::read(const std::function<void(StoreSession &)> &work, bool snapshot)
{
    std::unique_ptr<Connection> reader;
    {
        const std::lock_guard lock(readersMutex_);
        if (!idleReaders_.empty()) {
            reader = std::move(idleReaders_.back());
            idleReaders_.pop_back();
        }
    }
    if (!reader)
        reader = openConnection(true);
    if (snapshot)
        reader->execute("BEGIN");
    try {
        work(*reader);
    } catch (...) {
        if (snapshot)
            reader->executeQuietly("COMMIT");
        throw;
    }
    // A read has nothing to lose if ending it fails.
    if (snapshot)
        reader->executeQuietly("COMMIT");
    const std::lock_guard lock(readersMutex_);
    idleReaders_.push_back(std::move(reader));
}

std::optional<quint64> SqliteDatabase::changes(Topic)
{
    const std::lock_guard lock(watchMutex_);
    if (!watcher_)
        watcher_ = openConnection(true);
    // Differs from the last whenever another connection, of any process, has
    // committed since; it reads only the log's header in shared memory.
    const qint64 version = QueryNumber(*watcher_, "PRAGMA data_version", {}, 0);
    if (version != dataVersion_) {
        dataVersion_ = version;
        ++changes_;
    }
    return changes_;
}

const StoreDatabase::SchemaSteps &SqliteDatabase::schemaSteps() const
{
    return kSchemaSteps;
}

} // namespace tesmi::server
