#pragma once

#include "StoreDatabase.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace tesmi::server {

// A PostgreSQL database that several server processes, on one machine or
// several, share. Each operation takes a connection from a small pool; a
// write is answered once its commit is on the server's disk.
class PostgresDatabase : public StoreDatabase {
public:
    // `address`: a libpq connection string or postgresql:// URI.
    explicit PostgresDatabase(const QString &address);
    ~PostgresDatabase() override;

    void write(const std::function<void(StoreSession &)> &work) override;
    void read(const std::function<void(StoreSession &)> &work, bool snapshot) override;
    const SchemaSteps &schemaSteps() const override;
    void lockSchema(StoreSession &session) override;
    void continueIds(StoreSession &session) override;
    QString name() const override;

private:
    class Connection;
    class Lent;

    // Runs `work` between `begin` and COMMIT on a lent connection.
    void transaction(const char *begin, const std::function<void(StoreSession &)> &work);

    QString address_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int open_ = 0; // lent and idle
};

} // namespace tesmi::server
