#include "content/scenes/BobaMode.h"

#include <cmath>
#include <fstream>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

#include "content/Art.h"
#include "content/GameContent.h"
#include "content/PhysicsLayers.h"
#include "engine/core/Engine.h"
#include "engine/liquid/LiquidEmitter.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/boba/BoxBoundary.h"
#include "game/boba/CupController.h"
#include "game/boba/GameManagerNormal.h"
#include "game/boba/Ingredient.h"
#include "game/boba/IngredientController.h"
#include "game/boba/StrawController.h"
#include "game/boba/TapperController.h"
#include "game/data/Catalogue.h"

namespace content {
namespace {

using nlohmann::json;
using sip::GameObject;

// Where things stand, in world units (the close camera shows y -10..10).
constexpr float kCounterY = -5.0f;
constexpr float kBeamY = 10.0f;
const glm::vec3 kToppingSpawn{0.0f, 3.5f, 0.0f};
const glm::vec3 kStrawSpawn{0.5f, 0.3f, 0.0f};
constexpr float kWallThickness = 0.6f;

// Draw order, back to front; the liquid draws at 0.
namespace order {
constexpr int Background = -100, Counter = -90, CupBack = -10, Topping = 2, Straw = 3, CupFront = 10,
              Beam = 20, TapTint = 21, Tap = 22;
}

json ReadJson(const std::string& relative) {
    std::ifstream in(ContentDir() + "/art/" + relative);
    json doc = json::parse(in, nullptr, false);
    return doc.is_discarded() ? json::object() : doc;
}

glm::vec2 Vec(const json& j) {
    return {j[0].get<float>(), j[1].get<float>()};
}

sip::SpriteRenderer* AddSprite(GameObject* go, const std::string& path, int sortingOrder) {
    auto* r = go->AddComponent<sip::SpriteRenderer>();
    r->sprite = Art(path);
    r->sortingOrder = sortingOrder;
    return r;
}

GameObject* Child(GameObject* parent, const std::string& name, glm::vec2 local = {0, 0}) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->transform().SetLocalPosition({local.x, local.y, 0.0f});
    return go;
}

// A collider from the art's description: box (center, size, angle), circle (radius) or polygon.
void AddCollider(GameObject* go, const json& c) {
    std::string shape = c.value("shape", "box");
    if (shape == "circle") {
        auto* col = go->AddComponent<sip::CircleCollider2D>();
        col->radius = c.value("radius", 0.3f);
        if (c.contains("center")) col->offset = Vec(c["center"]);
    } else if (shape == "polygon") {
        auto* col = go->AddComponent<sip::PolygonCollider2D>();
        col->points.clear();
        for (auto& p : c["points"]) col->points.push_back(Vec(p));
    } else if (c.value("angle", 0.0f) != 0.0f) {
        // A turned box is a polygon with the box's corners.
        glm::vec2 center = c.contains("center") ? Vec(c["center"]) : glm::vec2(0.0f);
        glm::vec2 half = Vec(c["size"]) * 0.5f;
        float a = glm::radians(c["angle"].get<float>());
        auto* col = go->AddComponent<sip::PolygonCollider2D>();
        col->points.clear();
        for (glm::vec2 k : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            glm::vec2 p = k * half;
            col->points.push_back(center + glm::vec2(p.x * std::cos(a) - p.y * std::sin(a),
                                                     p.x * std::sin(a) + p.y * std::cos(a)));
        }
    } else {
        auto* col = go->AddComponent<sip::BoxCollider2D>();
        col->size = Vec(c["size"]);
        if (c.contains("center")) col->offset = Vec(c["center"]);
    }
}

void BuildTemplates() {
    auto& cat = game::Catalogue::Shared();
    sip::Scene* templates = sip::Engine::Get().templateScene();
    json straws = ReadJson("boba/straws/straws.json");
    for (game::ItemData* item : cat.MutableList("bobaStraws")) {
        GameObject* go = GameObject::Create(item->itemTemplateName, templates);
        go->SetTag("Straw");
        go->SetLayer(PhysicsLayers::Straw);
        const json& info = straws["straws"][std::to_string(item->itemId)];
        AddSprite(go, info.value("picture", "boba/straws/straw_1.svg"), order::Straw);
        auto* body = go->AddComponent<sip::Rigidbody2D>();
        body->mass = 0.5f;
        body->angularDamping = 2.0f;
        for (auto& c : info["colliders"]) AddCollider(go, c);
        item->itemTemplate = go;
    }
    json toppings = ReadJson("boba/toppings/toppings.json");
    for (game::ItemData* item : cat.MutableList("bobaToppings")) {
        GameObject* go = GameObject::Create(item->itemTemplateName, templates);
        go->SetTag("Topping");
        go->SetLayer(PhysicsLayers::Ingredient);
        const json& info = toppings["toppings"][std::to_string(item->itemId)];
        AddSprite(go, info.value("picture", "boba/toppings/topping_1.svg"), order::Topping);
        auto* body = go->AddComponent<sip::Rigidbody2D>();
        body->mass = 0.2f;
        body->linearDamping = 0.5f;
        AddCollider(go, info["collider"]);
        go->AddComponent<game::Ingredient>();
        item->itemTemplate = go;
    }
}

void BuildCups(GameObject* group) {
    GameObject* holder = Child(group, "CupController", {0.0f, kCounterY});
    auto* controller = holder->AddComponent<game::CupController>();
    json cups = ReadJson("boba/cups/cups.json");
    for (auto* item : game::Catalogue::Shared().List("bobaCups")) {
        const json& info = cups["cups"][std::to_string(item->itemId)];
        GameObject* cup = Child(holder, "Cup_" + std::to_string(item->itemId));
        cup->SetLayer(PhysicsLayers::Cup);
        AddSprite(Child(cup, "Back"), info.value("back", ""), order::CupBack);
        AddSprite(Child(cup, "Front"), info.value("front", ""), order::CupFront);
        // Walls thicker than a drop travels in one step, so no drop passes through without
        // continuous collision: one quad per segment of the inner outline, built outwards.
        std::vector<glm::vec2> inner;
        for (auto& p : info["inner"]) inner.push_back(Vec(p));
        for (size_t i = 0; i + 1 < inner.size(); ++i) {
            glm::vec2 d = inner[i + 1] - inner[i];
            float len = std::sqrt(d.x * d.x + d.y * d.y);
            if (len < 1e-4f) continue;
            glm::vec2 out = glm::vec2(d.y, -d.x) / len * kWallThickness;
            auto* wall = cup->AddComponent<sip::PolygonCollider2D>();
            wall->points = {inner[i], inner[i + 1], inner[i + 1] + out, inner[i] + out};
            wall->material = {0.2f, 0.0f};
        }
        cup->SetActive(false);
        controller->listCup.emplace_back(cup);
    }
}

game::Tapper* BuildTap(GameObject* tube, const json& tap) {
    GameObject* go = Child(tube, tap["name"].get<std::string>(), Vec(tap["position"]));
    go->SetLayer(PhysicsLayers::Tapper);
    auto* tint = AddSprite(Child(go, "Tint"), tap["tint"].get<std::string>(), order::TapTint);
    AddSprite(Child(go, "Body"), tap["picture"].get<std::string>(), order::Tap);
    auto* touch = go->AddComponent<sip::BoxCollider2D>();
    touch->isTrigger = true;
    touch->size = Vec(tap["collider"]["size"]);
    touch->offset = Vec(tap["collider"]["center"]);
    GameObject* nozzle = Child(go, "Nozzle", Vec(tap["nozzle"]));
    auto* emitter = nozzle->AddComponent<sip::LiquidEmitter>();
    // Drops of half a tenth of a unit, four to the volume of a drop twice their size: a smooth
    // surface, poured as fast as the liquid looks right.
    emitter->emissionRate = 1040.0f;
    emitter->particleCount = 5600;
    emitter->particleRadius = 0.05f;
    emitter->nozzleWidth = 0.62f;
    emitter->initialVelocity = {0.0f, -12.5f};
    emitter->spread = 6.0f;
    emitter->layer = PhysicsLayers::Liquid;
    auto* tapper = go->AddComponent<game::Tapper>();
    tapper->tintSprite = tint;
    tapper->waterSpawner = emitter;
    return tapper;
}

void BuildDispensers(GameObject* group) {
    GameObject* holder = Child(group, "TapperController");
    auto* controller = holder->AddComponent<game::TapperController>();
    json doc = ReadJson("boba/dispenser/dispensers.json");
    for (const char* name : {"TubeOne", "TubeTwo"}) {
        const json& info = doc["assemblies"][name];
        GameObject* tube = Child(holder, name, {0.0f, kBeamY});
        AddSprite(Child(tube, "Beam"), info["picture"].get<std::string>(), order::Beam);
        std::vector<game::Tapper*> taps;
        for (auto& tap : info["taps"]) taps.push_back(BuildTap(tube, tap));
        tube->SetActive(false);
        if (std::string(name) == "TubeOne") {
            controller->TubeOne = tube;
            if (!taps.empty()) controller->TubeOneTapOne = taps[0];
        } else {
            controller->TubeTwo = tube;
            if (taps.size() > 0) controller->TubeTwoTapOne = taps[0];
            if (taps.size() > 1) controller->TubeTwoTapTwo = taps[1];
        }
    }
}

}  // namespace

GameObject* BuildBobaMode(sip::Scene& scene) {
    PhysicsLayers::Define();
    BuildTemplates();
    GameObject* group = GameObject::Create("GameplayNormal", &scene);
    AddSprite(Child(group, "Background"), "backgrounds/background_1.svg", order::Background);
    AddSprite(Child(group, "Counter", {0.0f, kCounterY}), "boba/counter.svg", order::Counter);
    BuildCups(group);
    BuildDispensers(group);

    GameObject* straws = Child(group, "StrawController", kStrawSpawn);
    straws->AddComponent<game::StrawController>();

    GameObject* toppings = Child(group, "IngredientController", kToppingSpawn);
    auto* ingredients = toppings->AddComponent<game::IngredientController>();
    ingredients->interactableTag = "Topping";
    auto* spawnArea = toppings->AddComponent<sip::BoxCollider2D>();
    spawnArea->isTrigger = true;
    spawnArea->size = {1.6f, 1.6f};

    GameObject* normal = Child(group, "GameManagerNormal");
    normal->AddComponent<game::GameManagerNormal>()->layerMask = sip::LayerMask::Of(PhysicsLayers::Tapper);

    // Whatever leaves the screen's neighbourhood is removed; liquid leaving a tilted phone is drunk.
    GameObject* box = Child(group, "BoxBoundary");
    box->SetLayer(PhysicsLayers::Boundary);
    auto* boundary = box->AddComponent<game::BoxBoundary>();
    boundary->waterParticleTag = "Metaball_liquid";
    auto* area = box->AddComponent<sip::BoxCollider2D>();
    area->isTrigger = true;
    area->size = {13.0f, 23.0f};

    group->SetActive(false);
    return group;
}

}  // namespace content
