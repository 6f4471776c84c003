#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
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
// A row of a result, every column as text (numbers in decimal).
using StoreRow = QStringList;

// One connection's turn at the database.
class StoreSession {
public:
    virtual ~StoreSession() = default;
    // Runs one statement; the rows it gives.
    virtual QList<StoreRow> query(const char *sql, const std::vector<StoreValue> &values = {}) = 0;
    // Runs one statement; how many rows it changed.
    virtual qint64 change(const char *sql, const std::vector<StoreValue> &values = {}) = 0;
};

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
