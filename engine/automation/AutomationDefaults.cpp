#include "engine/automation/AutomationDefaults.h"

#include <glm/common.hpp>

#include "engine/automation/ScreenCapture.h"
#include "engine/automation/ScreenLocator.h"
#include "engine/automation/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISystem.h"
#include "engine/platform/Screen.h"

namespace sip {
namespace {

// Where a scene object is on the screen through the main camera: what a person sees and touches
// there, its colliders, else its picture, else its origin.
std::optional<ScreenRect> SceneObjectOnScreen(const GameObject& go) {
    Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    // A UI element the UI did not place (scrolled out of its list, under no canvas) is nowhere a
    // person could touch; its rectangle's position is no place in the world.
    if (go.GetComponent<RectTransform>()) return std::nullopt;
    std::optional<Bounds> box;
    auto add = [&box](const Bounds& b) {
        if (!box) {
            box = b;
            return;
        }
        glm::vec3 lo = glm::min(box->min(), b.min()), hi = glm::max(box->max(), b.max());
        box = Bounds{(lo + hi) * 0.5f, hi - lo};
    };
    for (Collider2D* c : go.GetComponents<Collider2D>())
        if (c->inSimulation()) add(c->bounds());
    if (!box)
        if (auto* sprite = go.GetComponent<SpriteRenderer>(); sprite && sprite->enabled() && sprite->sprite)
            add(sprite->bounds());
    if (!box) add(Bounds{go.transform().position(), glm::vec3(0.0f)});
    ScreenRect r{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (int i = 0; i < 4; ++i) {
        glm::vec3 corner{i & 1 ? box->max().x : box->min().x, i & 2 ? box->max().y : box->min().y,
                         box->center.z};
        glm::vec3 p = camera->WorldToScreenPoint(corner);
        r.min = glm::min(r.min, glm::vec2(p.x, p.y));
        r.max = glm::max(r.max, glm::vec2(p.x, p.y));
    }
    return r;
}

// Every text the UI draws now, as a player reads it: its element, its string, the lines as drawn
// and the box it is laid out in (pixels, origin top left; cut to the mask it shows through).
nlohmann::json VisibleTexts() {
    nlohmann::json list = nlohmann::json::array();
    UISystem* ui = UISystem::Current();
    RenderSystem* render = RenderSystem::Current();
    if (!ui) return list;
    const float height = static_cast<float>(Screen::height());
    for (const UIDrawCommand& c : ui->BuildDrawList().commands()) {
        if (c.kind != UIDrawCommand::Kind::Text || c.text.empty() || c.color.a <= 0.0f || !c.source) continue;
        Rect r = c.clipped ? IntersectRects(c.rect, c.clip) : c.rect;
        if (r.w <= 0.0f || r.h <= 0.0f) continue;
        nlohmann::json lines = nlohmann::json::array();
        if (render)
            for (const std::string& line : UIRenderer::Lines(render->painter(), c)) lines.push_back(line);
        list.push_back({{"path", c.source->Path()},
                        {"text", c.text},
                        {"lines", lines},
                        {"rect", {r.x, height - r.y - r.h, r.w, r.h}}});
    }
    return list;
}

}  // namespace

void AutomationDefaults::Install() {
    ScreenCapture::SetWriter([](const std::string& path, std::string& error) {
        RenderSystem* r = RenderSystem::Current();
        if (!r) {
            error = "nothing draws the screen, so there is no frame to capture";
            return false;
        }
        return r->Capture(path, 1, &error);
    });

    ScreenLocator::Register("camera", ScreenLocator::kSceneOrder, SceneObjectOnScreen);

    ScreenLocator::Register("ui", ScreenLocator::kUiOrder,
                            [](const GameObject& go) -> std::optional<ScreenRect> {
                                Rect r;
                                if (!UI::ScreenRect(go, r)) return std::nullopt;
                                return ScreenRect{r.min(), r.max()};
                            });

    StateDump::Contribute("gravity", [](nlohmann::json& dump) {
        if (PhysicsWorld* w = PhysicsWorld::Current()) dump["gravity"] = {w->gravity().x, w->gravity().y};
    });

    StateDump::Contribute("texts", [](nlohmann::json& dump) { dump["texts"] = VisibleTexts(); });

    StateDump::Contribute("cameras", [](nlohmann::json& dump) {
        nlohmann::json list = nlohmann::json::array();
        Engine* e = Engine::Current();
        if (!e) return;
        for (Camera* c : e->FindObjectsOfType<Camera>())
            list.push_back({{"path", c->gameObject()->Path()},
                            {"size", c->orthographicSize},
                            {"enabled", c->enabled()},
                            {"depth", c->depth}});
        dump["cameras"] = list;
    });
}

}  // namespace sip
