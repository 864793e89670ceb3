#include "engine/audio/SoundDecoder.h"

#include "engine/audio/AudioClip.h"

namespace sip {

// The browser build has no threads: the queued clips are decoded on the main thread, one per
// frame (Collect), so a scene that names many sounds still starts without decoding them all.
SoundDecoder::SoundDecoder() = default;

// Drops what is left, before the mixer closes.
SoundDecoder::~SoundDecoder() {
    stopping_ = true;
    queue_.clear();
}

void SoundDecoder::Queue(std::shared_ptr<AudioClip> clip) {
    if (stopping_ || !clip || clip->decoded()) return;
    queue_.push_back(std::move(clip));
}

void SoundDecoder::Collect() {
    while (!queue_.empty()) {
        std::shared_ptr<AudioClip> clip = std::move(queue_.front());
        queue_.pop_front();
        // A clip played meanwhile was decoded by its player.
        if (clip->decoded()) continue;
        clip->Decode();
        return;
    }
}

size_t SoundDecoder::pending() const {
    return queue_.size();
}

void SoundDecoder::Run() {}

}  // namespace sip
