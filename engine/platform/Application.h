#pragma once
#include <functional>
#include <string>
#include <vector>

namespace sip {

// Services of the device outside the game: opening links.
class Application {
  public:
    // Opens a web page in the user's browser, never through a shell. A store link
    // ("market://details?id=...") opens the store's web page for the same id. Links of any other
    // scheme, or with characters that do not belong in a URL, are refused with a warning.
    // Returns whether the link was handed on.
    static bool OpenURL(const std::string& url);

    // The http(s) address OpenURL would open, or empty when it refuses the link.
    static std::string ToWebUrl(const std::string& url);

    // Who opens the checked address: SDL's URL opener in the window; headless runs and tests only
    // record it. Every address handed on is also kept in openedUrls(). Both belong to the running
    // engine: a new one starts without an opener and with no address opened.
    using Opener = std::function<bool(const std::string& webUrl)>;
    static void SetOpener(Opener opener);
    static bool OpenWithSystem(const std::string& webUrl);
    static const std::vector<std::string>& openedUrls();
    static void ClearOpenedUrls();
};

}  // namespace sip
