#include "engine/platform/LaunchOptions.h"

namespace sip {
namespace {
LaunchOptions& Stored() {
    static LaunchOptions options;
    return options;
}
}  // namespace

const LaunchOptions& LaunchOptions::Current() {
    return Stored();
}
void LaunchOptions::Set(LaunchOptions options) {
    Stored() = std::move(options);
}

}  // namespace sip
