#include "content/scenes/JuiceMode.h"

#include <fstream>
#include <map>

#include "content/GameContent.h"
#include "content/PhysicsLayers.h"
#include "content/scenes/SceneParts.h"
#include "engine/core/Engine.h"
#include "engine/liquid/LiquidEmitter.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/boba/BoxBoundary.h"
#include "game/boba/Ingredient.h"
#include "game/boba/IngredientController.h"
#include "game/boba/StrawController.h"
#include "game/data/Catalogue.h"
#include "game/juice/BlenderController.h"
#include "game/juice/CupControllerJuice.h"
#include "game/juice/DecorController.h"
#include "game/juice/Fruit.h"
#include "game/juice/FruitController.h"
#include "game/shell/GameManagerJuice.h"

namespace content {
namespace {

using nlohmann::json;
using sip::GameObject;

// Where things stand, in world units. The wide view (orthographic size 15) at the origin shows the
// blender and the glass; the close view at (0, -5) shows the glass alone.
constexpr float kGlassY = -11.6f;  // where glasses stand on the counter
const glm::vec2 kFruitSpawn{0.0f, 5.2f};
const glm::vec2 kToppingSpawn{0.0f, -2.2f};
const glm::vec2 kDecorSweep{0.0f, -3.0f};
constexpr float kWallThickness = 0.6f;
constexpr float kRimThickness = 0.16f;

// Draw order, back to front; the liquid draws at 0.
namespace order {
constexpr int Counter = -90, GlassBack = -10, JarBack = -8, Blade = 1, Fruit = 2, Topping = 2, Base = 5,
              GlassFront = 10, JarFront = 11, Decor = 13;
}

std::map<int, float> FruitDurations() {
    std::map<int, float> durations;
    std::ifstream in(ContentDir() + "/catalogue/juice_fruits.json");
    json doc = json::parse(in, nullptr, false);
    if (!doc.is_object() || !doc.contains("items")) return durations;
    for (const json& item : doc["items"])
        if (item.contains("id") && item.contains("duration"))
            durations[item["id"].get<int>()] = item["duration"].get<float>();
    return durations;
}

void BuildTemplates() {
    auto& cat = game::Catalogue::Shared();
    sip::Scene* templates = sip::Engine::Get().templateScene();
    json fruits = ReadArtJson("juice/fruits/fruits.json");
    std::map<int, float> durations = FruitDurations();
    for (game::ItemData* item : cat.MutableList("juiceFruits")) {
        GameObject* go = GameObject::Create(item->itemTemplateName, templates);
        go->SetTag("Fruit");
        const json& info = fruits["fruits"][std::to_string(item->itemId)];
        AddSprite(go, info.value("picture", item->itemSprite), order::Fruit);
        auto* body = go->AddComponent<sip::Rigidbody2D>();
        body->mass = 0.4f;
        body->angularDamping = 1.0f;
        if (info.contains("collider")) AddCollider(go, info["collider"]);
        auto* fruit = go->AddComponent<game::Fruit>();
        fruit->fruitData = item;
        if (durations.count(item->itemId)) fruit->duration = durations[item->itemId];
        item->itemTemplate = go;
    }
    json toppings = ReadArtJson("juice/toppings/toppings.json");
    for (game::ItemData* item : cat.MutableList("juiceToppings")) {
        GameObject* go = GameObject::Create(item->itemTemplateName, templates);
        go->SetTag("Topping");
        go->SetLayer(PhysicsLayers::Ingredient);
        const json& info = toppings["toppings"][std::to_string(item->itemId)];
        AddSprite(go, info.value("picture", item->itemSprite), order::Topping);
        auto* body = go->AddComponent<sip::Rigidbody2D>();
        body->mass = 0.2f;
        body->linearDamping = 0.5f;
        if (info.contains("collider")) AddCollider(go, info["collider"]);
        go->AddComponent<game::Ingredient>();
        item->itemTemplate = go;
    }
    json decors = ReadArtJson("juice/decors/decors.json");
    for (game::ItemData* item : cat.MutableList("juiceDecors")) {
        // Decorations only sweep and drop by tweens: no body, no collider.
        GameObject* go = GameObject::Create(item->itemTemplateName, templates);
        go->SetTag("Decor");
        const json& info = decors["decors"][std::to_string(item->itemId)];
        AddSprite(go, info.value("picture", item->itemSprite), order::Decor);
        item->itemTemplate = go;
    }
}

GameObject* BuildBlender(GameObject* group) {
    const json geo = ReadArtJson("juice/blender/blender.json")["blender"];
    float half = geo.value("jarInnerHalfWidth", 1.8f), floorY = geo.value("jarFloor", -1.9f),
          top = geo.value("jarTop", 2.6f), wall = geo.value("wall", 0.16f);
    GameObject* blender = Child(group, "Blender");
    AddSprite(Child(blender, "JarBack"), "juice/blender/blender_jar_back.svg", order::JarBack);
    AddSprite(Child(blender, "Jar"), "juice/blender/blender_jar.svg", order::JarFront);
    AddSprite(Child(blender, "Base"), "juice/blender/blender_base.svg", order::Base);
    GameObject* blade = Child(blender, "Blade", Vec(geo["blade"]));
    AddSprite(blade, "juice/blender/blender_blade.svg", order::Blade);
    GameObject* chopper = Child(blender, "Chopper", Vec(geo["chopper"]));
    AddSprite(chopper, "juice/blender/blender_chopper.svg", order::Blade);

    // The jar holds the fruits: a floor and two walls, open at the top.
    GameObject* walls = Child(blender, "JarWalls");
    AddWalls(walls, {{-half, top}, {-half, floorY}, {half, floorY}, {half, top}}, kWallThickness);
    auto* trigger =
        AddTriggerBox(blender, {2.0f * half - 2.0f * wall, top - floorY}, {0.0f, (top + floorY) / 2.0f});

    GameObject* spout = Child(blender, "Spout", Vec(geo["spout"]));
    auto* emitter = spout->AddComponent<sip::LiquidEmitter>();
    emitter->emissionRate = 80.0f;
    emitter->particleCount = 700;
    emitter->particleRadius = 0.1f;
    emitter->nozzleWidth = 0.5f;
    emitter->initialVelocity = {0.0f, -9.0f};
    emitter->spread = 8.0f;
    emitter->layer = PhysicsLayers::Liquid;

    auto* controller = blender->AddComponent<game::BlenderController>();
    controller->collisionTag = "Fruit";
    controller->waterSpawner = emitter;
    controller->boxTrigger = trigger;
    controller->slicer = chopper;
    controller->blade = blade;
    return blender;
}

void BuildGlasses(GameObject* group) {
    GameObject* holder = Child(group, "CupControllerJuice", {0.0f, kGlassY});
    auto* controller = holder->AddComponent<game::CupControllerJuice>();
    json glasses = ReadArtJson("juice/glasses/glasses.json");
    const auto& list = game::Catalogue::Shared().List("juiceGlasses");
    for (size_t i = 0; i < list.size(); ++i) {
        // The first catalogue glass is never offered in this mode.
        if (i == 0) {
            controller->listCup.emplace_back();
            continue;
        }
        const game::ItemData* item = list[i];
        const json& info = glasses["glasses"][std::to_string(item->itemId)];
        GameObject* glass = Child(holder, item->name);
        glass->SetLayer(PhysicsLayers::Cup);
        AddSprite(Child(glass, "Back"), info.value("back", ""), order::GlassBack);
        AddSprite(Child(glass, "Front"), info.value("front", ""), order::GlassFront);
        std::vector<glm::vec2> inner;
        for (auto& p : info["inner"]) inner.push_back(Vec(p));
        AddWalls(glass, inner, kWallThickness);
        // The top a decoration lands on: the rim, across the opening and the walls.
        float height = info.value("height", 6.0f), opening = info.value("opening", 3.6f);
        GameObject* rim = Child(glass, "Top", {0.0f, height - kRimThickness / 2.0f});
        rim->SetTag("GlassTop");
        rim->SetLayer(PhysicsLayers::GlassTop);
        AddTriggerBox(rim, {opening + 0.4f, kRimThickness});
        glass->SetActive(false);
        controller->listCup.emplace_back(glass);
    }
}

}  // namespace

GameObject* BuildJuiceMode(sip::Scene& scene) {
    PhysicsLayers::Define();
    BuildTemplates();
    GameObject* group = GameObject::Create("GameplayJuice", &scene);
    GameObject* counter = Child(group, "Counter", {0.0f, kGlassY});
    AddSprite(counter, "boba/counter.svg", order::Counter);
    counter->transform().SetLocalScale({1.6f, 1.6f, 1.0f});

    GameObject* blender = BuildBlender(group);
    GameObject* spawner = Child(group, "FruitController", kFruitSpawn);
    spawner->AddComponent<game::FruitController>()->interactableTag = "Fruit";
    AddTriggerBox(spawner, {1.8f, 1.8f});

    BuildGlasses(group);
    GameObject* toppings = Child(group, "IngredientController", kToppingSpawn);
    toppings->AddComponent<game::IngredientController>()->interactableTag = "Topping";
    AddTriggerBox(toppings, {1.6f, 1.6f});

    // No straw step here, but a chosen glass clears straws like the other mode's cups do.
    Child(group, "StrawController", kToppingSpawn)->AddComponent<game::StrawController>();

    GameObject* decor = Child(group, "DecorController", kDecorSweep);
    decor->AddComponent<game::DecorController>()->colliderTag = "GlassTop";

    // Around the spout and the glass: liquid leaving a tilted phone is drunk.
    GameObject* box = Child(group, "BoxBoundary", {0.0f, -8.0f});
    box->SetLayer(PhysicsLayers::Boundary);
    auto* boundary = box->AddComponent<game::BoxBoundary>();
    boundary->waterParticleTag = "Metaball_liquid";
    AddTriggerBox(box, {12.0f, 9.6f});

    Child(group, "GameManagerJuice")->AddComponent<game::GameManagerJuice>()->blenderObject = blender;
    group->SetActive(false);
    return group;
}

}  // namespace content
