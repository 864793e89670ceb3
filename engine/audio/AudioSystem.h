#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace sip {

class AudioClip;
class AudioSource;
class SoundDecoder;

// The mixer. In the window it opens the sound card (falling back to silence when there is none);
// headless it never plays: sources still track what they play, by the clock, so tests and the
// state dump see the same sounds as a player would hear. Each playing source holds a channel of
// its own; channels are added as more sources play at once.
class AudioSystem final : public EngineSystem {
  public:
    enum class Mode { Device, Silent };
    explicit AudioSystem(Mode mode);
    ~AudioSystem() override;
    static AudioSystem* Current();

    Mode mode() const { return mode_; }
    // Samples reach the mixer (the sound card, or SDL's dummy driver when silent decoding works).
    bool deviceOpen() const { return playing_; }
    int channelCount() const { return static_cast<int>(owners_.size()); }
    int channelsInUse() const;

    // For AudioSource: a free channel for `owner`, growing the mixer when all are taken.
    int AcquireChannel(ObjectId owner);
    void ReleaseChannel(int channel, ObjectId owner);
    ObjectId ChannelOwner(int channel) const;

    // How often each clip (by name) was started since the system was made, heard or not: what a
    // player would have heard, for the state dump.
    void CountPlay(const std::string& clipName) { ++plays_[clipName]; }
    const std::map<std::string, int>& playCounts() const { return plays_; }

    // Decodes `clip` on the decoding thread ahead of its first play; only while samples reach the
    // mixer (silent runs never need them).
    void DecodeSoon(std::shared_ptr<AudioClip> clip);
    size_t clipsDecoding() const;
    // For AudioSource: starts its channel once its clip is decoded (the source still waiting then).
    void StartWhenDecoded(AudioSource& source);
    bool paused() const { return paused_; }

    void Update() override;
    void OnPause(bool paused) override;

  private:
    Mode mode_;
    bool mixerOpen_ = false;
    bool playing_ = false;
    bool initedAudio_ = false;
    std::vector<ObjectId> owners_;
    std::map<std::string, int> plays_;
    std::unique_ptr<SoundDecoder> decoder_;
    std::vector<Handle<AudioSource>> waiting_;
    bool paused_ = false;
};

}  // namespace sip
