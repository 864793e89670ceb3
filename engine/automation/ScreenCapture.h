#pragma once
#include <functional>
#include <string>

namespace sip {

// Writes the frame on screen as a PNG, for the `screenshot` command. The renderer installs the
// writer for its engine; without one a capture fails with a clear error.
class ScreenCapture {
  public:
    // Returns false with `error` set when the file could not be written.
    using Writer = std::function<bool(const std::string& path, std::string& error)>;
    static void SetWriter(Writer writer);
    static bool available();
    static bool Write(const std::string& path, std::string& error);
};

}  // namespace sip
