#include "engine/platform/web/WebPage.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/automation/ScreenLocator.h"
#include "engine/automation/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScopedConnection.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/render/FrameTimes.h"

namespace sip {
namespace {

struct PageState {
    Engine* engine = nullptr;
    Display* display = nullptr;
    ScopedConnection written;
    std::string answer;  // the text handed to the page's last question
};
PageState g_page;

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    // Between frames: the browser stops animation frames while the page is hidden, so the pause
    // (and its flush) cannot wait for the next one.
    if (g_page.engine) g_page.engine->SetPaused(e->hidden != 0);
    return EM_FALSE;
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
    g_page.written = engine.prefs().written().AddListener([] {
        EM_ASM({
            if (Module.sipPersist) Module.sipPersist();
        });
    });
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
}

void WebPage::Uninstall() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    g_page.written = {};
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

// Where a named object is (as scripts name them): its centre in screen pixels and in the page's
// CSS pixels over the canvas; null when no active object has that name or it is not on screen.
EMSCRIPTEN_KEEPALIVE const char* sip_page_locate(const char* name) {
    if (!g_page.engine || !name) return Answer(nullptr);
    GameObject* object = g_page.engine->FindByPath(name);
    if (!object) return Answer(nullptr);
    const std::optional<glm::vec2> centre = ScreenLocator::Centre(*object);
    if (!centre) return Answer(nullptr);
    const glm::vec2 window = g_page.display->ScreenToWindow(*centre);
    return Answer({{"screen", {centre->x, centre->y}}, {"page", {window.x, window.y}}});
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
