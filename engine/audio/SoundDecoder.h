#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sip {

class AudioClip;

// Decodes queued clips on a thread of its own at the lowest priority, so a scene that names many
// sounds starts without decoding them; a clip played before its turn is decoded by the player
// (AudioClip::chunk). The thread only decodes: it never plays, frees or logs, so every clip is
// released on the main thread (Collect) and SDL_mixer's channels are touched by one thread only.
class SoundDecoder {
  public:
    SoundDecoder();
    // Finishes the clip in hand, drops the rest and joins the thread: before the mixer closes.
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    void Queue(std::shared_ptr<AudioClip> clip);
    // Main thread: lets go of the clips decoded since the last call.
    void Collect();
    // Clips queued and not yet decoded (or not yet collected).
    size_t pending() const;

  private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<AudioClip>> queue_;
    std::vector<std::shared_ptr<AudioClip>> done_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace sip
