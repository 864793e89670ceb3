#include "app/web/WebPage.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <filesystem>
#include <functional>
#include <glm/common.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/automation/ScreenLocator.h"
#include "engine/automation/StateDump.h"
#include "engine/core/DeferredFlush.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScopedConnection.h"
#include "engine/input/Input.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/Screen.h"
#include "engine/render/Display.h"
#include "engine/automation/FrameTimes.h"

namespace sip {
namespace {

// A tab can be closed or reloaded at any moment without a word to the game: what the store holds
// unflushed is written this soon, and copied into the page's storage then.
constexpr double kDeferredFlushSeconds = 0.5;
// How often the photo folder is looked at for a new photo to offer the player.
constexpr double kPhotoLookSeconds = 0.25;

struct PageState {
    Engine* engine = nullptr;
    Display* display = nullptr;
    ScopedConnection written;
    std::unique_ptr<DeferredFlush> deferredFlush;
    bool persistHeld = false;     // a copy asked for meanwhile waits until the save on the way out
    bool persistPending = false;
    std::string photoFolder;
    std::set<std::string> photosSeen;
    double nextPhotoLook = 0.0;
    std::string answer;  // the text handed to the page's last question
};
PageState g_page;

double NowSeconds() {
    return emscripten_get_now() / 1000.0;
}

// Copies the data folder into the page's persistent storage (page.js; one copy at a time).
void Persist() {
    if (g_page.persistHeld) {
        g_page.persistPending = true;
        return;
    }
    EM_ASM({
        if (Module.sipPersist) Module.sipPersist();
    });
}

// As the page is hidden or left, which may be the last the game hears of it: after `before` (the
// pause, which flushes) the store is flushed if it needs to be, its file goes into the page's storage
// in one request made before this returns, and only then does the copy of the whole folder start.
// (A browser may drop a request still queued behind another when the page goes: the store's own
// request goes first.)
void SaveOnTheWayOut(const std::function<void()>& before) {
    if (!g_page.engine) return;
    PreferenceStore& store = g_page.engine->prefs();
    g_page.persistHeld = true;
    before();
    if (store.dirty()) store.Flush();
    EM_ASM(
        {
            if (Module.sipSaveAtOnce) Module.sipSaveAtOnce(UTF8ToString($0));
        },
        store.path().c_str());
    g_page.persistHeld = false;
    if (g_page.persistPending) {
        g_page.persistPending = false;
        Persist();
    }
}

void Pause(bool paused) {
    if (g_page.engine) g_page.engine->SetPaused(paused);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    // Between frames: the browser stops animation frames while the page is hidden, so the pause
    // (and its flush) cannot wait for the next one. A hidden page may be ended without another word.
    if (e->hidden)
        SaveOnTheWayOut([] { Pause(true); });
    else
        Pause(false);
    return EM_FALSE;
}

// The part of `rect` on the screen; none when it lies outside or only touches an edge (a point, an
// object that is only a position, counts when it is inside).
std::optional<ScreenRect> OnScreen(const ScreenRect& rect) {
    const glm::vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const ScreenRect shown{glm::max(rect.min, glm::vec2(0.0f)), glm::min(rect.max, screen)};
    for (int axis = 0; axis < 2; ++axis) {
        if (shown.min[axis] > shown.max[axis]) return std::nullopt;
        if (shown.min[axis] == shown.max[axis] && rect.min[axis] < rect.max[axis]) return std::nullopt;
    }
    return shown;
}

// Photos are whole under their own names (written under another and renamed): a name not seen
// before is a new photo.
std::set<std::string> PhotosNow() {
    std::set<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(g_page.photoFolder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0 && name[0] != '.') names.insert(name);
    }
    return names;
}

// Each new photo is offered to the player (page.js: the share sheet, else a download), besides
// staying in the data folder.
void OfferNewPhotos() {
    std::set<std::string> now = PhotosNow();
    for (const std::string& name : now) {
        if (g_page.photosSeen.count(name)) continue;
        const std::string path = g_page.photoFolder + "/" + name;
        EM_ASM(
            {
                if (Module.sipOfferPhoto) Module.sipOfferPhoto(UTF8ToString($0));
            },
            path.c_str());
    }
    g_page.photosSeen = std::move(now);
}

const char* Answer(const nlohmann::json& value) {
    g_page.answer = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return g_page.answer.c_str();
}

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Canceled:
            return "canceled";
    }
    return "";
}

}  // namespace

void WebPage::Install(Engine& engine, Display& display) {
    g_page.engine = &engine;
    g_page.display = &display;
    g_page.written = engine.prefs().written().AddListener(Persist);
    // The first launch writes its store while its first scene is built, before this listener.
    if (engine.prefs().flushCount() > 0) Persist();
    g_page.deferredFlush = std::make_unique<DeferredFlush>(engine.prefs(), kDeferredFlushSeconds);
    g_page.photoFolder = LaunchOptions::Current().dataDir + "/photos";
    g_page.photosSeen = PhotosNow();
    g_page.nextPhotoLook = NowSeconds() + kPhotoLookSeconds;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
}

void WebPage::AfterFrame() {
    if (!g_page.engine) return;
    const double now = NowSeconds();
    g_page.deferredFlush->Poll(now);
    if (now >= g_page.nextPhotoLook) {
        g_page.nextPhotoLook = now + kPhotoLookSeconds;
        OfferNewPhotos();
    }
}

void WebPage::Uninstall() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    g_page.written = {};
    g_page.deferredFlush.reset();
    g_page.photosSeen.clear();
    g_page.engine = nullptr;
    g_page.display = nullptr;
}

void WebPage::FollowStreamedContent() {
    SceneManager::SetContentPending(EM_ASM_INT({ return Module.sipLaterPending ? 1 : 0; }) != 0);
}

}  // namespace sip

using namespace sip;

// The page's questions (page.js): JSON texts, valid until the next question.
extern "C" {

// This frame's world touches (screen pixels, origin bottom left), the device acceleration and the
// frame number.
EMSCRIPTEN_KEEPALIVE const char* sip_page_input() {
    if (!g_page.engine) return Answer(nullptr);
    nlohmann::json touches = nlohmann::json::array();
    for (const Touch& t : Input::touches())
        touches.push_back({{"finger", t.fingerId},
                           {"x", t.position.x},
                           {"y", t.position.y},
                           {"phase", PhaseName(t.phase)}});
    const glm::vec3 a = Input::acceleration();
    return Answer({{"frame", Time::frameCount()},
                   {"paused", g_page.engine->paused()},
                   {"touches", touches},
                   {"acceleration", {a.x, a.y, a.z}}});
}

// The state dump of the automation interface.
EMSCRIPTEN_KEEPALIVE const char* sip_page_dump() {
    if (!g_page.engine) return Answer(nullptr);
    return Answer(StateDump::Build());
}

// Where a named object is (as scripts name them): the centre of what of it is on the screen, in
// screen pixels and in the page's CSS pixels over the canvas; null when no active object has that
// name or none of it is on the screen (scrolled out of its list, off the edge).
EMSCRIPTEN_KEEPALIVE const char* sip_page_locate(const char* name) {
    if (!g_page.engine || !name) return Answer(nullptr);
    GameObject* object = g_page.engine->FindByPath(name);
    if (!object) return Answer(nullptr);
    const std::optional<ScreenRect> rect = ScreenLocator::Rect(*object);
    const std::optional<ScreenRect> shown = rect ? OnScreen(*rect) : std::nullopt;
    if (!shown) return Answer(nullptr);
    const glm::vec2 centre = shown->centre();
    const glm::vec2 window = g_page.display->ScreenToWindow(centre);
    return Answer({{"screen", {centre.x, centre.y}}, {"page", {window.x, window.y}}});
}

// The page is being left (pagehide): the store goes into the page's storage now.
EMSCRIPTEN_KEEPALIVE void sip_page_leave() {
    SaveOnTheWayOut([] {});
}

// The page has written the second part of the content into the file system (load.js).
EMSCRIPTEN_KEEPALIVE void sip_page_content_arrived() {
    SceneManager::SetContentPending(false);
}

// The last frames' durations (ms, oldest first) with this frame's number, for the page's benchmark:
// lighter than the whole dump, so asking often does not slow what it measures.
EMSCRIPTEN_KEEPALIVE const char* sip_page_frame_times() {
    if (!g_page.engine) return Answer(nullptr);
    const FrameTimes* times = g_page.engine->GetSystem<FrameTimes>();
    return Answer({{"frame", Time::frameCount()}, {"ms", times ? times->last() : std::vector<double>{}}});
}

}  // extern "C"
