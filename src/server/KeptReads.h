#pragma once

#include "StoreDatabase.h"

#include <QHash>

#include <functional>
#include <mutex>

namespace tesmi::server {

// Values read from the database, kept until the database says their topic
// changed (through any process), so that the reads every program repeats
// every few seconds cost no round trip. Safe to use from many threads.
template <typename Key, typename Value> class KeptReads {
public:
    KeptReads(StoreDatabase &database, Topic topic) : database_(database), topic_(topic) {}

    // The value kept for `key` when it is current and `usable` takes it, else
    // the one `read` gives, kept for next time.
    Value get(const Key &key, const std::function<Value()> &read,
              const std::function<bool(const Value &)> &usable = nullptr)
    {
        // Taken before the read: a change committed after it counts past it.
        const std::optional<quint64> changes = database_.changes(topic_);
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

    StoreDatabase &database_;
    const Topic topic_;
    std::mutex mutex_;
    quint64 changes_ = 0;
    QHash<Key, Value> values_;
};

} // namespace tesmi::server
