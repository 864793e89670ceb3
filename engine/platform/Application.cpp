/*
 * Turns a link into a checked web address, records it and passes it to the opener set for the
 * running engine. ToWebUrl makes the whole decision and signals refusal with an empty string,
 * which OpenURL turns into a warning and false. OpenWithSystem has the opener's signature, so it
 * can be set as one.
 */
#include "engine/platform/Application.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_misc.h>

#include "engine/core/Log.h"
#include "engine/core/PerRun.h"

namespace sip {
namespace {

struct UrlState {
    Application::Opener opener;
    std::vector<std::string> opened;
};
UrlState& State() {
    return PerRun<UrlState>();
}

bool StartsWith(const std::string& s, const char* prefix) {
    // Starting the backward search at 0 leaves only the beginning of the string as a possible
    // match.
    return s.rfind(prefix, 0) == 0;
}

// Printable ASCII without blanks, quotes or angle brackets: what RFC 3986 allows, plus '%'.
bool IsUrlText(const std::string& s) {
    for (unsigned char c : s) {
        // Bytes of UTF-8 text outside ASCII are 0x80 or higher, so such characters pass only when
        // percent-encoded.
        if (c <= 0x20 || c >= 0x7f) return false;
        if (c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' || c == '{' || c == '|' ||
            c == '}')
            return false;
    }
    return true;
}

}  // namespace

std::string Application::ToWebUrl(const std::string& url) {
    if (url.empty() || !IsUrlText(url)) return {};
    static const char kMarket[] = "market://details?";
    if (StartsWith(url, kMarket)) {
        std::string query = url.substr(sizeof(kMarket) - 1);
        // A size of 3 means "id=" with nothing after it.
        if (query.rfind("id=", 0) != 0 || query.size() == 3) return {};
        return "https://play.google.com/store/apps/details?" + query;
    }
    if ((StartsWith(url, "https://") && url.size() > 8) || (StartsWith(url, "http://") && url.size() > 7))
        return url;
    return {};
}

bool Application::OpenURL(const std::string& url) {
    std::string web = ToWebUrl(url);
    if (web.empty()) {
        Log::Warning("OpenURL refused a link that is not a web or store address: " + url);
        return false;
    }
    auto& s = State();
    // Recorded before the opener runs, so an address stays listed even if opening it fails.
    s.opened.push_back(web);
    return s.opener ? s.opener(web) : true;
}

bool Application::OpenWithSystem(const std::string& webUrl) {
    if (SDL_OpenURL(webUrl.c_str()) != 0) {
        Log::Warning(std::string("OpenURL failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

void Application::SetOpener(Opener opener) {
    State().opener = std::move(opener);
}
const std::vector<std::string>& Application::openedUrls() {
    return PerRunOrDefaults<UrlState>().opened;
}
void Application::ClearOpenedUrls() {
    State().opened.clear();
}

}  // namespace sip
