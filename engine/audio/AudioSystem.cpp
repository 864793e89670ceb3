#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundDecoder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sip {
namespace {
constexpr int kInitialChannels = 16;
}

AudioSystem::AudioSystem(Mode mode) : mode_(mode) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        // Silent runs decode on SDL's dummy driver, never on a sound card.
        if (mode == Mode::Silent) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (mode == Mode::Device) Log::Warning(std::string("No sound: ") + SDL_GetError());
            return;
        }
        initedAudio_ = true;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (mode == Mode::Silent && (!driver || std::strcmp(driver, "dummy") != 0)) return;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (mode == Mode::Device) Log::Warning(std::string("No sound: ") + Mix_GetError());
        return;
    }
    mixerOpen_ = true;
    playing_ = mode == Mode::Device;
    Mix_AllocateChannels(kInitialChannels);
    owners_.assign(kInitialChannels, ObjectId{});
    // Clips decoded for another mixer format must be decoded again.
    AudioClip::ClearCache();
}

AudioSystem::~AudioSystem() {
    // The decoding thread ends before the mixer it decodes for closes.
    decoder_.reset();
    AudioClip::ClearCache();
    if (mixerOpen_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    if (initedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioSystem* AudioSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}

int AudioSystem::channelsInUse() const {
    int n = 0;
    for (const ObjectId& o : owners_)
        if (o) ++n;
    return n;
}

int AudioSystem::AcquireChannel(ObjectId owner) {
    if (!playing_) return -1;
    for (size_t i = 0; i < owners_.size(); ++i) {
        if (!owners_[i]) {
            owners_[i] = owner;
            return static_cast<int>(i);
        }
    }
    int old = static_cast<int>(owners_.size());
    int grown = Mix_AllocateChannels(old * 2);
    if (grown <= old) return -1;
    owners_.resize(grown, ObjectId{});
    owners_[old] = owner;
    return old;
}

void AudioSystem::ReleaseChannel(int channel, ObjectId owner) {
    if (channel >= 0 && channel < channelCount() && owners_[channel] == owner) owners_[channel] = {};
}

ObjectId AudioSystem::ChannelOwner(int channel) const {
    return channel >= 0 && channel < channelCount() ? owners_[channel] : ObjectId{};
}

void AudioSystem::DecodeSoon(std::shared_ptr<AudioClip> clip) {
    if (!playing_) return;
    if (!decoder_) {
        // SDL picks its sample converters (and reads the CPU's features) on the first conversion,
        // unguarded: two first conversions at once can find no converter and fail the sound.
        // One here, before the thread exists, settles them.
        SDL_AudioCVT settle;
        SDL_BuildAudioCVT(&settle, AUDIO_S16SYS, 1, 22050, AUDIO_F32SYS, 2, 44100);
        decoder_ = std::make_unique<SoundDecoder>();
    }
    decoder_->Queue(std::move(clip));
}

size_t AudioSystem::clipsDecoding() const {
    return decoder_ ? decoder_->pending() : 0;
}

void AudioSystem::StartWhenDecoded(AudioSource& source) {
    DecodeSoon(source.clip);
    waiting_.emplace_back(&source);
}

void AudioSystem::Update() {
    if (decoder_) decoder_->Collect();
    // Sources gone, stopped or past their clip's end meanwhile are dropped.
    std::erase_if(waiting_, [](const Handle<AudioSource>& h) {
        AudioSource* s = h.get();
        if (!s || !s->waitingForSamples() || !s->clip || !s->isPlaying()) return true;
        if (!s->clip->decoded()) return false;
        s->StartChannel();
        return true;
    });
    // Channels whose sound has ended go back to the pool; their source then reads as stopped.
    for (size_t i = 0; i < owners_.size(); ++i)
        if (owners_[i] && !Mix_Playing(static_cast<int>(i))) owners_[i] = {};
}

void AudioSystem::OnPause(bool paused) {
    paused_ = paused;
    if (!playing_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace sip
