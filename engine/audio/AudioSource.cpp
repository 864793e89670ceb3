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

AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      playOnAwake(o.playOnAwake),
      slotId(o.slotId),
      loop_(o.loop_),
      volume_(o.volume_),
      mute_(o.mute_) {}

AudioSource::~AudioSource() {
    Stop();
}

double AudioSource::Now() const {
    Engine* e = Engine::Current();
    return e ? e->clock().Now() : 0.0;
}

bool AudioSource::OwnsChannel() const {
    AudioSystem* s = AudioSystem::Current();
    return channel_ >= 0 && s && s->ChannelOwner(channel_) == id();
}

void AudioSource::OnEnable() {
    if (playOnAwake && !autoPlayed_) {
        autoPlayed_ = true;
        Play();
    }
}

void AudioSource::Play() {
    Stop();
    if (!clip) return;
    playing_ = true;
    startedAt_ = Now();
    endsAt_ = loop_ ? kForever : startedAt_ + clip->length();
    AudioSystem* s = AudioSystem::Current();
    if (s) s->CountPlay(clip->name());
    if (!s || !s->deviceOpen() || !clip->chunk()) return;
    channel_ = s->AcquireChannel(id());
    if (channel_ < 0) return;
    // Always looped on the mixer and cut at the clip's end unless looping: that way looping can be
    // switched while the sound plays.
    ApplyVolume();
    if (Mix_PlayChannel(channel_, clip->chunk(), -1) < 0) {
        s->ReleaseChannel(channel_, id());
        channel_ = -1;
        return;
    }
    if (!loop_) Mix_ExpireChannel(channel_, std::max(1, int(std::lround(clip->length() * 1000.0))));
}

void AudioSource::Stop() {
    playing_ = false;
    if (channel_ < 0) return;
    if (OwnsChannel()) {
        Mix_HaltChannel(channel_);
        AudioSystem::Current()->ReleaseChannel(channel_, id());
    }
    channel_ = -1;
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    if (channel_ >= 0) return OwnsChannel() && Mix_Playing(channel_) != 0;
    return Now() < endsAt_;
}

float AudioSource::time() const {
    if (!isPlaying() || !clip || clip->length() <= 0.0f) return 0.0f;
    return static_cast<float>(std::fmod(Now() - startedAt_, double(clip->length())));
}

void AudioSource::SetLoop(bool loop) {
    if (loop_ == loop) return;
    loop_ = loop;
    if (!isPlaying()) return;
    if (loop) {
        endsAt_ = kForever;
    } else {
        double len = clip->length();
        double into = len > 0.0 ? std::fmod(Now() - startedAt_, len) : 0.0;
        endsAt_ = Now() + (len - into);
    }
    if (channel_ >= 0)
        Mix_ExpireChannel(channel_, loop ? -1 : std::max(1, int(std::lround((endsAt_ - Now()) * 1000.0))));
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
    if (!OwnsChannel()) return;
    Mix_Volume(channel_, mute_ ? 0 : int(std::lround(volume_ * MIX_MAX_VOLUME)));
}

}  // namespace sip
