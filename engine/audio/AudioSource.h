#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"

namespace sip {

// Plays one clip at a time on a mixer channel of its own. Looping, volume and mute take effect at
// once, also while playing. A disabled or destroyed source stops. Copies (Instantiate) take the
// settings, not the playback.
class AudioSource : public Component {
    SIP_COMPONENT(AudioSource)
  public:
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = false;  // starts when enabled for the first time
    // The caller's number for this source (a sound slot), shown in the state dump; -1 for none.
    int slotId = -1;

    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip (wrapping while looping).
    float time() const;

    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // 0..1
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

  private:
    friend class AudioSystem;
    // `mayWait`: a sound that starts with its scene (music) may come in a moment later, once its
    // samples are decoded, instead of holding up the scene's first frame. A sound played in answer
    // to something never waits: its samples are decoded at once if they are not yet.
    void Begin(bool mayWait);
    // Puts the clip on a mixer channel (the samples are decoded now if need be).
    void StartChannel();
    bool waitingForSamples() const { return playback_->waiting; }
    double Now() const;
    bool OwnsChannel() const;
    void ApplyVolume();

    bool loop_ = false;
    float volume_ = 1.0f;
    bool mute_ = false;
    struct Playback {
        bool autoPlayed = false;
        bool playing = false;
        bool waiting = false;  // playing by the clock, the channel to start once the samples are in
        int channel = -1;
        double startedAt = 0.0;
        double endsAt = 0.0;
    };
    NotCopied<Playback> playback_;
};

}  // namespace sip
