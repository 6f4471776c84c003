#pragma once

#include <QObject>

#include <functional>

class QThread;

namespace tesmi {

// Runs one job at a time on a thread of its own for an object that lives on the
// user-interface thread, so that the window that asked stays responsive. The job
// hands its result back through finish(), which runs it on the owner's thread.
class BackgroundJob {
public:
    explicit BackgroundJob(QObject *owner) : owner_(owner) {}
    // Waits for a running job's thread; stop the job first.
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob &) = delete;
    BackgroundJob &operator=(const BackgroundJob &) = delete;

    // From a start until its result has been handed over.
    bool busy() const { return running_; }
    // Nothing runs (and false comes back) while a job is busy.
    bool start(std::function<void()> work);
    // Called by the job as its last step, from its thread. A result whose owner
    // is gone by then is dropped.
    void finish(std::function<void()> result);

private:
    void joinThread();

    QObject *owner_;
    QThread *thread_ = nullptr;
    bool running_ = false;
};

} // namespace tesmi
