#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

struct Mix_Chunk;

namespace sip {

// A sound loaded from a WAV or OGG file. Loading a WAV reads its length only; its samples are
// decoded into the mixer's format on first use (or before, by the audio system's decoding thread),
// and only while a mixer is open: without one (headless, tests) the clip plays silently.
class AudioClip {
  public:
    AudioClip(std::string name, float lengthSeconds, Mix_Chunk* chunk = nullptr, std::string path = {});
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Loads a file; null (and a warning naming the file) when it is missing or unreadable.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // A clip of the sounds folder by name without extension ("sound_button_click"), .wav or .ogg,
    // loaded once per engine and then shared. The folder and the loaded clips belong to the running
    // engine.
    static std::shared_ptr<AudioClip> Find(const std::string& name);
    static void SetFolder(std::string folder);
    static const std::string& folder();
    static void ClearCache();
    // A clip without samples, for tests and placeholders.
    static std::shared_ptr<AudioClip> Silent(std::string name, float lengthSeconds);

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    float length() const { return length_; }
    // The samples for the open mixer, decoded now if they are not yet (waiting for the decoding
    // thread if it has this clip in hand); null without a mixer or when the file cannot be decoded
    // (logged once). Main thread.
    Mix_Chunk* chunk() const;
    // Decodes the samples if a mixer is open and they are not decoded yet, without logging; any
    // thread. False while there is nothing to decode them for.
    bool Decode() const;
    // The samples are in (or known to be undecodable) for the open mixer.
    bool decoded() const { return decoded_.load(std::memory_order_acquire); }

  private:
    std::string name_;
    float length_;
    std::string path_;
    mutable std::mutex decoding_;
    mutable std::atomic<bool> decoded_{false};
    mutable Mix_Chunk* chunk_;
    mutable std::string decodeError_;
    mutable bool errorLogged_ = false;
};

}  // namespace sip
