#include <gtest/gtest.h>

#include "DrinkRig.h"

namespace {

using namespace drinktest;

class SpilledLiquidTest : public testing::TestWithParam<CupCase> {};

// The cup is poured overfull from the mode's own emitters; what runs over the rim and down the
// outside of the wall ends on the counter: in no frame of the pour and the two seconds after it is a
// drop lower than the counter's top, where the cups stand.
TEST_P(SpilledLiquidTest, AnOverfullPourEndsOnTheCounter) {
    DrinkRig rig(GetParam().mode, GetParam().cup);
    const float counter = rig.counterTop();
    float lowest = 1e9f;
    auto look = [&] {
        const sip::LiquidSolver& liquid = rig.liquid();
        for (uint32_t i = 0; i < liquid.count(); ++i)
            if (liquid.alive(i)) lowest = std::min(lowest, liquid.positions()[i].y);
    };
    ASSERT_TRUE(rig.PourOver({{0.95f, 0.48f, 0.58f, 1.0f}, {1.0f, 0.96f, 0.9f, 1.0f}}, 50, 25.0, 0.5, look))
        << "the cup never ran over: " << rig.live() << " drops in it";
    rig.Run(2.0, look);
    EXPECT_GE(lowest, counter) << "a drop fell past the counter's top at " << counter;
}

INSTANTIATE_TEST_SUITE_P(ShippedCups, SpilledLiquidTest, testing::ValuesIn(ShippedCups()), CupName);

}  // namespace
