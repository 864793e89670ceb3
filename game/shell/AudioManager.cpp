/*
 * Plays sounds by adding an audio source to this object for each one, and passes vibration
 * requests to the haptics. A source with a negative id goes into a plain list, one with an id of 0
 * or more into the slot of that number, and StopOneShot uses the same split to find them. Sources
 * that don't loop are removed by a coroutine after the clip's length, while loops stay until
 * stopped or replaced. The saved switches are checked when a sound or vibration is requested, and
 * a missing DataManager counts as off.
 */
#include "game/shell/AudioManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/haptics/HapticsSystem.h"
#include "game/data/DataManager.h"

namespace game {
namespace {

bool SoundOn() {
    return DataManager::Instance() && DataManager::Instance()->hasSound();
}
bool VibrationOn() {
    return DataManager::Instance() && DataManager::Instance()->hasVibration();
}

// The upper bound of Range is exclusive here: three clips give index 0, 1 or 2. An empty list
// gives null, which CreateAudioSource ignores.
std::shared_ptr<sip::AudioClip> Pick(const std::vector<std::shared_ptr<sip::AudioClip>>& list) {
    if (list.empty()) return nullptr;
    return list[sip::Random::Range(0, static_cast<int>(list.size()))];
}

}  // namespace

void AudioManager::Start() {
    PlayBackgroundMusic(DataManager::Instance() && DataManager::Instance()->hasMusic());
}

// Kinds with several clips draw one at random, so two calls may give different clips. A kind
// without a case falls back to the button click.
std::shared_ptr<sip::AudioClip> AudioManager::ClipFor(Sound soundType) const {
    switch (soundType) {
        case Sound::waterSpawn:
            return sound_water_spawn;
        case Sound::waterSpill:
            return sound_water_spill;
        case Sound::waterDrink:
            return sound_water_drink;
        case Sound::iceSpawn:
            return Pick(sound_ice_spawn);
        case Sound::cupSpawn:
            return Pick(sound_cup_spawn);
        case Sound::waterImpact:
            return Pick(sound_water_impact);
        case Sound::blenderMixing:
            return sound_blender_mixing;
        case Sound::fruitDrop:
            return sound_fruit_drop;
        case Sound::buttonClick:
        default:
            return sound_button_click;
    }
}

void AudioManager::PlayOneShot(Sound soundType, bool isContinuosly, int id) {
    if (!SoundOn()) return;
    // Must be set before CreateAudioSource, which plays this field and takes only the length from
    // its parameter.
    theAudio = ClipFor(soundType);
    CreateAudioSource(theAudio, isContinuosly, id);
}

void AudioManager::PlayClip(const std::shared_ptr<sip::AudioClip>& clip) {
    if (!clip || !SoundOn()) return;
    theAudio = clip;
    CreateAudioSource(theAudio, false, -1);
}

void AudioManager::CreateAudioSource(const std::shared_ptr<sip::AudioClip>& clip, bool isContinuosly,
                                     int id) {
    if (!clip) return;
    auto* source = gameObject()->AddComponent<sip::AudioSource>();
    source->clip = theAudio;
    source->slotId = id;
    source->SetVolume(0.9f);
    source->Play();
    if (id < 0) {
        audioSources.emplace_back(source);
    } else {
        // Slots grow on demand rather than dropping a sound whose id the content did not plan for.
        if (static_cast<size_t>(id) >= audioSourcesWithId.size()) audioSourcesWithId.resize(id + 1);
        // A loop still in the slot would play on with nothing left to stop it.
        if (sip::AudioSource* old = audioSourcesWithId[id].get()) sip::Engine::Get().DestroyImmediate(old);
        audioSourcesWithId[id] = source;
    }
    // A loop gets no removal coroutine. With a negative id it plays until StopOneShot is called
    // with a negative id.
    if (isContinuosly) {
        source->SetLoop(true);
        return;
    }
    StartCoroutine(IERemoveWhenDone(source, clip->length()));
}

sip::Routine AudioManager::IERemoveWhenDone(sip::Handle<sip::AudioSource> source, float seconds) {
    // Waits in game time, so while the time scale is 0 the source stays in place.
    co_await sip::Wait::GameSeconds(seconds);
    // Finds nothing for a source kept in a slot, or when StopOneShot has already cleared the list.
    // The null test below then covers a source that is already destroyed.
    std::erase(audioSources, source);
    if (sip::AudioSource* s = source.get()) sip::Engine::Get().Destroy(s);
}

void AudioManager::StopOneShot(int id) {
    // Any negative id stops the whole plain list and leaves the numbered slots alone. The sound
    // switch isn't asked, so a loop can still be stopped after sound was turned off.
    if (id < 0) {
        for (auto& h : audioSources)
            if (sip::AudioSource* s = h.get()) sip::Engine::Get().DestroyImmediate(s);
        audioSources.clear();
        return;
    }
    if (static_cast<size_t>(id) >= audioSourcesWithId.size()) return;
    if (sip::AudioSource* s = audioSourcesWithId[id].get()) {
        sip::Engine::Get().DestroyImmediate(s);
        audioSourcesWithId[id].reset();
    }
}

void AudioManager::PlayBackgroundMusic(bool state) {
    // Only the mute changes; the track is neither started nor stopped here.
    if (sip::AudioSource* bg = background.get()) bg->SetMute(!state);
}

void AudioManager::VibrateOnce(HapticKind hapticType) {
    if (VibrationOn() && sip::Haptics::IsSupported()) sip::Haptics::PlayPattern(hapticType, false, false);
}

void AudioManager::VibrateContinuously(float duration) {
    // The flag drops repeated calls until StopVibrateContinuously clears it. The duration running
    // out does not clear it.
    if (!VibrationOn() || !sip::Haptics::IsSupported() || isVibrateContinuously) return;
    isVibrateContinuously = true;
    sip::ContinuousHaptic h;
    h.intensity = 0.2f;
    h.sharpness = 0.2f;
    h.duration = duration;
    h.fallback = HapticKind::SoftImpact;
    h.allowRumble = true;
    sip::Haptics::PlayContinuous(h);
}

void AudioManager::StopVibrateContinuously() {
    if (!VibrationOn() || !sip::Haptics::IsSupported()) return;
    isVibrateContinuously = false;
    sip::Haptics::StopContinuous(true);
}

void AudioManager::VibrateContinuouslyChoke() {
    if (!VibrationOn() || !sip::Haptics::IsSupported() || isVibrateContinuouslyChoke) return;
    // Set before the coroutine starts, because its loop runs only while the flag is true.
    isVibrateContinuouslyChoke = true;
    StartCoroutine(IEVibrateChoke());
}

void AudioManager::StopVibrateContinuouslyChoke() {
    if (!VibrationOn() || !sip::Haptics::IsSupported()) return;
    isVibrateContinuouslyChoke = false;
    sip::Haptics::StopContinuous(true);
}

sip::Routine AudioManager::IEVibrateChoke() {
    // Pulses at once and then every 0.2 seconds of game time. The flag is read between pulses, so
    // after it is cleared the loop ends at its next wake-up without another pulse.
    while (isVibrateContinuouslyChoke) {
        sip::Haptics::PlayPattern(HapticKind::MediumImpact, false, false);
        co_await sip::Wait::GameSeconds(0.2);
    }
}

}  // namespace game
