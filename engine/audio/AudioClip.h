#pragma once
#include <memory>
#include <string>

struct Mix_Chunk;

namespace sip {

// A sound loaded from a WAV or OGG file. Clips are decoded by SDL_mixer once the audio system has
// opened it; without it (headless without a mixer, tests) only the length is known and the clip
// plays silently.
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
    Mix_Chunk* chunk() const { return chunk_; }

  private:
    std::string name_;
    float length_;
    Mix_Chunk* chunk_;
    std::string path_;
};

}  // namespace sip
