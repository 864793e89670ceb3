/*
 * Keeps one replaceable writer function in per-run state and passes capture requests to it. A
 * missing writer becomes an ordinary error here, since calling an empty std::function would throw.
 */
#include "engine/automation/ScreenCapture.h"

#include "engine/core/PerRun.h"

namespace sip {
namespace {
struct CaptureState {
    ScreenCapture::Writer writer;
};

ScreenCapture::Writer& W() {
    return PerRun<CaptureState>().writer;
}
}  // namespace

void ScreenCapture::SetWriter(Writer writer) {
    W() = std::move(writer);
}
bool ScreenCapture::available() {
    return static_cast<bool>(W());
}

bool ScreenCapture::Write(const std::string& path, std::string& error) {
    if (!W()) {
        error = "nothing draws the screen, so there is no frame to capture";
        return false;
    }
    return W()(path, error);
}

}  // namespace sip
