// Any text as a script: parsing either gives commands whose every argument passed its check, or one
// error line naming the file and line. Never a crash, never a hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/GameApp.h"
#include "engine/automation/Script.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sip::Log::SetStderr(false);
    app::RegisterGameScriptCommands();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = sip::Script::Parse(text, "fuzz.txt", error);
    if (!script && error.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
    if (script)
        for (const auto& line : script->lines())
            if (line.words.empty()) __builtin_trap();
    return 0;
}
