/*
 * Takes a JSON snapshot of the liquid and of the solids around it. Drops walks the solver's slots
 * and ColliderBounds walks the objects of the loaded scenes; Build puts both in one object, and
 * Write hands that to StateDump::WriteJson. Nothing is kept between calls, so a dump shows the
 * moment it is asked for.
 */
#include "engine/automation/DropsDump.h"

#include <cmath>
#include <cstdio>
#include <glm/common.hpp>
#include <map>

#include "engine/automation/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/liquidscene/LiquidCoupling.h"
#include "engine/liquidscene/LiquidEmitter.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace sip {
namespace {

using nlohmann::json;

// The hash, six digits and the closing zero fill the 8 bytes exactly: 255, 128, 0 gives "#ff8000".
std::string Hex(PackedColor c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

json Drops() {
    json list = json::array();
    const LiquidCoupling* coupling = LiquidCoupling::Find(PhysicsWorld::Current());
    // The result is still an array, so a reader finds a "drops" list even without liquid.
    if (!coupling) return list;
    const LiquidCoupling& liquid = *coupling;
    const LiquidSolver& solver = liquid.solver();
    Camera* camera = Camera::main();
    const float height = static_cast<float>(Screen::height());
    std::map<int, std::string> emitterPaths;
    // Builds each emitter's path once, however many drops it owns. An owner with no emitter keeps
    // the empty string. The returned reference stays valid because a std::map does not move its
    // entries when others are added.
    auto emitterPath = [&](int owner) -> const std::string& {
        auto [at, fresh] = emitterPaths.try_emplace(owner);
        if (fresh)
            if (const LiquidEmitter* e = liquid.emitter(owner)) at->second = e->gameObject()->Path();
        return at->second;
    };
    for (uint32_t i = 0; i < solver.count(); ++i) {
        if (!solver.alive(i)) continue;
        glm::vec2 p = solver.positions()[i], v = solver.velocities()[i];
        // Without a camera the screen place means nothing (x 0, y the screen height), while wx and
        // wy still hold.
        glm::vec3 screen = camera ? camera->WorldToScreenPoint({p.x, p.y, 0.0f}) : glm::vec3(0.0f);
        list.push_back({{"wx", p.x},
                        {"wy", p.y},
                        {"x", screen.x},
                        {"y", height - screen.y},
                        {"speed", std::sqrt(v.x * v.x + v.y * v.y)},
                        {"color", Hex(solver.colors()[i])},
                        {"sleeping", solver.sleeping(i)},
                        {"emitter", emitterPath(solver.owner(i))}});
    }
    return list;
}

// Objects that share a path share an entry: their boxes are joined too.
json ColliderBounds() {
    json bounds = json::object();
    for (Scene* scene : Engine::Get().LoadedScenes())
        for (GameObject* go : scene->AllObjects()) {
            if (!go->activeInHierarchy()) continue;
            bool any = false;
            glm::vec2 lo{0.0f}, hi{0.0f};
            for (Collider2D* c : go->GetComponents<Collider2D>()) {
                if (!c->enabled() || !c->inSimulation()) continue;
                Bounds b = c->bounds();
                glm::vec2 bmin{b.min().x, b.min().y}, bmax{b.max().x, b.max().y};
                // The first box replaces the zeros instead of joining them; otherwise a collider
                // spanning 3 to 5 would be listed as 0 to 5.
                lo = any ? glm::min(lo, bmin) : bmin;
                hi = any ? glm::max(hi, bmax) : bmax;
                any = true;
            }
            if (!any) continue;
            const std::string path = go->Path();
            if (bounds.contains(path)) {
                json& old = bounds[path];
                lo = glm::min(lo, glm::vec2(old["min"][0].get<float>(), old["min"][1].get<float>()));
                hi = glm::max(hi, glm::vec2(old["max"][0].get<float>(), old["max"][1].get<float>()));
            }
            // Pairs that begin with a string make a JSON object, while the two numbers stay an
            // array, which is the shape the join above reads back.
            bounds[path] = {{"min", {lo.x, lo.y}}, {"max", {hi.x, hi.y}}};
        }
    return bounds;
}

}  // namespace

json DropsDump::Build() {
    return {{"drops", Drops()}, {"bounds", ColliderBounds()}};
}

bool DropsDump::Write(const std::string& path, std::string& error) {
    return StateDump::WriteJson(path, Build(), error);
}

}  // namespace sip
