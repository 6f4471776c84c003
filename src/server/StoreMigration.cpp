/*
 * Copies a whole store from one database into another, table by table. MigrateStore reads every
 * table of the source in one snapshot, then inside one write of the target clears it, inserts
 * every row, lets the target continue its ids, and reads each table back to compare it with what
 * was read. Rows travel as lists of text, so rows of either database compare as strings and every
 * value is bound back as text. Any mismatch throws StoreError inside the write, so the target's
 * transaction rolls back.
 */
#include "StoreMigration.h"

#include <QHash>

namespace tesmi::server {

namespace {

// One table's statements. They are literals because a session keeps its prepared statements by
// their text; `name` keys the rows read and appears in messages and in the report.
struct Table {
    const char *name;
    // Every column, in an order both databases give alike.
    const char *select;
    const char *insert;
    // Used both to check that the target is empty and to check the count after copying.
    const char *count;
};

// Each select orders by the table's key, so the source and the copy give their rows in the same
// order; compareRows compares row i with row i and relies on this.
const Table kTables[] = {
    {"versions", "SELECT name, value FROM versions ORDER BY name", "INSERT INTO versions (name, value) VALUES ($1, $2)",
     "SELECT COUNT(*) FROM versions"},
    {"users", "SELECT login, first_seen FROM users ORDER BY login",
     "INSERT INTO users (login, first_seen) VALUES ($1, $2)", "SELECT COUNT(*) FROM users"},
    {"top", "SELECT gametype, login, speed, avg_speed, avg_errors, count, updated FROM top ORDER BY gametype, login",
     "INSERT INTO top (gametype, login, speed, avg_speed, avg_errors, count, updated)"
     " VALUES ($1, $2, $3, $4, $5, $6, $7)",
     "SELECT COUNT(*) FROM top"},
    {"chat", "SELECT id, time, login, text FROM chat ORDER BY id",
     "INSERT INTO chat (id, time, login, text) VALUES ($1, $2, $3, $4)", "SELECT COUNT(*) FROM chat"},
    {"letters", "SELECT id, owner, folder, peer, time, subject, text, unread FROM letters ORDER BY id",
     "INSERT INTO letters (id, owner, folder, peer, time, subject, text, unread)"
     " VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
     "SELECT COUNT(*) FROM letters"},
    {"bans", "SELECT login FROM bans ORDER BY login", "INSERT INTO bans (login) VALUES ($1)",
     "SELECT COUNT(*) FROM bans"},
    {"turns", "SELECT action, login, at FROM turns ORDER BY action, login",
     "INSERT INTO turns (action, login, at) VALUES ($1, $2, $3)", "SELECT COUNT(*) FROM turns"},
    {"presence", "SELECT login, seen FROM presence ORDER BY login",
     "INSERT INTO presence (login, seen) VALUES ($1, $2)", "SELECT COUNT(*) FROM presence"},
    {"login_keys", "SELECT login, salt, digest FROM login_keys ORDER BY login",
     "INSERT INTO login_keys (login, salt, digest) VALUES ($1, $2, $3)", "SELECT COUNT(*) FROM login_keys"},
};

// Every row of the table, each column as text.
using Rows = QList<QStringList>;

// Every cell is read as text, numbers included, so insertRows binds every value as text and
// compareRows compares strings.
Rows allRows(StoreSession &session, const Table &table)
{
    Rows rows;
    session.query(table.select, {}, [&](const StoreRow &row) {
        QStringList cells;
        for (int column = 0; column < row.columns(); ++column)
            cells << row.text(column);
        rows << cells;
    });
    return rows;
}

// COUNT(*) always gives one row, so the fallback of 0 is not reached on a working database.
qint64 rowCount(StoreSession &session, const Table &table)
{
    return QueryNumber(session, table.count, {}, 0);
}

// The versions a new database starts with are replaced by the source's.
void requireEmpty(StoreSession &session)
{
    // Any row in a table other than versions stops the copy before anything is written.
    for (const Table &table : kTables)
        if (QByteArrayView(table.name) != "versions" && rowCount(session, table) > 0)
            throw StoreError(std::string("the target database already holds data (table ") + table.name + ")");
    // Runs inside the target's write transaction, so if a later step throws, these rows come back
    // with the rollback.
    session.change("DELETE FROM versions");
}

// `values` is reused for every row; assigning a QStringList turns each cell into a text
// StoreValue, bound to $1, $2, … in column order.
void insertRows(StoreSession &session, const Table &table, const Rows &rows)
{
    std::vector<StoreValue> values;
    for (const QStringList &row : rows) {
        values.assign(row.cbegin(), row.cend());
        session.change(table.insert, values);
    }
}

// The count is checked first for a plain message; then rows are compared in order, numbered from 1
// in the message, so i = 0 reports "row 1".
void compareRows(StoreSession &session, const Table &table, const Rows &sourceRows)
{
    const qint64 copied = rowCount(session, table);
    if (copied != sourceRows.size())
        throw StoreError(std::string(table.name) + ": " + std::to_string(sourceRows.size()) + " rows read, "
                         + std::to_string(copied) + " written");
    const Rows rows = allRows(session, table);
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i] != sourceRows[i])
            throw StoreError(std::string(table.name) + ": row " + std::to_string(i + 1) + " differs after copying ("
                             + sourceRows[i].join(u'|').toStdString() + ")");
}

} // namespace

// The source is read as a snapshot so all tables come from one state of the database, even while a
// server keeps writing to it.
QStringList MigrateStore(StoreDatabase &from, StoreDatabase &to)
{
    QHash<QString, Rows> source;
    from.read(
        [&](StoreSession &session) {
            for (const Table &table : kTables)
                source.insert(QString::fromLatin1(table.name), allRows(session, table));
        },
        true);
    QStringList report;
    to.write([&](StoreSession &session) {
        requireEmpty(session);
        for (const Table &table : kTables)
            insertRows(session, table, source.value(QString::fromLatin1(table.name)));
        // Called after every insert and before the comparison, so rows the target creates later
        // get ids after the copied ones.
        to.continueIds(session);
        for (const Table &table : kTables) {
            const Rows &rows = source[QString::fromLatin1(table.name)];
            compareRows(session, table, rows);
            // The report is built inside the write; if a later table's comparison throws, the
            // exception leaves with the rollback and no report is returned.
            report << QStringLiteral("%1: %2 copied").arg(QString::fromLatin1(table.name)).arg(rows.size());
        }
    });
    return report;
}

} // namespace tesmi::server
