/*
 * Moves clips from a queue through a worker thread to a done list, with one mutex guarding both.
 * Queue wakes the thread, and Run decodes one clip at a time. Collect then drops the finished
 * clips on its caller's thread.
 */
#include "engine/audio/SoundDecoder.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/audio/AudioClip.h"

namespace sip {

// thread_ is declared last, so Run finds the mutex and the queue already built.
SoundDecoder::SoundDecoder() : thread_([this] { Run(); }) {}

SoundDecoder::~SoundDecoder() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SoundDecoder::Queue(std::shared_ptr<AudioClip> clip) {
    if (!clip || clip->decoded()) return;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        queue_.push_back(std::move(clip));
    }
    wake_.notify_one();
}

void SoundDecoder::Collect() {
    // Declared outside the lock's block, so the clips are let go after the mutex is free.
    std::vector<std::shared_ptr<AudioClip>> released;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        released.swap(done_);
    }
}

size_t SoundDecoder::pending() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return queue_.size() + done_.size();
}

void SoundDecoder::Run() {
    // Below the main thread: on a single core the frames come first.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) break;
        std::shared_ptr<AudioClip> clip = std::move(queue_.front());
        queue_.pop_front();
        // Decoding runs unlocked, so Queue and Collect need not wait for it.
        lock.unlock();
        clip->Decode();
        lock.lock();
        done_.push_back(std::move(clip));
    }
    // The main thread drops what is left once the thread has joined.
}

}  // namespace sip
