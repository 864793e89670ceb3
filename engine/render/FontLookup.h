#pragma once
#include <string>
#include <string_view>

namespace sip {

// Finds font files by family through fontconfig, the way the desktop's own programs do. Each
// lookup holds its own fontconfig configuration and frees it when it goes, so nothing of fontconfig
// stays behind in the process. The browser build has no fontconfig: it reads the family and style
// of each font file the page bundles.
class FontLookup {
  public:
    FontLookup();
    ~FontLookup();
    FontLookup(const FontLookup&) = delete;
    FontLookup& operator=(const FontLookup&) = delete;

    // The file of `family` (a fontconfig pattern: "DejaVu Sans", "Comfortaa:bold"), or empty when no
    // installed face of that family draws every character of `mustDraw` (UTF-8, may be empty).
    // Fontconfig always answers with some face; a face of another family counts as not found, so
    // the caller's fallback stays explicit.
    std::string Find(const std::string& family, std::string_view mustDraw = {}) const;

  private:
    void* config_;  // the platform's font index: fontconfig's FcConfig, or the page's bundled faces
};

}  // namespace sip
