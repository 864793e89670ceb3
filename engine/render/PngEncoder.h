#pragma once
#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sip {

// PNG files made in memory, so whoever writes them checks every write and the close itself (SDL's
// own file writer reports no write errors). Safe on any thread.
struct PngEncoder {
    // The PNG of `surface`; empty with `error` set when it cannot be made.
    static std::vector<uint8_t> Encode(SDL_Surface* surface, std::string& error);
};

}  // namespace sip
