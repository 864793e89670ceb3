#include "content/scenes/JuiceMode.h"

#include <cmath>

#include "content/GameContent.h"
#include "content/PhysicsLayers.h"
#include "content/Tags.h"
#include "content/kit/SceneKit.h"
#include "content/scenes/JuiceArt.h"
#include "content/scenes/SpillCatcher.h"
#include "engine/core/Engine.h"
#include "engine/liquidscene/LiquidEmitter.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/boba/BoxBoundary.h"
#include "game/boba/Ingredient.h"
#include "game/boba/IngredientController.h"
#include "game/boba/StrawController.h"
#include "game/data/Catalogue.h"
#include "game/data/CatalogueLists.h"
#include "game/juice/BlenderController.h"
#include "game/juice/CupControllerJuice.h"
#include "game/juice/DecorController.h"
#include "game/juice/Fruit.h"
#include "game/juice/FruitController.h"
#include "game/shell/GameManagerJuice.h"

namespace content {
namespace {

using sip::GameObject;

// Where things stand, in world units. The wide view (orthographic size 15) at the origin shows the
// blender and the glass; the close view at (0, -5) shows the glass alone.
constexpr float kGlassY = -11.6f;  // where glasses stand on the counter
const glm::vec2 kFruitSpawn{0.0f, 5.2f};
const glm::vec2 kToppingSpawn{0.0f, -2.2f};
const glm::vec2 kDecorSweep{0.0f, -3.0f};
constexpr float kWallThickness = 0.6f;
constexpr float kRimThickness = 0.16f;
// Past the wide view's sides on the widest screen (3:4 shows x -11.25..11.25) and above its top.
constexpr float kSpillHalfWidth = 11.75f, kSpillTop = 17.0f;
constexpr const char* kFruitTag = "Fruit";
constexpr const char* kDecorTag = "Decor";
constexpr const char* kGlassTopTag = "GlassTop";

// A glass is full a little below its rim, with room left for the toppings: this share of what its
// inside holds at the liquid's rest spacing.
constexpr float kGlassFill = 0.9f;

// Drops a glass takes: the share of its inside, packed as the liquid rests (a hexagonal lattice).
int GlassCapacity(const std::vector<glm::vec2>& inner) {
    float twice = 0.0f;
    for (size_t i = 0; i < inner.size(); ++i) {
        const glm::vec2 a = inner[i], b = inner[(i + 1) % inner.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    const float spacing = PhysicsLayers::Settings().liquid.spacing;
    const float perArea = 2.0f / (std::sqrt(3.0f) * spacing * spacing);
    return static_cast<int>(kGlassFill * 0.5f * std::abs(twice) * perArea);
}

// Draw order, back to front; the liquid draws at 0.
namespace order {
constexpr int Counter = -90, GlassBack = -10, JarBack = -8, Blade = 1, Fruit = 2, Topping = 2, Base = 5,
              GlassFront = 10, JarFront = 11, Decor = 13;
}

void BuildTemplates(const JuiceArt& art) {
    auto& cat = game::Catalogue::Shared();
    sip::Scene* templates = sip::Engine::Get().templateScene();
    for (game::ItemData* item : cat.MutableList(game::CatalogueLists::juiceFruits)) {
        const JuiceArt::Piece& piece = art.fruits.at(item->itemId);
        GameObject* go = GameObject::Create(item->itemTemplateName, templates);
        go->SetTag(kFruitTag);
        AddSprite(go, piece.picture, order::Fruit);
        auto* body = go->AddComponent<sip::Rigidbody2D>();
        body->mass = 0.4f;
        body->angularDamping = 1.0f;
        piece.collider.AddTo(go);
        auto* fruit = go->AddComponent<game::Fruit>();
        fruit->fruitData = item;
        if (auto it = art.fruitDurations.find(item->itemId); it != art.fruitDurations.end())
            fruit->duration = it->second;
        item->itemTemplate = go;
    }
    for (game::ItemData* item : cat.MutableList(game::CatalogueLists::juiceToppings)) {
        const JuiceArt::Topping& piece = art.toppings.at(item->itemId);
        GameObject* go = GameObject::Create(item->itemTemplateName, templates);
        go->SetTag(Tags::Topping);
        go->SetLayer(PhysicsLayers::Ingredient);
        AddSprite(go, piece.picture, order::Topping);
        auto* body = go->AddComponent<sip::Rigidbody2D>();
        body->useAutoMass = true;  // the mass its density gives, so it floats or sinks as it should
        body->linearDamping = 0.5f;
        piece.collider.AddTo(go)->density = piece.density;
        go->AddComponent<game::Ingredient>()->soakedLayer = PhysicsLayers::Topping;
        item->itemTemplate = go;
    }
    for (game::ItemData* item : cat.MutableList(game::CatalogueLists::juiceDecors)) {
        // Decorations only sweep and drop by tweens: no body, no collider.
        GameObject* go = GameObject::Create(item->itemTemplateName, templates);
        go->SetTag(kDecorTag);
        AddSprite(go, art.decors.at(item->itemId), order::Decor);
        item->itemTemplate = go;
    }
}

GameObject* BuildBlender(GameObject* group, const JuiceArt::Blender& art) {
    const float half = art.jarInnerHalfWidth, floorY = art.jarFloor, top = art.jarTop;
    // Blending draws each fruit towards the world's origin: the blades stand there.
    GameObject* blender = Child(group, "Blender", -art.blade);
    AddSprite(Child(blender, "JarBack"), art.jarBack, order::JarBack);
    AddSprite(Child(blender, "Jar"), art.jar, order::JarFront);
    AddSprite(Child(blender, "Base"), art.base, order::Base);
    GameObject* blade = Child(blender, "Blade", art.blade);
    AddSprite(blade, art.bladePicture, order::Blade);
    GameObject* chopper = Child(blender, "Chopper", art.chopper);
    AddSprite(chopper, art.chopperPicture, order::Blade);

    // The jar holds the fruits: a floor and two walls, open at the top.
    AddWalls(Child(blender, "JarWalls"), {{-half, top}, {-half, floorY}, {half, floorY}, {half, top}},
             kWallThickness);
    auto* trigger =
        AddTriggerBox(blender, {2.0f * (half - art.wall), top - floorY}, {0.0f, (top + floorY) / 2.0f});

    auto* emitter = Child(blender, "Spout", art.spout)->AddComponent<sip::LiquidEmitter>();
    // Drops of half a tenth of a unit, four to the volume of a drop twice their size. How much a
    // fruit pours and how fast follow from the shown glass (BlenderController): these hold until
    // a fruit is blended. The spout is wide enough to pour the quickest fruit's share in time.
    emitter->emissionRate = 320.0f;
    emitter->particleCount = 2100;
    emitter->particleRadius = 0.05f;
    emitter->nozzleWidth = 0.6f;
    emitter->initialVelocity = {0.0f, -9.0f};
    emitter->spread = 8.0f;
    emitter->layer = PhysicsLayers::Liquid;

    auto* controller = blender->AddComponent<game::BlenderController>();
    controller->collisionTag = kFruitTag;
    controller->waterSpawner = emitter;
    controller->boxTrigger = trigger;
    controller->slicer = chopper;
    controller->blade = blade;
    return blender;
}

void BuildGlasses(GameObject* group, const JuiceArt& art) {
    GameObject* holder = Child(group, "CupControllerJuice", {0.0f, kGlassY});
    auto* controller = holder->AddComponent<game::CupControllerJuice>();
    for (const game::ItemData* item : game::Catalogue::Shared().List(game::CatalogueLists::juiceGlasses)) {
        auto it = art.glasses.find(item->itemId);
        // The first catalogue glass is never offered in this mode.
        if (it == art.glasses.end()) {
            controller->listCup.emplace_back();
            controller->listCapacity.push_back(0);
            continue;
        }
        const JuiceArt::Glass& info = it->second;
        GameObject* glass = Child(holder, item->name);
        glass->SetLayer(PhysicsLayers::Cup);
        AddSprite(Child(glass, "Back"), info.back, order::GlassBack);
        AddSprite(Child(glass, "Front"), info.front, order::GlassFront);
        AddWalls(glass, info.inner, kWallThickness);
        // The top a decoration lands on: the rim, across the opening and the walls.
        GameObject* rim = Child(glass, "Top", {0.0f, info.height - kRimThickness / 2.0f});
        rim->SetTag(kGlassTopTag);
        rim->SetLayer(PhysicsLayers::GlassTop);
        AddTriggerBox(rim, {info.opening + 0.4f, kRimThickness});
        glass->SetActive(false);
        controller->listCup.emplace_back(glass);
        controller->listCapacity.push_back(GlassCapacity(info.inner));
    }
}

}  // namespace

GameObject* BuildJuiceMode(sip::Scene& scene) {
    const JuiceArt& art = ShippedJuiceArt();
    BuildTemplates(art);
    GameObject* group = GameObject::Create("GameplayJuice", &scene);
    GameObject* counter = Child(group, "Counter", {0.0f, kGlassY});
    AddSprite(counter, art.counter, order::Counter);
    counter->transform().SetLocalScale({1.6f, 1.6f, 1.0f});

    GameObject* blender = BuildBlender(group, art.blender);
    GameObject* spawner = Child(group, "FruitController", kFruitSpawn);
    spawner->AddComponent<game::FruitController>()->interactableTag = kFruitTag;
    AddTriggerBox(spawner, {1.8f, 1.8f});

    BuildGlasses(group, art);
    GameObject* toppings = Child(group, "IngredientController", kToppingSpawn);
    toppings->AddComponent<game::IngredientController>()->interactableTag = Tags::Topping;
    AddTriggerBox(toppings, {1.6f, 1.6f});
    // No straw step here, but a chosen glass clears straws like the other mode's cups do.
    Child(group, "StrawController", kToppingSpawn)->AddComponent<game::StrawController>();

    GameObject* decor = Child(group, "DecorController", kDecorSweep);
    decor->AddComponent<game::DecorController>()->colliderTag = kGlassTopTag;

    // Around the spout and the glass: liquid leaving a tilted phone is drunk.
    const float spoutY = art.blender.spout.y - art.blender.blade.y, bottom = -12.8f;
    GameObject* box = Child(group, "BoxBoundary", {0.0f, (spoutY + 1.25f + bottom) / 2.0f});
    box->SetLayer(PhysicsLayers::Boundary);
    box->AddComponent<game::BoxBoundary>()->waterParticleTag = Tags::Liquid;
    AddTriggerBox(box, {12.0f, spoutY + 1.25f - bottom});
    AddSpillCatcher(group, kGlassY, kSpillHalfWidth, kSpillTop);

    Child(group, "GameManagerJuice")->AddComponent<game::GameManagerJuice>()->blenderObject = blender;
    group->SetActive(false);
    return group;
}

}  // namespace content
