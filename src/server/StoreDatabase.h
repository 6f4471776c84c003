#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

namespace tesmi::server {

// A failed storage operation; the server answers it with a server error.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value bound to a statement's $1, $2, … in order.
using StoreValue = std::variant<qint64, QString>;

// The current row of a result, read in place.
class StoreRow {
public:
    virtual int columns() const = 0;
    virtual QString text(int column) const = 0;
    virtual qint64 number(int column) const = 0;

protected:
    ~StoreRow() = default;
};

using RowReader = std::function<void(const StoreRow &)>;

// What a kept read depends on; a write announces each one it changes.
enum class Topic { Chat, Top, Keys };

// One connection's turn at the database. Its statements are prepared once and
// kept by their text, which must therefore be a literal that lives as long as
// the program; every value is bound, never written into the text.
class StoreSession {
public:
    virtual ~StoreSession() = default;
    // Runs one statement, handing `read` each row it gives.
    virtual void query(const char *sql, const std::vector<StoreValue> &values, const RowReader &read) = 0;
    // Runs one statement; how many rows it changed.
    virtual qint64 change(const char *sql, const std::vector<StoreValue> &values = {}) = 0;
    // Within a write: once it is committed, every process on the database
    // stops using what it kept of `topic`.
    virtual void announce(Topic topic) = 0;
};

// The first column of the first row a statement gives; `none` when it gives none.
inline qint64 QueryNumber(StoreSession &session, const char *sql, const std::vector<StoreValue> &values, qint64 none)
{
    qint64 number = none;
    bool first = true;
    session.query(sql, values, [&](const StoreRow &row) {
        if (std::exchange(first, false))
            number = row.number(0);
    });
    return number;
}

// Whether a statement gives any row.
inline bool QueryAny(StoreSession &session, const char *sql, const std::vector<StoreValue> &values)
{
    bool any = false;
    session.query(sql, values, [&](const StoreRow &) { any = true; });
    return any;
}

// The SQL the store's statements are written in runs unchanged on every
// database behind this interface; what differs is how connections are held,
// how a write is made durable and the types of the schema.
class StoreDatabase {
public:
    // The statements that bring the schema from one version to the next,
    // version 1 first.
    using SchemaSteps = std::vector<std::vector<const char *>>;

    virtual ~StoreDatabase() = default;

    // Runs `work` in one transaction, kept (on the disk) when it returns and
    // rolled back when it throws.
    virtual void write(const std::function<void(StoreSession &)> &work) = 0;
    // Runs `work` on a connection of its own; with `snapshot` its statements
    // see one state of the database.
    virtual void read(const std::function<void(StoreSession &)> &work, bool snapshot = false) = 0;
    // A count that grows whenever `topic` may have changed, through this
    // process or another; none while the database cannot tell, when nothing
    // may be kept.
    virtual std::optional<quint64> changes(Topic topic) = 0;

    virtual const SchemaSteps &schemaSteps() const = 0;
    // Holds off other processes' schema upgrades until the transaction ends;
    // none where a write transaction already excludes them.
    virtual void lockSchema(StoreSession &session) = 0;
    // After rows were copied in with their own ids: new rows get ids after them.
    virtual void continueIds(StoreSession &session) = 0;
    // Where the data lives, for messages.
    virtual QString name() const = 0;
};

} // namespace tesmi::server
