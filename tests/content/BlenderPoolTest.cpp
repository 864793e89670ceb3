#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DrinkRig.h"
#include "game/core/CallBackObserver.h"
#include "game/core/ItemPayload.h"
#include "game/core/Observer.h"
#include "game/core/StringCollection.h"
#include "game/data/Catalogue.h"
#include "game/data/CatalogueLists.h"
#include "game/juice/BlenderController.h"
#include "game/juice/CupControllerJuice.h"

namespace {

using namespace drinktest;

struct Pool {
    const char* name;
    int glass;
    bool longest;  // the six fruits that blend longest, else the six quickest
};

class BlenderPoolTest : public testing::TestWithParam<Pool> {
  public:
    void OnFull(const game::Payload&) { ++fullSaid; }

  protected:
    int fullSaid = 0;
};

// Two rounds of three shipped fruits blended into the glass, the longest or the quickest ones, in
// the smallest and the largest glass: every fruit adds its share of the glass, the sixth fills it
// without a drop running over, and a seventh is refused, with the glass saying it is full.
TEST_P(BlenderPoolTest, TwoRoundsOfThreeFruitsFillTheGlassAndNoMore) {
    DrinkRig rig(Mode::Juice, GetParam().glass);
    std::vector<const game::ItemData*> fruits =
        game::Catalogue::Shared().List(game::CatalogueLists::juiceFruits);
    ASSERT_GE(fruits.size(), 6u);
    auto duration = [](const game::ItemData* f) {
        return f->itemTemplate->GetComponent<game::Fruit>()->GetDuration();
    };
    std::stable_sort(fruits.begin(), fruits.end(), [&](auto* a, auto* b) {
        return GetParam().longest ? duration(a) > duration(b) : duration(a) < duration(b);
    });
    fruits.resize(6);
    fruits.push_back(fruits.front());  // one more than the glass takes

    auto* bus = game::Observer::Instance();
    auto listener =
        game::CallBackObserver::Bind(static_cast<BlenderPoolTest*>(this), &BlenderPoolTest::OnFull);
    bus->AddObserver(game::StringCollection::EVENT_GLASS_FULL, listener);
    game::BlenderController* blender = game::BlenderController::Instance();
    const int capacity = game::CupControllerJuice::Instance()->Capacity();
    ASSERT_GT(capacity, 1000);
    const int share = capacity / blender->fruitsPerGlass;
    blender->SetAllowMixing(true);
    rig.harness().TouchDown(0, 900.0f, 900.0f);  // held on the scene throughout

    std::vector<int> poured;
    for (size_t k = 0; k < fruits.size(); ++k) {
        SCOPED_TRACE(fruits[k]->name);
        const int before = rig.emitted();
        bus->Notify(game::ItemTopic(game::ItemType::Fruit), fruits[k]);
        // Falling into the jar, blending, and the second the finished fruit stays.
        rig.Run(duration(fruits[k]) + 2.2);
        poured.push_back(rig.emitted() - before);
        if (k < 6) {
            EXPECT_GE(poured.back(), share * 9 / 10) << "fruit " << k << " gave too little";
            EXPECT_LE(poured.back(), share + 8);  // the spout stops within a step of its share
            EXPECT_EQ(fullSaid, k == 5 ? 1 : 0) << "fruit " << k;
        }
    }
    EXPECT_EQ(poured.back(), 0) << "the full glass took a seventh fruit";
    EXPECT_GE(fullSaid, 2) << "the refused fruit went without a word";
    EXPECT_TRUE(blender->IsGlassFull());
    EXPECT_EQ(rig.live(), rig.emitted()) << "juice ran over or out of the glass";
    bus->RemoveObserver(game::StringCollection::EVENT_GLASS_FULL, listener);
}

INSTANTIATE_TEST_SUITE_P(Glasses, BlenderPoolTest,
                         testing::Values(Pool{"SmallestGlassLongestFruits", 6, true},
                                         Pool{"LargestGlassQuickestFruits", 7, false}),
                         [](const testing::TestParamInfo<Pool>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
