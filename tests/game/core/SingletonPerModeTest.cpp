/*
 * Switches between two groups holding the same controllers and checks that Instance() and the item
 * topics follow the group on show. Each round hides one group, shows the other, publishes a
 * topping and a cup, and compares both groups with their state before. It then cleans up, so that
 * the next round starts from the same state.
 */
#include <gtest/gtest.h>

#include "engine/harness/HeadlessHarness.h"
#include "game/boba/CupController.h"
#include "game/boba/IngredientController.h"
#include "game/boba/StrawController.h"
#include "game/core/Observer.h"
#include "game/data/DataManager.h"
#include "game/shell/AudioManager.h"
#include "support/SilentDevices.h"

using namespace sip;
using namespace game;

namespace {

// Two mode groups in one scene, each with its own topping spawner and cups; only one group is shown
// at a time, as in the home scene.
class SingletonPerModeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        haptics = test::AddSilentDevices(h);
        // The topping is a template to copy from, so it is kept in the template scene, apart from
        // the booted one.
        topping = GameObject::Create("Topping", h.engine().templateScene());
        item.itemType = ItemType::Topping;
        item.itemId = 1;
        item.itemTemplate = topping;
        cupItem.itemType = ItemType::Cup;
        cupItem.itemId = 1;
        h.Boot("Main", [this](Scene&) {
            GameObject::Create("DataManager")->AddComponent<DataManager>();
            GameObject::Create("AudioManager")->AddComponent<AudioManager>();
            for (auto* g : {&first, &second}) {
                *g = GameObject::Create(g == &first ? "First" : "Second");
                // The creation order fixes the child positions: spawner 0, straw controller 1,
                // cups 2. Spawner() and Cups() look the controllers up by these numbers.
                GameObject::Create("IngredientController", (*g)->transform())
                    ->AddComponent<IngredientController>();
                GameObject::Create("StrawController", (*g)->transform())->AddComponent<StrawController>();
                auto* cups =
                    GameObject::Create("CupController", (*g)->transform())->AddComponent<CupController>();
                GameObject* cup = GameObject::Create("Cup_1", cups->transform());
                // The cup starts hidden, so finding it active later proves that its controller
                // answered the topic.
                cup->SetActive(false);
                cups->listCup.emplace_back(cup);
            }
            second->SetActive(false);
        });
    }
    IngredientController* Spawner(GameObject* group) {
        return group->transform().GetChild(0)->gameObject()->GetComponent<IngredientController>();
    }
    CupController* Cups(GameObject* group) {
        return group->transform().GetChild(2)->gameObject()->GetComponent<CupController>();
    }

    HeadlessHarness h;
    RecordingHaptics* haptics = nullptr;
    GameObject* topping = nullptr;
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    ItemData item, cupItem;
};

TEST_F(SingletonPerModeTest, TheShownGroupsControllerIsTheInstanceAndTheOnlyOneThatAnswers) {
    // Going back to the first group shows that a controller takes over again after having been
    // hidden. Three rounds with one topping and one cup each give the 3 + 3 impacts below.
    for (GameObject* shown : {first, second, first}) {
        GameObject* hidden = shown == first ? second : first;
        SCOPED_TRACE(shown->name());
        // Hiding comes first, so the two groups are at no moment active together.
        hidden->SetActive(false);
        shown->SetActive(true);
        EXPECT_EQ(IngredientController::Instance(), Spawner(shown));
        size_t before = Spawner(hidden)->transform().childCount();
        bool hiddenCup = Cups(hidden)->listCup[0]->activeSelf();
        // The payload is boxed by its exact type. Without the cast it would hold a pointer to
        // non-const ItemData, which a reader asking for const ItemData* can't take out.
        Observer::Instance()->Notify(ItemTopic(ItemType::Topping), static_cast<const ItemData*>(&item));
        Observer::Instance()->Notify(ItemTopic(ItemType::Cup), static_cast<const ItemData*>(&cupItem));
        EXPECT_EQ(Spawner(hidden)->transform().childCount(), before);
        EXPECT_EQ(Cups(hidden)->listCup[0]->activeSelf(), hiddenCup);
        EXPECT_TRUE(Cups(shown)->listCup[0]->activeSelf());
        Cups(shown)->Clean();
        IngredientController::Instance()->Clean();
        // The spawner's children are counted after a step, once the removal has had a frame to
        // finish.
        h.Step();
        EXPECT_EQ(Spawner(shown)->transform().childCount(), 0u);
    }
    // One vibration per topping and per cup, however many groups exist.
    EXPECT_EQ(haptics->impacts(HapticKind::HeavyImpact), 3 + 3);
    // With every group hidden the last instance is kept: nothing is created on demand.
    first->SetActive(false);
    EXPECT_EQ(IngredientController::Instance(), Spawner(first));
    // The argument true includes hidden objects. Two is the number SetUp made, so reading the
    // instance added none.
    EXPECT_EQ(h.engine().FindObjectsOfType<IngredientController>(true).size(), 2u);
}

}  // namespace
