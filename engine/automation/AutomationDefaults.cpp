#include "engine/automation/AutomationDefaults.h"

#include "engine/automation/ScreenCapture.h"
#include "engine/automation/ScreenLocator.h"
#include "engine/automation/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace sip {

void AutomationDefaults::Install() {
    ScreenCapture::SetWriter([](const std::string& path, std::string& error) {
        RenderSystem* r = RenderSystem::Current();
        if (!r) {
            error = "nothing draws the screen, so there is no frame to capture";
            return false;
        }
        return r->Capture(path, 1, &error);
    });

    ScreenLocator::Register("camera", ScreenLocator::kSceneOrder,
                            [](const GameObject& go) -> std::optional<ScreenRect> {
                                Camera* camera = Camera::main();
                                if (!camera) return std::nullopt;
                                glm::vec3 p = camera->WorldToScreenPoint(go.transform().position());
                                return ScreenRect{{p.x, p.y}, {p.x, p.y}};
                            });

    ScreenLocator::Register("ui", ScreenLocator::kUiOrder,
                            [](const GameObject& go) -> std::optional<ScreenRect> {
                                Rect r;
                                if (!UI::ScreenRect(go, r)) return std::nullopt;
                                return ScreenRect{r.min(), r.max()};
                            });

    StateDump::Contribute("gravity", [](nlohmann::json& dump) {
        if (PhysicsWorld* w = PhysicsWorld::Current()) dump["gravity"] = {w->gravity().x, w->gravity().y};
    });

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
