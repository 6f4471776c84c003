#pragma once

#include "StoreDatabase.h"

#include <QHash>

#include <functional>
#include <mutex>
#include <optional>

namespace tesmi::server {

// Values read from the database, kept until the database says their topic
// changed (through any process), so that the reads every program repeats
// every few seconds cost no round trip. Safe to use from many threads.
template <typename Key, typename Value> class KeptReads {
public:
    // How often the kept values' topic has changed so far; nothing when that
    // cannot be known now, and then nothing is kept.
    using ChangeCount = std::function<std::optional<quint64>()>;

    explicit KeptReads(ChangeCount changeCount) : changeCount_(std::move(changeCount)) {}
    KeptReads(StoreDatabase &database, Topic topic) : KeptReads([&database, topic] { return database.changes(topic); })
    {
    }

    // The value kept for `key` when it is current and `usable` takes it, else
    // the one `read` gives, kept for next time.
    Value get(const Key &key, const std::function<Value()> &read,
              const std::function<bool(const Value &)> &usable = nullptr)
    {
        // Taken before the read: a change committed after it counts past it.
        const std::optional<quint64> changes = changeCount_();
        if (!changes)
            return read();
        {
            const std::lock_guard lock(mutex_);
            if (*changes > changes_) {
                values_.clear();
                changes_ = *changes;
            }
            const auto kept = values_.constFind(key);
            if (*changes == changes_ && kept != values_.cend() && (!usable || usable(*kept)))
                return *kept;
        }
        Value value = read();
        const std::lock_guard lock(mutex_);
        if (*changes == changes_) {
            // Logins come from anyone: a bound on what they can make this keep.
            if (values_.size() >= kMaxKept)
                values_.clear();
            values_.insert(key, value);
        }
        return value;
    }

private:
    static constexpr qsizetype kMaxKept = 100000;

    const ChangeCount changeCount_;
    std::mutex mutex_;
    quint64 changes_ = 0;
    QHash<Key, Value> values_;
};

} // namespace tesmi::server
