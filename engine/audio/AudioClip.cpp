#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <filesystem>
#include <map>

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

}  // namespace

AudioClip::AudioClip(std::string name, float lengthSeconds, Mix_Chunk* chunk, std::string path)
    : name_(std::move(name)), length_(lengthSeconds), chunk_(chunk), path_(std::move(path)) {}

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    StartupTrace::Scope timed(StartupTrace::Part::Sounds);
    std::string name = std::filesystem::path(path).stem().string();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) != 0) {
        // The file is closed here, not by the mixer: SDL_mixer 2.6 leaks it on files it cannot read.
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (!file) {
            Log::Warning("Cannot load sound " + path + ": " + SDL_GetError());
            return nullptr;
        }
        Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
        SDL_RWclose(file);
        if (!chunk) {
            Log::Warning("Cannot load sound " + path + ": " + Mix_GetError());
            return nullptr;
        }
        double frames = double(chunk->alen) / double(BytesPerSample(format) * channels);
        return std::make_shared<AudioClip>(name, float(frames / freq), chunk, path);
    }
    // No mixer: read the length from the file and play silently.
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
        Log::Warning("Cannot load sound " + path + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_FreeWAV(buffer);
    double frames = double(length) / double(BytesPerSample(spec.format) * spec.channels);
    return std::make_shared<AudioClip>(name, float(frames / spec.freq), nullptr, path);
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
