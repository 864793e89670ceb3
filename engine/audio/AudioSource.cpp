/*
 * Tracks playback in two ways: by the engine clock, which works without a sound device, and on a
 * mixer channel when one can be had. Begin stamps the start and end times, then either calls
 * StartChannel at once or leaves that to AudioSystem::Update when the clip is still to be decoded.
 * Stop clears both and runs first in Begin, so a source holds one channel at most.
 */
#include "engine/audio/AudioSource.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace sip {
namespace {
constexpr double kForever = std::numeric_limits<double>::infinity();
}

AudioSource::~AudioSource() {
    Stop();
}

double AudioSource::Now() const {
    Engine* e = Engine::Current();
    return e ? e->clock().Now() : 0.0;
}

// The stored number alone proves nothing: AudioSystem::Update frees a channel whose sound has
// ended, and another source may hold it by now.
bool AudioSource::OwnsChannel() const {
    AudioSystem* s = AudioSystem::Current();
    return playback_->channel >= 0 && s && s->ChannelOwner(playback_->channel) == id();
}

void AudioSource::OnEnable() {
    if (playOnAwake && !playback_->autoPlayed) {
        playback_->autoPlayed = true;
        Begin(true);
    }
}

void AudioSource::Play() {
    Begin(false);
}

void AudioSource::Begin(bool mayWait) {
    Stop();
    if (!clip) return;
    playback_->playing = true;
    playback_->startedAt = Now();
    playback_->endsAt = loop_ ? kForever : playback_->startedAt + clip->length();
    AudioSystem* s = AudioSystem::Current();
    if (s) s->CountPlay(clip->name());
    if (!s || !s->deviceOpen()) return;
    // The clock already runs here, so a waiting source reads as playing, and one past its end is
    // dropped unheard.
    if (mayWait && !clip->decoded()) {
        playback_->waiting = true;
        s->StartWhenDecoded(*this);
        return;
    }
    StartChannel();
}

void AudioSource::StartChannel() {
    playback_->waiting = false;
    AudioSystem* s = AudioSystem::Current();
    if (!s || !clip || !clip->chunk()) return;
    playback_->channel = s->AcquireChannel(id());
    if (playback_->channel < 0) return;
    // Always looped on the mixer and cut at the clip's end unless looping: that way looping can be
    // switched while the sound plays.
    ApplyVolume();
    if (Mix_PlayChannel(playback_->channel, clip->chunk(), -1) < 0) {
        s->ReleaseChannel(playback_->channel, id());
        playback_->channel = -1;
        return;
    }
    // A 0.25 s clip gives 250 ms. The floor of 1 matters because the mixer takes 0 as no expiry,
    // which would leave a tiny clip looping.
    if (!loop_) Mix_ExpireChannel(playback_->channel, std::max(1, int(std::lround(clip->length() * 1000.0))));
    // Started late while the game is in the background: it waits with the others.
    if (s->paused()) Mix_Pause(playback_->channel);
}

void AudioSource::Stop() {
    playback_->playing = false;
    playback_->waiting = false;
    if (playback_->channel < 0) return;
    if (OwnsChannel()) {
        Mix_HaltChannel(playback_->channel);
        AudioSystem::Current()->ReleaseChannel(playback_->channel, id());
    }
    playback_->channel = -1;
}

bool AudioSource::isPlaying() const {
    if (!playback_->playing) return false;
    if (playback_->channel >= 0) return OwnsChannel() && Mix_Playing(playback_->channel) != 0;
    return Now() < playback_->endsAt;
}

float AudioSource::time() const {
    if (!isPlaying() || !clip || clip->length() <= 0.0f) return 0.0f;
    return static_cast<float>(std::fmod(Now() - playback_->startedAt, double(clip->length())));
}

void AudioSource::SetLoop(bool loop) {
    if (loop_ == loop) return;
    loop_ = loop;
    if (!isPlaying()) return;
    if (loop) {
        playback_->endsAt = kForever;
    } else {
        double len = clip->length();
        // The current pass still plays out: 5 s after the start of a 2 s clip, into is 1, so the
        // end is 1 s from now and the channel expires in 1000 ms.
        double into = len > 0.0 ? std::fmod(Now() - playback_->startedAt, len) : 0.0;
        playback_->endsAt = Now() + (len - into);
    }
    if (playback_->channel >= 0)
        Mix_ExpireChannel(playback_->channel,
                          loop ? -1 : std::max(1, int(std::lround((playback_->endsAt - Now()) * 1000.0))));
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    // Without a channel nothing is lost: StartChannel applies the stored values later.
    if (!OwnsChannel()) return;
    Mix_Volume(playback_->channel, mute_ ? 0 : int(std::lround(volume_ * MIX_MAX_VOLUME)));
}

}  // namespace sip
