#pragma once
#include <string>

namespace content {

// What the command line asked of this run, read by the scene builders.
struct LaunchOptions {
    bool cheat = false;
    std::string start;  // "", "boba" or "juice"
    int recipe = 0;

    static LaunchOptions& Current();
};

}  // namespace content
