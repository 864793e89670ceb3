#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/core/Singleton.h"
#include "game/shell/Sound.h"

namespace game {

// Plays every sound of the game and drives the haptics. Short sounds get a source of their own that
// goes when the clip ends; looping ones stay until stopped by id (0 and 1: the two fingers, 2: the
// blender) or, without id, all together. Every call obeys the saved switches, read afresh.
class AudioManager : public Singleton<AudioManager> {
    SIP_COMPONENT(AudioManager)
  public:
    // Content.
    sip::Handle<sip::AudioSource> background;
    std::shared_ptr<sip::AudioClip> sound_blender_mixing, sound_button_click, sound_water_spawn,
        sound_water_spill, sound_water_drink, sound_fruit_drop;
    std::vector<std::shared_ptr<sip::AudioClip>> sound_ice_spawn, sound_cup_spawn, sound_water_impact;
    std::vector<sip::Handle<sip::AudioSource>> audioSourcesWithId =
        std::vector<sip::Handle<sip::AudioSource>>(3);

    // State.
    std::shared_ptr<sip::AudioClip> theAudio;
    std::vector<sip::Handle<sip::AudioSource>> audioSources;
    bool isVibrateContinuously = false;
    bool isVibrateContinuouslyChoke = false;

    void PlayOneShot(Sound soundType, bool isContinuosly, int id);
    // A one-shot clip outside the sound kinds (the payoff sounds), through the same switch.
    void PlayClip(const std::shared_ptr<sip::AudioClip>& clip);
    void StopOneShot(int id);
    void PlayBackgroundMusic(bool state);
    void VibrateOnce(HapticKind hapticType);
    void VibrateContinuously(float duration);
    void StopVibrateContinuously();
    void VibrateContinuouslyChoke();
    void StopVibrateContinuouslyChoke();

    void Start() override;

  private:
    void CreateAudioSource(const std::shared_ptr<sip::AudioClip>& clip, bool isContinuosly, int id);
    std::shared_ptr<sip::AudioClip> ClipFor(Sound soundType) const;
    sip::Routine IERemoveWhenDone(sip::Handle<sip::AudioSource> source, float seconds);
    sip::Routine IEVibrateChoke();
};

}  // namespace game
