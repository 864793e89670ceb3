/*
 * Moves finished pictures to a background thread and brings the outcomes back to the main thread.
 * Write queues a job, Run takes jobs in order and parks them in done_, and Deliver runs their
 * callbacks. One mutex guards both queues and the flags. The destructor drains the queue but runs
 * no callbacks.
 */
#include "engine/render/CaptureWriter.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/core/Engine.h"

namespace sip {

CaptureWriter::CaptureWriter(Delivery delivery) : delivery_(delivery) {}

CaptureWriter::~CaptureWriter() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

CaptureWriter* CaptureWriter::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<CaptureWriter>() : nullptr;
}

void CaptureWriter::Write(CaptureFile file, Done done) {
    // Just the first such write to a folder keeps the flag, so later ones skip the clearing.
    if (file.removeTemporaries && !cleanedFolders_.insert(file.folder.path).second) file.removeTemporaries = false;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        queue_.push_back({std::move(file), std::move(done), {}});
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void CaptureWriter::Run() {
    // Below the main thread: on a single core the frames come first.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        // Stopping still writes what is queued.
        if (queue_.empty()) break;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Encoding runs unlocked, so Write and pending do not wait for it.
        lock.unlock();
        job.result = job.file.Write();
        lock.lock();
        busy_ = false;
        done_.push_back(std::move(job));
        idle_.notify_all();
    }
}

void CaptureWriter::Deliver(bool wait) {
    std::vector<Job> finished;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wait) idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
        finished.swap(done_);
    }
    // Callbacks run after the lock is released, so one may call Write itself.
    for (Job& job : finished)
        if (job.done) job.done(job.result);
}

void CaptureWriter::Finish() {
    Deliver(true);
}

size_t CaptureWriter::pending() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return queue_.size() + done_.size() + (busy_ ? 1 : 0);
}

void CaptureWriter::BeginFrame() {
    Deliver(delivery_ == Delivery::NextFrame);
}

}  // namespace sip
