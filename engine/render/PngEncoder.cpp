#include "engine/render/PngEncoder.h"

#include <SDL2/SDL_image.h>

#include <new>

namespace sip {
namespace {

// An output stream that appends to a vector: the encoder streams its chunks into it.
struct MemoryOut {
    static SDL_RWops* Open(std::vector<uint8_t>& bytes) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &bytes;
        rw->size = [](SDL_RWops* c) -> Sint64 { return Sint64(Bytes(c).size()); };
        rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
            // The encoder only asks where it is.
            if (whence == RW_SEEK_CUR && offset == 0) return Sint64(Bytes(c).size());
            if (whence == RW_SEEK_END && offset == 0) return Sint64(Bytes(c).size());
            return SDL_SetError("a PNG in memory only grows");
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* c, const void* ptr, size_t size, size_t num) -> size_t {
            std::vector<uint8_t>& out = Bytes(c);
            const auto* p = static_cast<const uint8_t*>(ptr);
            // No exception may cross the encoder's C frames: a failed growth is a failed write.
            try {
                out.insert(out.end(), p, p + size * num);
            } catch (const std::bad_alloc&) {
                SDL_SetError("out of memory");
                return 0;
            }
            return num;
        };
        rw->close = [](SDL_RWops* c) -> int {
            SDL_FreeRW(c);
            return 0;
        };
        return rw;
    }
    static std::vector<uint8_t>& Bytes(SDL_RWops* c) { return *static_cast<std::vector<uint8_t>*>(c->hidden.unknown.data1); }
};

}  // namespace

std::vector<uint8_t> PngEncoder::Encode(SDL_Surface* surface, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!surface) {
        error = "no picture";
        return bytes;
    }
    // About a third of the raw pixels: one growth or none for most pictures.
    bytes.reserve(size_t(surface->w) * size_t(surface->h) * 4 / 3);
    SDL_RWops* out = MemoryOut::Open(bytes);
    if (!out) {
        error = std::string("cannot encode a PNG: ") + SDL_GetError();
        return {};
    }
    if (IMG_SavePNG_RW(surface, out, 1) != 0) {
        error = std::string("cannot encode a PNG: ") + IMG_GetError();
        return {};
    }
    return bytes;
}

}  // namespace sip
