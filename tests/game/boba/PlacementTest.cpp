/*
 * Drives the placement controllers through a headless engine and checks what each published item
 * leaves behind. The fixture builds items from two template objects, boots a scene with the
 * managers and controllers, and then most tests send an item through Observer and read the results
 * from child counts, cup visibility, audio sources and recorded haptics. The soaking and
 * spawn-area tests instead call the collision and trigger handlers directly. Controllers are
 * reached through their Instance() accessors, so they exist only after the boot in SetUp.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/boba/CupController.h"
#include "game/boba/Ingredient.h"
#include "game/boba/IngredientController.h"
#include "game/boba/StrawController.h"
#include "game/core/Observer.h"
#include "game/data/DataManager.h"
#include "game/shell/AudioManager.h"
#include "support/SilentDevices.h"

using namespace sip;
using namespace game;

namespace {

// A bubble-tea corner: three cups, the straw and topping spots, and templates to copy.
class PlacementTest : public ::testing::Test {
  protected:
    // The order matters: the devices, the layer, the templates and the items are set up before
    // Boot, and inside the boot callback the managers are created ahead of the cup, straw and
    // ingredient controllers.
    void SetUp() override {
        haptics = sip::test::AddSilentDevices(h);
        Layers::Define(8, "Topping");
        Scene* templates = h.engine().templateScene();
        strawTpl = GameObject::Create("Straw", templates);
        toppingTpl = GameObject::Create("Pearl", templates);
        toppingTpl->AddComponent<Ingredient>()->soakedLayer = 8;
        toppingTpl->SetTag("Topping");
        // All three toppings share one template, so only their ids tell them apart. Id 13 is the
        // one the ice sound test relies on, while id 2 stays silent there.
        for (int id : {1, 2, 13}) {
            auto item = std::make_unique<ItemData>();
            item->itemType = ItemType::Topping;
            item->itemId = id;
            item->itemTemplate = toppingTpl;
            items.push_back(std::move(item));
        }
        auto straw = std::make_unique<ItemData>();
        straw->itemType = ItemType::Straw;
        straw->itemId = 1;
        straw->itemTemplate = strawTpl;
        items.push_back(std::move(straw));
        h.Boot("Main", [this](Scene&) {
            GameObject::Create("DataManager")->AddComponent<DataManager>();
            auto* am = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
            // Each list holds a single named clip, so the name a test expects does not depend on
            // which entry gets picked.
            am->sound_ice_spawn = {AudioClip::Silent("sound_ice_spawn_1", 0.3f)};
            am->sound_cup_spawn = {AudioClip::Silent("sound_cup_spawn_1", 0.3f)};
            am->sound_water_impact = {AudioClip::Silent("sound_water_impact_1", 0.3f)};
            auto* cups = GameObject::Create("CupController")->AddComponent<CupController>();
            for (int i = 1; i <= 3; ++i) {
                auto* cup = GameObject::Create("Cup_" + std::to_string(i));
                // Cups start hidden, so a true value in CupsShown comes from the controller and
                // not from the setup.
                cup->SetActive(false);
                cups->listCup.emplace_back(cup);
            }
            GameObject::Create("StrawController")->AddComponent<StrawController>();
            GameObject::Create("IngredientController")
                ->AddComponent<IngredientController>()
                ->interactableTag = "Topping";
        });
    }
    // Returns a borrowed pointer that the items vector keeps owning, or null when no entry matches
    // both type and id. No Cup item is stored here, which is why the cup test builds its own.
    const ItemData* Item(ItemType type, int id) {
        for (auto& i : items)
            if (i->itemType == type && i->itemId == id) return i.get();
        return nullptr;
    }
    // Goes through the topic for the given type and calls no controller itself, so the tests also
    // cover the controllers' subscriptions.
    void Publish(ItemType type, const ItemData* item) { Observer::Instance()->Notify(ItemTopic(type), item); }
    // Reads the clip name of each AudioSource component on the manager's object, without asking
    // whether the source is still sounding. An empty result means that no source component is
    // present.
    std::vector<std::string> Playing() {
        std::vector<std::string> clips;
        for (auto* s : AudioManager::Instance()->gameObject()->GetComponents<AudioSource>())
            clips.push_back(s->clip->name());
        return clips;
    }
    // Follows the order of listCup, so index 0 is Cup_1 and index 2 is Cup_3.
    std::vector<bool> CupsShown() {
        std::vector<bool> shown;
        for (auto& c : CupController::Instance()->listCup) shown.push_back(c->activeSelf());
        return shown;
    }

    // Declared first and therefore destroyed last: the items go away while the harness still
    // exists. The haptics and template pointers below are plain references that the fixture does
    // not delete.
    HeadlessHarness h;
    RecordingHaptics* haptics = nullptr;
    GameObject* strawTpl = nullptr;
    GameObject* toppingTpl = nullptr;
    // Held by unique_ptr so that an item's address stays the same while the vector grows, since
    // Item hands out raw pointers.
    std::vector<std::unique_ptr<ItemData>> items;
};

TEST_F(PlacementTest, ACupTapClearsToppingsAndStrawButNotTheCupsLiquid) {
    // A local item is enough because it outlives both publications. It is reused further down with
    // its id changed to 9, which matches none of the three cups.
    ItemData cup2;
    cup2.itemType = ItemType::Cup;
    cup2.itemId = 2;
    CupController::Instance()->ActiveCup(1);
    Publish(ItemType::Topping, Item(ItemType::Topping, 1));
    Publish(ItemType::Straw, Item(ItemType::Straw, 1));
    ASSERT_EQ(IngredientController::Instance()->transform().childCount(), 1u);
    h.Step();
    Publish(ItemType::Cup, &cup2);
    h.Step();
    // Item id 2 lights the second entry, because ids count from 1 and the vector from 0.
    EXPECT_EQ(CupsShown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(IngredientController::Instance()->transform().childCount(), 0u);
    EXPECT_EQ(StrawController::Instance()->transform().childCount(), 0u);
    EXPECT_EQ(Playing(), (std::vector<std::string>{"sound_cup_spawn_1"}));
    // Three items have been published by now, a topping, a straw and a cup, and the expected total
    // is exactly three.
    EXPECT_EQ(haptics->impacts(HapticKind::HeavyImpact), 3);
    // An empty payload only hides the shown cup; an id without a cup shows none.
    Observer::Instance()->Notify(ItemTopic(ItemType::Cup));
    EXPECT_EQ(CupsShown(), (std::vector<bool>{false, false, false}));
    cup2.itemId = 9;
    Publish(ItemType::Cup, &cup2);
    EXPECT_EQ(CupsShown(), (std::vector<bool>{false, false, false}));
}

TEST_F(PlacementTest, ASecondStrawReplacesTheFirst) {
    Publish(ItemType::Straw, Item(ItemType::Straw, 1));
    h.Step();
    Publish(ItemType::Straw, Item(ItemType::Straw, 1));
    h.Step();
    auto& t = StrawController::Instance()->transform();
    ASSERT_EQ(t.childCount(), 1u);
    // A straw stands upright, unlike toppings, which get differing angles.
    EXPECT_FLOAT_EQ(t.GetChild(0)->rotation(), 0.0f);
    EXPECT_TRUE(Playing().empty());  // straws make no sound
}

TEST_F(PlacementTest, ToppingsAccumulateAtTheirOwnAnglesAndIceClinks) {
    // A fixed seed makes the drawn angles repeat from run to run, so the inequality below cannot
    // fail now and then by chance.
    Random::Seed(3);
    for (int i = 0; i < 3; ++i) Publish(ItemType::Topping, Item(ItemType::Topping, 2));
    auto& t = IngredientController::Instance()->transform();
    // No step runs between the publications, so this also shows that the toppings are attached
    // during the notification itself.
    ASSERT_EQ(t.childCount(), 3u);
    EXPECT_NE(t.GetChild(0)->rotation(), t.GetChild(1)->rotation());
    EXPECT_TRUE(Playing().empty());
    Publish(ItemType::Topping, Item(ItemType::Topping, 13));
    EXPECT_EQ(Playing(), (std::vector<std::string>{"sound_ice_spawn_1"}));
}

TEST_F(PlacementTest, AToppingSoaksOnceOnItsFirstTouchOfLiquid) {
    Publish(ItemType::Topping, Item(ItemType::Topping, 1));
    GameObject* topping = IngredientController::Instance()->transform().GetChild(0)->gameObject();
    auto* ingredient = topping->GetComponent<Ingredient>();
    GameObject* drop = GameObject::Create("Drop");
    GameObject* wall = GameObject::Create("Wall");
    drop->SetTag("Metaball_liquid");
    // The collisions are filled in by hand with just the other object, so no physics contact has
    // to be arranged.
    Collision2D withWall, withDrop;
    withWall.gameObject = wall;
    withDrop.gameObject = drop;
    ingredient->OnCollisionEnter2D(withWall);
    // The wall carries no liquid tag, so touching it must leave the topping ready to react to a
    // later drop.
    EXPECT_FALSE(ingredient->ignoreTriggering);
    ingredient->OnCollisionEnter2D(withDrop);
    ingredient->OnCollisionEnter2D(withDrop);  // same step: no second routine
    EXPECT_EQ(Playing(), (std::vector<std::string>{"sound_water_impact_1"}));
    // The sound comes at once but the layer change is delayed: right after the impact the topping
    // is still on layer 0.
    EXPECT_EQ(topping->layer(), 0);
    // This wait covers the delay. Afterwards the topping is on layer 8, the soakedLayer set on the
    // template in SetUp, and the component has switched itself off.
    h.StepSeconds(0.1);
    EXPECT_EQ(topping->layer(), Layers::NameToLayer("Topping"));
    EXPECT_FALSE(ingredient->enabled());
}

TEST_F(PlacementTest, TheSpawnAreaClearsWhenAnyTaggedObjectLeaves) {
    auto* controller = IngredientController::Instance();
    // Hands back the collider, not the object, because the trigger handlers take the collider that
    // entered or left.
    auto make = [](const char* name, const char* tag) {
        GameObject* g = GameObject::Create(name);
        g->SetTag(tag);
        return g->AddComponent<BoxCollider2D>();
    };
    auto* a = make("A", "Topping");
    auto* b = make("B", "Topping");
    auto* other = make("C", "Untagged");
    controller->OnTriggerEnter2D(*a);
    controller->OnTriggerEnter2D(*b);
    EXPECT_FALSE(controller->SpawnAble());
    controller->OnTriggerExit2D(*other);
    // An object without the controller's interactableTag, set to Topping in SetUp, does not free
    // the area when it leaves.
    EXPECT_FALSE(controller->SpawnAble());
    controller->OnTriggerExit2D(*a);
    // Object b has entered and not left, yet the exit of a alone is enough to allow spawning
    // again.
    EXPECT_TRUE(controller->SpawnAble());  // a single flag, not a count
    controller->Clean();
    EXPECT_TRUE(controller->SpawnAble());
}

}  // namespace
