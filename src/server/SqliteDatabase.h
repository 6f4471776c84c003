#pragma once

#include "StoreDatabase.h"

#include <memory>
#include <mutex>

namespace tesmi::server {

// One SQLite file (WAL) for a server on one machine. Every write is one synced
// transaction; writes take turns on one connection, reads use connections of
// their own. A connection of its own watches for commits, by this process or
// another (the command line).
class SqliteDatabase : public StoreDatabase {
public:
    explicit SqliteDatabase(const QString &path);
    ~SqliteDatabase() override;

    void write(const std::function<void(StoreSession &)> &work) override;
    void read(const std::function<void(StoreSession &)> &work, bool snapshot) override;
    std::optional<quint64> changes(Topic topic) override;
    const SchemaSteps &schemaSteps() const override;
    void lockSchema(StoreSession &) override {}
    void continueIds(StoreSession &) override {}
    QString name() const override { return path_; }

private:
    class Connection;

    std::unique_ptr<Connection> openConnection(bool readOnly) const;

    QString path_;
    std::mutex writeMutex_;
    std::unique_ptr<Connection> writer_;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<Connection>> idleReaders_;
    std::mutex watchMutex_;
    std::unique_ptr<Connection> watcher_;
    qint64 dataVersion_ = 0;
    quint64 changes_ = 0;
};

} // namespace tesmi::server
