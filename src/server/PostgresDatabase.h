#pragma once

#include "StoreDatabase.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace tesmi::server {

// A PostgreSQL database that several server processes, on one machine or
// several, share. Each operation takes a connection from a small pool; a
// write is answered once its commit is on the server's disk. A write's
// announced topics are notified to every process in its transaction; each
// process hears them on a connection of its own, opened when first asked for
// changes, and tells none while that connection is not listening.
class PostgresDatabase : public StoreDatabase {
public:
    // `address`: a libpq connection string or postgresql:// URI.
    explicit PostgresDatabase(const QString &address);
    ~PostgresDatabase() override;

    void write(const std::function<void(StoreSession &)> &work) override;
    void read(const std::function<void(StoreSession &)> &work, bool snapshot) override;
    std::optional<quint64> changes(Topic topic) override;
    const SchemaSteps &schemaSteps() const override;
    void lockSchema(StoreSession &session) override;
    void continueIds(StoreSession &session) override;
    QString name() const override;

private:
    class Connection;
    class Lent;

    // Runs `work` between `begin` and COMMIT on a lent connection.
    void transaction(const char *begin, const std::function<void(StoreSession &)> &work);
    // The listening thread: listens again whenever the connection is lost,
    // until the database is destroyed.
    void listen();
    void count(Topic topic);
    void countAll();

    QString address_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int open_ = 0; // lent and idle

    std::once_flag listenerStarted_;
    std::thread listener_;
    int stopListening_ = -1; // an eventfd, written once at the end
    std::atomic<bool> listening_ = false;
    std::array<std::atomic<quint64>, 3> changes_{}; // by topic
};

} // namespace tesmi::server
