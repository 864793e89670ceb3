#include "engine/automation/ScreenCapture.h"

namespace sip {
namespace {
ScreenCapture::Writer& W() {
    static ScreenCapture::Writer writer;
    return writer;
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
