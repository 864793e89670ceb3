// Any text as a catalogue file: it loads, or it is refused with one line. Never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/data/Catalogue.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sip::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    game::Catalogue catalogue;
    std::string error = catalogue.LoadText("fuzz.json", text);
    if (error.find('\n') != std::string::npos) __builtin_trap();
    for (const std::string& name : catalogue.ListNames())
        for (const game::ItemData* item : catalogue.List(name))
            if (!item) __builtin_trap();
    return 0;
}
