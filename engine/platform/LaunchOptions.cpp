/*
 * Keeps one set of launch options per engine; Set replaces the whole set at once.
 */
#include "engine/platform/LaunchOptions.h"

#include "engine/core/PerRun.h"

namespace sip {
const LaunchOptions& LaunchOptions::Current() {
    return PerRunOrDefaults<LaunchOptions>();
}
void LaunchOptions::Set(LaunchOptions options) {
    PerRun<LaunchOptions>() = std::move(options);
}

}  // namespace sip
