#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <filesystem>
#include <map>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/PerRun.h"
#include "engine/core/StartupTrace.h"

namespace sip {
namespace {

struct ClipCache {
    std::string folder;
    std::map<std::string, std::shared_ptr<AudioClip>> byName;
};
// Per engine: whether a clip decodes depends on the mixer that engine's audio system opened.
ClipCache& Cache() {
    return PerRun<ClipCache>();
}

int BytesPerSample(Uint16 format) {
    return SDL_AUDIO_BITSIZE(format) / 8;
}

bool MixerOpen() {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    return Mix_QuerySpec(&freq, &format, &channels) != 0;
}

// The whole file in the mixer's format, or null and the reason. No logging: any thread.
Mix_Chunk* DecodeFile(const std::string& path, std::string& error) {
    // The file is closed here, not by the mixer: SDL_mixer 2.6 leaks it on files it cannot read.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    if (!chunk) {
        error = Mix_GetError();
        return nullptr;
    }
    // The conversion leaves a buffer sized for its widest step (floats, before the rate change);
    // only the converted samples need to stay.
    if (chunk->allocated && chunk->alen > 0)
        if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(fitted);
    return chunk;
}

}  // namespace

AudioClip::AudioClip(std::string name, float lengthSeconds, Mix_Chunk* chunk, std::string path)
    : name_(std::move(name)), length_(lengthSeconds), path_(std::move(path)), chunk_(chunk) {
    // A clip made with its samples (or without a file to decode) has nothing left to decode.
    if (chunk_ || path_.empty()) decoded_ = true;
}

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

bool AudioClip::Decode() const {
    if (decoded()) return true;
    std::lock_guard<std::mutex> hold(decoding_);
    if (decoded_.load(std::memory_order_relaxed)) return true;
    if (!MixerOpen()) return false;
    chunk_ = DecodeFile(path_, decodeError_);
    decoded_.store(true, std::memory_order_release);
    return true;
}

Mix_Chunk* AudioClip::chunk() const {
    if (!decoded()) {
        // Only the decoding that holds up the player counts; the decoding thread's does not.
        StartupTrace::Scope timed(StartupTrace::Part::Sounds);
        if (!Decode()) return nullptr;
    }
    if (!chunk_ && !decodeError_.empty() && !errorLogged_) {
        errorLogged_ = true;
        Log::Warning("Cannot load sound " + path_ + ": " + decodeError_);
    }
    return chunk_;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    StartupTrace::Scope timed(StartupTrace::Part::Sounds);
    std::string name = std::filesystem::path(path).stem().string();
    // A WAV's length and format come from its header; the samples wait until they are played.
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
        SDL_FreeWAV(buffer);
        double frames = double(length) / double(BytesPerSample(spec.format) * spec.channels);
        return std::make_shared<AudioClip>(name, float(frames / spec.freq), nullptr, path);
    }
    const std::string wavError = SDL_GetError();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) == 0) {
        // No mixer to decode anything else with.
        Log::Warning("Cannot load sound " + path + ": " + wavError);
        return nullptr;
    }
    // Another format (OGG): the mixer decodes it now, which also tells its length.
    std::string error;
    Mix_Chunk* chunk = DecodeFile(path, error);
    if (!chunk) {
        Log::Warning("Cannot load sound " + path + ": " + error);
        return nullptr;
    }
    double frames = double(chunk->alen) / double(BytesPerSample(format) * channels);
    return std::make_shared<AudioClip>(name, float(frames / freq), chunk, path);
}

std::shared_ptr<AudioClip> AudioClip::Find(const std::string& name) {
    auto& c = Cache();
    if (auto it = c.byName.find(name); it != c.byName.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    for (const char* ext : {".wav", ".ogg"}) {
        std::filesystem::path p = std::filesystem::path(c.folder) / (name + ext);
        if (std::filesystem::exists(p)) {
            clip = Load(p.string());
            break;
        }
    }
    if (!clip) {
        Log::Warning("Sound not found: " + name + " (in " + c.folder + ")");
        return nullptr;
    }
    c.byName[name] = clip;
    // A scene names its sounds long before it plays most of them: decode them meanwhile.
    if (AudioSystem* audio = AudioSystem::Current()) audio->DecodeSoon(clip);
    return clip;
}

void AudioClip::SetFolder(std::string folder) {
    Cache().folder = std::move(folder);
    Cache().byName.clear();
}
const std::string& AudioClip::folder() {
    return PerRunOrDefaults<ClipCache>().folder;
}
void AudioClip::ClearCache() {
    Cache().byName.clear();
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds);
}

}  // namespace sip
