#include "ServerStore.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace tesmi::server {

namespace {

const char *const kSchema[] = {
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
    // Counts the changes to the letters, so that a list may be kept until the
    // next one, whichever process makes it.
    "CREATE TABLE IF NOT EXISTS versions (name TEXT PRIMARY KEY, value INTEGER NOT NULL)",
    "INSERT OR IGNORE INTO versions (name, value) VALUES ('mail', 0)",
};

constexpr int kBusyTimeoutMs = 10000;

QString columnText(sqlite3_stmt *stmt, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
}

const char *folderName(Folder folder)
{
    return folder == Folder::Inbox ? "in" : "out";
}

} // namespace

// One SQLite connection with its prepared statements, kept for reuse.
class ServerStore::Connection {
public:
    explicit Connection(sqlite3 *db) : db_(db) {}
    ~Connection()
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

    sqlite3_stmt *prepared(const char *sql)
    {
        sqlite3_stmt *&stmt = statements_[sql];
        if (!stmt && sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
            fail(sql);
        return stmt;
    }

    qint64 changes() const { return sqlite3_changes64(db_); }

    // Runs a statement without rows on a path that cannot report a failure
    // (ending a transaction), prepared once like the others.
    void executeQuietly(const char *sql) noexcept
    {
        sqlite3_stmt *&stmt = statements_[sql];
        if (stmt || sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
    }

private:
    sqlite3 *db_;
    // By their SQL text, always a literal of this file.
    std::unordered_map<std::string_view, sqlite3_stmt *> statements_;
};

// One run of a prepared statement: values bound in order, rows stepped through,
// reset on leaving.
class ServerStore::Statement {
public:
    Statement(Connection &connection, const char *sql) : connection_(connection), stmt_(connection.prepared(sql)) {}
    ~Statement()
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    Statement &bind(const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        check(sqlite3_bind_text(stmt_, ++bound_, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement &bind(qint64 number)
    {
        check(sqlite3_bind_int64(stmt_, ++bound_, number));
        return *this;
    }

    // True while there is a row to read.
    bool next()
    {
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            connection_.fail(sqlite3_sql(stmt_));
        return rc == SQLITE_ROW;
    }
    void run()
    {
        while (next()) {
        }
    }

    QString text(int column) const { return columnText(stmt_, column); }
    qint64 number(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            connection_.fail(sqlite3_sql(stmt_));
    }

    Connection &connection_;
    sqlite3_stmt *stmt_;
    int bound_ = 0;
};

// A read-only connection lent from the store's pool for one read.
class ServerStore::Reader {
public:
    explicit Reader(ServerStore &store) : store_(store)
    {
        {
            const std::lock_guard lock(store.readersMutex_);
            if (!store.idleReaders_.empty()) {
                connection_ = std::move(store.idleReaders_.back());
                store.idleReaders_.pop_back();
            }
        }
        if (!connection_)
            connection_ = store.openConnection(true);
    }
    ~Reader()
    {
        const std::lock_guard lock(store_.readersMutex_);
        store_.idleReaders_.push_back(std::move(connection_));
    }
    Connection &operator*() { return *connection_; }

private:
    ServerStore &store_;
    std::unique_ptr<Connection> connection_;
};

// Makes the reads of one answer see one state of the database.
class ServerStore::ReadTransaction {
public:
    explicit ReadTransaction(Connection &connection) : connection_(connection) { Statement(connection, "BEGIN").run(); }
    // A read has nothing to lose if ending it fails.
    ~ReadTransaction() { connection_.executeQuietly("COMMIT"); }

private:
    Connection &connection_;
};

// A write transaction: kept by commit(), rolled back when left any other way.
class ServerStore::WriteTransaction {
public:
    explicit WriteTransaction(Connection &connection) : connection_(connection)
    {
        connection.execute("BEGIN IMMEDIATE");
    }
    ~WriteTransaction()
    {
        if (!committed_)
            connection_.executeQuietly("ROLLBACK");
    }
    void commit()
    {
        connection_.execute("COMMIT");
        committed_ = true;
    }

private:
    Connection &connection_;
    bool committed_ = false;
};

std::unique_ptr<ServerStore::Connection> ServerStore::openConnection(bool readOnly) const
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

ServerStore::ServerStore(const QString &path) : path_(path)
{
    writer_ = openConnection(false);
    writer_->execute("PRAGMA journal_mode=WAL");
    // A commit returns once the log is on the disk: an answered write is kept.
    writer_->execute("PRAGMA synchronous=FULL");
    WriteTransaction transaction(*writer_);
    for (const char *statement : kSchema)
        writer_->execute(statement);
    transaction.commit();
}

ServerStore::~ServerStore() = default;

void ServerStore::rememberUser(const QString &login, qint64 now)
{
    if (knownUser(login))
        return;
    {
        const std::lock_guard lock(writeMutex_);
        Statement(*writer_, "INSERT OR IGNORE INTO users (login, first_seen) VALUES (?, ?)")
            .bind(login)
            .bind(now)
            .run();
    }
    const std::lock_guard lock(usersMutex_);
    knownUsers_.insert(login);
}

bool ServerStore::knownUser(const QString &login)
{
    {
        const std::lock_guard lock(usersMutex_);
        if (knownUsers_.contains(login))
            return true;
    }
    // Perhaps written by the command line, which runs in a process of its own.
    Reader reader(*this);
    if (!Statement(*reader, "SELECT 1 FROM users WHERE login = ?").bind(login).next())
        return false;
    const std::lock_guard lock(usersMutex_);
    knownUsers_.insert(login);
    return true;
}

void ServerStore::writeTop(const QString &gameType, const TopRow &row, qint64 now)
{
    const std::lock_guard lock(writeMutex_);
    Statement(*writer_, "INSERT OR REPLACE INTO top (gametype, login, speed, avg_speed, avg_errors, count, updated)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind(gameType)
        .bind(row.login)
        .bind(row.speed)
        .bind(row.averageSpeed)
        .bind(row.averageMistakes)
        .bind(row.count)
        .bind(now)
        .run();
}

QList<TopRow> ServerStore::readTop(const QString &gameType)
{
    Reader reader(*this);
    Statement rows(*reader, "SELECT login, speed, avg_speed, avg_errors, count FROM top WHERE gametype = ?"
                            " ORDER BY speed DESC, login");
    rows.bind(gameType);
    QList<TopRow> top;
    while (rows.next())
        top.append({rows.text(0), rows.number(1), rows.number(2), rows.text(3), rows.number(4)});
    return top;
}

void ServerStore::addChatLine(const ChatLine &line)
{
    const std::lock_guard lock(writeMutex_);
    Statement(*writer_, "INSERT INTO chat (time, login, text) VALUES (?, ?, ?)")
        .bind(line.time)
        .bind(line.login)
        .bind(line.text)
        .run();
}

ChatSnapshot ServerStore::readChat(int lines, qint64 authorsSince)
{
    Reader reader(*this);
    ReadTransaction transaction(*reader);
    ChatSnapshot chat;
    Statement newest(*reader, "SELECT time, login, text FROM chat ORDER BY id DESC LIMIT ?");
    newest.bind(qint64(lines));
    while (newest.next())
        chat.newestFirst.append({newest.number(0), newest.text(1), newest.text(2)});
    Statement authors(*reader, "SELECT DISTINCT login FROM chat WHERE time >= ?");
    authors.bind(authorsSince);
    while (authors.next())
        chat.recentAuthors << authors.text(0);
    chat.bans = bans(*reader);
    return chat;
}

void ServerStore::sendLetter(const QString &from, const QString &to, const QString &subject, const QString &text,
                             qint64 now)
{
    const std::lock_guard lock(writeMutex_);
    WriteTransaction transaction(*writer_);
    const char *insert =
        "INSERT INTO letters (owner, folder, peer, time, subject, text, unread) VALUES (?, ?, ?, ?, ?, ?, ?)";
    Statement(*writer_, insert)
        .bind(to)
        .bind(QStringLiteral("in"))
        .bind(from)
        .bind(now)
        .bind(subject)
        .bind(text)
        .bind(qint64(1))
        .run();
    Statement(*writer_, insert)
        .bind(from)
        .bind(QStringLiteral("out"))
        .bind(to)
        .bind(now)
        .bind(subject)
        .bind(text)
        .bind(qint64(0))
        .run();
    countMailChange();
    transaction.commit();
}

void ServerStore::countMailChange()
{
    Statement(*writer_, "UPDATE versions SET value = value + 1 WHERE name = 'mail'").run();
}

qint64 ServerStore::mailVersion()
{
    Reader reader(*this);
    Statement version(*reader, "SELECT value FROM versions WHERE name = 'mail'");
    return version.next() ? version.number(0) : 0;
}

QList<Letter> ServerStore::letters(const QString &owner, Folder folder, int limit)
{
    Reader reader(*this);
    Statement rows(*reader, "SELECT id, time, peer, subject, text, unread FROM (SELECT * FROM letters"
                            " WHERE owner = ? AND folder = ? ORDER BY id DESC LIMIT ?) ORDER BY id");
    rows.bind(owner).bind(QString::fromLatin1(folderName(folder))).bind(qint64(limit));
    QList<Letter> result;
    while (rows.next())
        result.append({rows.number(0), rows.number(1), rows.text(2), rows.text(3), rows.text(4), rows.number(5) != 0});
    return result;
}

LetterChange ServerStore::markRead(const QString &owner, qint64 id)
{
    const std::lock_guard lock(writeMutex_);
    WriteTransaction transaction(*writer_);
    Statement(*writer_, "UPDATE letters SET unread = 0 WHERE id = ? AND owner = ? AND folder = 'in'")
        .bind(id)
        .bind(owner)
        .run();
    if (writer_->changes() > 0) {
        countMailChange();
        transaction.commit();
        return LetterChange::Done;
    }
    // Reading a letter twice is no failure.
    return Statement(*writer_, "SELECT 1 FROM letters WHERE id = ? AND owner = ?").bind(id).bind(owner).next()
               ? LetterChange::Done
               : LetterChange::NotFound;
}

LetterChange ServerStore::removeLetter(const QString &owner, qint64 id)
{
    const std::lock_guard lock(writeMutex_);
    WriteTransaction transaction(*writer_);
    Statement(*writer_, "DELETE FROM letters WHERE id = ? AND owner = ?").bind(id).bind(owner).run();
    if (writer_->changes() == 0)
        return LetterChange::NotFound;
    countMailChange();
    transaction.commit();
    return LetterChange::Done;
}

QStringList ServerStore::bans()
{
    Reader reader(*this);
    return bans(*reader);
}

QStringList ServerStore::bans(Connection &connection)
{
    Statement rows(connection, "SELECT login FROM bans ORDER BY login");
    QStringList logins;
    while (rows.next())
        logins << rows.text(0);
    return logins;
}

void ServerStore::ban(const QString &login)
{
    const std::lock_guard lock(writeMutex_);
    Statement(*writer_, "INSERT OR IGNORE INTO bans (login) VALUES (?)").bind(login).run();
}

bool ServerStore::unban(const QString &login)
{
    const std::lock_guard lock(writeMutex_);
    Statement(*writer_, "DELETE FROM bans WHERE login = ?").bind(login).run();
    return writer_->changes() > 0;
}

} // namespace tesmi::server
