/*
 * Assembles the bubble-tea mode as one object tree from the checked art and the shared catalogue.
 * The straw and topping templates are made first and live in the engine's template scene, outside
 * the group; cups, tubes, spawn spots and boundary then hang under the group. BuildCups and
 * BuildDispensers also fill their controllers' fields with the objects they make, in catalogue or
 * art order. The tags and layers given to toppings and taps are named again on the components that
 * look for them, so both ends must change together.
 */
#include "content/scenes/BobaMode.h"

#include <cmath>

#include "content/GameContent.h"
#include "content/PhysicsLayers.h"
#include "content/Tags.h"
#include "content/kit/SceneKit.h"
#include "content/scenes/BobaArt.h"
#include "content/scenes/SpillCatcher.h"
#include "engine/core/Engine.h"
#include "engine/liquidscene/LiquidEmitter.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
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
#include "game/data/CatalogueLists.h"

namespace content {
namespace {

using sip::GameObject;

// Where things stand, in world units (the close camera shows y -10..10).
constexpr float kCounterY = -5.0f;
// The upper edge of the close view, so the tubes hang from the top of the screen.
constexpr float kBeamY = 10.0f;
const glm::vec3 kToppingSpawn{0.0f, 3.5f, 0.0f};
const glm::vec3 kStrawSpawn{0.5f, 0.3f, 0.0f};
// Six times the width of a tap's drop (radius 0.05, so 0.1 across).
constexpr float kWallThickness = 0.6f;
// Past the widest screen's view (3:4 shows x -7.5..7.5) and the boundary's sides.
constexpr float kSpillHalfWidth = 8.0f;

// Draw order, back to front; the liquid draws at 0.
namespace order {
// Liquid, toppings and straw all fall between CupBack and CupFront, which makes them look inside
// the cup. The beam and taps come after CupFront, so they cover a cup where they overlap it.
constexpr int Background = -100, Counter = -90, CupBack = -10, Topping = 2, Straw = 3, CupFront = 10,
              Beam = 20, TapTint = 21, Tap = 22;
}

// Counts on BobaArt::Read having demanded an entry for every catalogue straw and topping: at()
// throws std::out_of_range on an id without one. The templates are bound to the shared catalogue's
// items, so calling this again makes new ones and rebinds the items to those.
void BuildTemplates(const BobaArt& art) {
    auto& cat = game::Catalogue::Shared();
    sip::Scene* templates = sip::Engine::Get().templateScene();
    for (game::ItemData* item : cat.MutableList(game::CatalogueLists::bobaStraws)) {
        const BobaArt::Straw& straw = art.straws.at(item->itemId);
        GameObject* go = GameObject::Create(item->itemTemplateName, templates);
        go->SetTag(Tags::Straw);
        go->SetLayer(PhysicsLayers::Straw);
        AddSprite(go, straw.picture, order::Straw);
        auto* body = go->AddComponent<sip::Rigidbody2D>();
        // A straw's mass is fixed by hand, whatever the size of its colliders; toppings below get
        // theirs from density instead.
        body->mass = 0.5f;
        body->angularDamping = 2.0f;
        // A straw may be made of several shapes, all put on the one object and so moving with its
        // single body.
        for (const ColliderShape& c : straw.colliders) c.AddTo(go);
        item->itemTemplate = go;
    }
    for (game::ItemData* item : cat.MutableList(game::CatalogueLists::bobaToppings)) {
        const BobaArt::Topping& topping = art.toppings.at(item->itemId);
        GameObject* go = GameObject::Create(item->itemTemplateName, templates);
        go->SetTag(Tags::Topping);
        go->SetLayer(PhysicsLayers::Ingredient);
        AddSprite(go, topping.picture, order::Topping);
        auto* body = go->AddComponent<sip::Rigidbody2D>();
        body->useAutoMass = true;  // the mass its density gives, so it floats or sinks as it should
        body->linearDamping = 0.5f;
        // Density belongs to the collider, not the body, and matters for the mass only because
        // useAutoMass is set above.
        topping.collider.AddTo(go)->density = topping.density;
        go->AddComponent<game::Ingredient>()->soakedLayer = PhysicsLayers::Topping;
        item->itemTemplate = go;
    }
}

void BuildCups(GameObject* group, const BobaArt& art) {
    GameObject* holder = Child(group, "CupController", {0.0f, kCounterY});
    auto* controller = holder->AddComponent<game::CupController>();
    for (auto* item : game::Catalogue::Shared().List(game::CatalogueLists::bobaCups)) {
        const BobaArt::Cup& info = art.cups.at(item->itemId);
        // The holder already stands at the counter's height, so a cup at local (0, 0) has its
        // pivot on the counter.
        GameObject* cup = Child(holder, "Cup_" + std::to_string(item->itemId));
        cup->SetLayer(PhysicsLayers::Cup);
        AddSprite(Child(cup, "Back"), info.back, order::CupBack);
        AddSprite(Child(cup, "Front"), info.front, order::CupFront);
        AddWalls(cup, info.inner, kWallThickness);
        // Every cup starts hidden, and the list keeps the catalogue's order, so a cup's place in
        // it matches its place in bobaCups.
        cup->SetActive(false);
        controller->listCup.emplace_back(cup);
    }
}

// Positions nest: the tap is placed from the beam's pivot and the nozzle from the tap's, so moving
// a tap in the art takes its nozzle along.
game::Tapper* BuildTap(GameObject* tube, const BobaArt::Tap& tap) {
    GameObject* go = Child(tube, tap.name, tap.position);
    go->SetLayer(PhysicsLayers::Tapper);
    auto* tint = AddSprite(Child(go, "Tint"), tap.tint, order::TapTint);
    AddSprite(Child(go, "Body"), tap.picture, order::Tap);
    // As a trigger, the touch shape can be found by a query but pushes nothing, so drops and
    // toppings do not bounce off it.
    tap.touch.AddTo(go)->isTrigger = true;
    GameObject* nozzle = Child(go, "Nozzle", tap.nozzle);
    auto* emitter = nozzle->AddComponent<sip::LiquidEmitter>();
    // Drops of half a tenth of a unit, four to the volume of a drop twice their size: a smooth
    // surface, poured as fast as the liquid looks right. The liquid stands at rest spacing, so a
    // tap's drops at most fill a cup to about four fifths.
    emitter->emissionRate = 640.0f;
    emitter->particleCount = 2150;
    emitter->particleRadius = 0.05f;
    // About six drops side by side, each 0.1 across.
    emitter->nozzleWidth = 0.62f;
    emitter->initialVelocity = {0.0f, -12.5f};
    emitter->spread = 6.0f;
    emitter->layer = PhysicsLayers::Liquid;
    auto* tapper = go->AddComponent<game::Tapper>();
    tapper->tintSprite = tint;
    tapper->waterSpawner = emitter;
    return tapper;
}

// Appends the tube's taps to `taps` in the art's order, which BuildDispensers relies on when it
// picks them by index. The tube is returned hidden.
GameObject* BuildTube(GameObject* holder, const char* name, const BobaArt::Tube& art,
                      std::vector<game::Tapper*>& taps) {
    GameObject* tube = Child(holder, name, {0.0f, kBeamY});
    AddSprite(Child(tube, "Beam"), art.picture, order::Beam);
    for (const BobaArt::Tap& tap : art.taps) taps.push_back(BuildTap(tube, tap));
    tube->SetActive(false);
    return tube;
}

void BuildDispensers(GameObject* group, const BobaArt& art) {
    GameObject* holder = Child(group, "TapperController");
    auto* controller = holder->AddComponent<game::TapperController>();
    // The art holds one tap on the first tube and two on the second (checked at start).
    std::vector<game::Tapper*> one, two;
    controller->TubeOne = BuildTube(holder, "TubeOne", art.tubeOne, one);
    controller->TubeOneTapOne = one.at(0);
    controller->TubeTwo = BuildTube(holder, "TubeTwo", art.tubeTwo, two);
    controller->TubeTwoTapOne = two.at(0);
    controller->TubeTwoTapTwo = two.at(1);
}

}  // namespace

GameObject* BuildBobaMode(sip::Scene& scene) {
    const BobaArt& art = ShippedBobaArt();
    BuildTemplates(art);
    GameObject* group = GameObject::Create("GameplayNormal", &scene);
    AddSprite(Child(group, "Background"), art.background, order::Background);
    AddSprite(Child(group, "Counter", {0.0f, kCounterY}), art.counter, order::Counter);
    BuildCups(group, art);
    BuildDispensers(group, art);

    GameObject* straws = Child(group, "StrawController", kStrawSpawn);
    straws->AddComponent<game::StrawController>();

    GameObject* toppings = Child(group, "IngredientController", kToppingSpawn);
    auto* ingredients = toppings->AddComponent<game::IngredientController>();
    ingredients->interactableTag = Tags::Topping;
    // Centred on the spawn spot at y 3.5, this covers x -0.8..0.8 and y 2.7..4.3.
    AddTriggerBox(toppings, {1.6f, 1.6f});

    GameObject* normal = Child(group, "GameManagerNormal");
    // Must name the layer that BuildTap gives its taps, or the mask no longer selects them.
    normal->AddComponent<game::GameManagerNormal>()->layerMask = sip::LayerMask::Of(PhysicsLayers::Tapper);

    // Whatever leaves the screen's neighbourhood is removed; liquid leaving a tilted phone is drunk.
    GameObject* box = Child(group, "BoxBoundary");
    box->SetLayer(PhysicsLayers::Boundary);
    auto* boundary = box->AddComponent<game::BoxBoundary>();
    boundary->waterParticleTag = Tags::Liquid;
    // Centred on the group, this reaches x -6.5..6.5 and y -11.5..11.5, which is 1.5 units past
    // the close view above and below. The spill catcher added next goes further out, to 8 at the
    // sides and 12 at the top.
    AddTriggerBox(box, {13.0f, 23.0f});
    AddSpillCatcher(group, kCounterY, kSpillHalfWidth, kBeamY + 2.0f);

    // Cups and tubes were switched off one by one as well, so showing the group is a separate step
    // from showing any of them.
    group->SetActive(false);
    return group;
}

}  // namespace content
