/*
 * Runs each job on a fresh thread: start() waits for and deletes the previous thread before
 * creating the next, and finish() posts the result to the owner's thread, where clearing running_
 * opens start() again.
 */
#include "online/BackgroundJob.h"

#include <QThread>

namespace tesmi {

BackgroundJob::~BackgroundJob()
{
    joinThread();
}

void BackgroundJob::joinThread()
{
    if (thread_) {
        thread_->wait();
        delete thread_;
        thread_ = nullptr;
    }
}

bool BackgroundJob::start(std::function<void()> work)
{
    if (running_)
        return false;
    running_ = true;
    // The previous job has handed over its result; its thread is ending.
    joinThread();
    thread_ = QThread::create(std::move(work));
    thread_->start();
    return true;
}

void BackgroundJob::finish(std::function<void()> result)
{
    QMetaObject::invokeMethod(
        owner_,
        [this, result = std::move(result)] {
            // Cleared before result() runs, so the result may itself start the next job.
            running_ = false;
            result();
        },
        Qt::QueuedConnection);
}

} // namespace tesmi
