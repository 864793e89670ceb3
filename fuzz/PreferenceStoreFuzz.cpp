// Any bytes as prefs.json: the store opens (keeping what it can read) or refuses; what it kept
// survives a flush and a second open unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"

namespace {
std::filesystem::path g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sip::Log::SetStderr(false);
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    g_dir = base / ("sip-prefs-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(g_dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(g_dir, ec)) std::filesystem::remove_all(e.path(), ec);
    const std::string path = (g_dir / "prefs.json").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    sip::PreferenceStore first;
    if (!first.Open(path)) return 0;
    if (!first.Flush()) return 0;
    sip::PreferenceStore second;
    if (!second.Open(path)) __builtin_trap();
    if (second.values() != first.values()) __builtin_trap();
    return 0;
}
