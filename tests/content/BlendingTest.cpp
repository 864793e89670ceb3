#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "DrinkRig.h"
#include "game/data/Catalogue.h"
#include "game/data/CatalogueLists.h"

namespace {

using namespace drinktest;

// Where each drop's colour lies between the two poured colours (0 the first, 1 the second), and how
// widely those places spread over the drops: about a half while the colours lie side by side,
// nothing once they are one colour.
double MixSpread(const sip::LiquidSolver& liquid, sip::Color a, sip::Color b) {
    const double d[3] = {b.r - a.r, b.g - a.g, b.b - a.b};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    double sum = 0.0, sum2 = 0.0;
    size_t n = 0;
    for (uint32_t i = 0; i < liquid.count(); ++i) {
        const sip::PackedColor c = liquid.colors()[i];
        const double f =
            ((c.r / 255.0 - a.r) * d[0] + (c.g / 255.0 - a.g) * d[1] + (c.b / 255.0 - a.b) * d[2]) / dd;
        sum += f;
        sum2 += f * f;
        ++n;
    }
    const double mean = sum / static_cast<double>(n);
    return std::sqrt(std::max(0.0, sum2 / static_cast<double>(n) - mean * mean));
}

std::array<uint64_t, 4> Totals(const sip::LiquidSolver& liquid) {
    std::array<uint64_t, 4> t{};
    for (const auto& a : liquid.colorAmounts())
        for (int k = 0; k < 4; ++k) t[size_t(k)] += a.c[k];
    return t;
}

struct Blend {
    const char* name;
    bool keepLayers;  // the recipe's own mixing, or 0
};

class BlendingTest : public testing::TestWithParam<Blend> {};

// Strawberry milk's two colours poured together stand side by side in the cup at first. With the
// recipe's mixing they blend: ten seconds later the colours' spread is at most half what it was;
// with mixing 0 they stay apart. Either way each colour channel's total over the drops is what was
// poured, to the unit.
TEST_P(BlendingTest, TwoColoursPouredTogether) {
    constexpr int kRecipe = 11;
    DrinkRig rig(Mode::Boba, 1);
    const auto* recipe = dynamic_cast<const game::BobaItemData*>(
        game::Catalogue::Shared().Find(game::CatalogueLists::bobaRecipes, kRecipe));
    ASSERT_TRUE(recipe);
    ASSERT_EQ(recipe->tapperColors.size(), 2u);
    ASSERT_GT(recipe->mixing, 0.0f);
    auto* taps = game::TapperController::Instance();
    taps->Setup(recipe->tapperColors);
    taps->SetMixing(GetParam().keepLayers ? 0.0f : recipe->mixing);
    const sip::Color a = recipe->tapperColors[0], b = recipe->tapperColors[1];

    rig.Pour({}, 2.0);
    rig.Run(0.5);  // the last splashes land
    const int poured = rig.live();
    const double before = MixSpread(rig.liquid(), a, b);
    const std::array<uint64_t, 4> totals = Totals(rig.liquid());
    ASSERT_GT(before, 0.25) << "the two colours did not stand apart";
    rig.Run(10.0);
    ASSERT_EQ(rig.live(), poured) << "drops left the cup";
    const double after = MixSpread(rig.liquid(), a, b);
    if (GetParam().keepLayers)
        EXPECT_GT(after, 0.9 * before);
    else  // well past half: the cup falls asleep within seconds and must blend on at rest
        EXPECT_LE(after, 0.25 * before);
    EXPECT_EQ(Totals(rig.liquid()), totals);
}

INSTANTIATE_TEST_SUITE_P(Mixing, BlendingTest,
                         testing::Values(Blend{"TheRecipes", false}, Blend{"Zero", true}),
                         [](const testing::TestParamInfo<Blend>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
