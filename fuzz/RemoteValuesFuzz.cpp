// Any text as a --remote-config file, each of its values through the game's remote-value parsers:
// a value parses or it does not, and an integer read back as text reads the same again.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "app/AppOptions.h"
#include "engine/core/Log.h"
#include "game/analytics/HandleFireBase.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sip::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> values;
    std::string error;
    if (!app::ParseRemoteConfig(text, "fuzz.json", values, error)) {
        if (error.empty()) __builtin_trap();
        values = {{"raw", text}};
    }
    for (const auto& [key, value] : values) {
        if (auto n = game::HandleFireBase::IntFromText(value)) {
            if (game::HandleFireBase::IntFromText(std::to_string(*n)) != n) __builtin_trap();
        }
        game::HandleFireBase::BoolFromText(value);
    }
    return 0;
}
