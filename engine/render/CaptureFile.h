#pragma once
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/AtomicFile.h"

namespace sip {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A captured picture and where its PNG goes: under `name` (replacing a file of that name), or,
// when `nameFor` is set, under the first free nameFor(1), nameFor(2), ... claimed as it is written.
struct CaptureFile {
    SurfacePtr picture;
    AtomicFile::Folder folder;
    std::string name;                          // the file's name, or the temporary's stem with nameFor
    std::function<std::string(int)> nameFor;
    bool removeTemporaries = false;            // first clear what a killed writer left in the folder

    // Encodes and writes the file (any thread); the picture is freed.
    AtomicFile::Result Write();
};

}  // namespace sip
