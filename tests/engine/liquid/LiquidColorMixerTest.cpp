#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/liquid/LiquidColorMixer.h"

using namespace sip;
using namespace sip::color_mixer;

namespace {

struct Group {
    uint32_t i;
    uint32_t end;
};

// Drops with their pairs, in the solver's layout: runs of pairs that share their first drop.
struct Liquid {
    std::vector<Amount> amount;
    std::vector<PackedColor> packed;
    std::vector<int16_t> owner;
    std::vector<Group> groups;
    std::vector<uint32_t> second;
    std::vector<uint8_t> scratch;

    void Add(PackedColor c, int16_t o) {
        amount.push_back(AmountOf(c));
        packed.push_back(c);
        owner.push_back(o);
    }
    // Pairs from a list of (i, j), grouped by i in the order given.
    void Pair(const std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
        groups.clear();
        second.clear();
        for (auto [i, j] : pairs) {
            if (groups.empty() || groups.back().i != i) groups.push_back({i, uint32_t(second.size())});
            second.push_back(j);
            groups.back().end = uint32_t(second.size());
        }
    }
    void Step(const std::vector<uint16_t>& ownerShare) {
        Exchange<Group>(groups, second, owner, ownerShare, amount, packed, scratch);
    }
    std::array<uint64_t, 4> Totals() const {
        std::array<uint64_t, 4> t{};
        for (const Amount& a : amount)
            for (int k = 0; k < 4; ++k) t[size_t(k)] += a.c[k];
        return t;
    }
};

TEST(LiquidColorMixer, AmountsAndBytesRoundTripForEveryByte) {
    for (int v = 0; v < 256; ++v) {
        const uint8_t b = static_cast<uint8_t>(v);
        const PackedColor c{b, static_cast<uint8_t>(255 - v), b, 255};
        const PackedColor back = PackedOf(AmountOf(c));
        EXPECT_EQ(back, c) << v;
    }
}

// A thousand drops of two colours, joined at random and mixed for a thousand steps: every
// channel's total stays what it was to the unit, no drop leaves the range the colours spanned,
// and the drops end as one colour (the poured mean, within a byte).
TEST(LiquidColorMixer, ExchangesKeepEveryTotalAndBlendIntoTheMean) {
    std::mt19937 random(7);
    Liquid l;
    constexpr uint32_t kDrops = 1000;
    const PackedColor pink{242, 122, 147, 255}, milk{251, 242, 234, 200};
    for (uint32_t i = 0; i < kDrops; ++i) l.Add(i < 300 ? pink : milk, 0);
    const std::array<uint64_t, 4> totals = l.Totals();
    std::uniform_int_distribution<uint32_t> any(0, kDrops - 1);
    for (int step = 0; step < 1000; ++step) {
        // Neighbours along a chain (so all are joined) and a few at random, new every step.
        std::vector<std::pair<uint32_t, uint32_t>> pairs;
        for (uint32_t i = 0; i + 1 < kDrops; ++i) {
            pairs.push_back({i, i + 1});
            if (i % 3 == 0) pairs.push_back({i, any(random)});
        }
        std::erase_if(pairs, [](auto p) { return p.first == p.second; });
        l.Pair(pairs);
        l.Step({StepShare(30.0f, 1.0f / 120.0f)});
        ASSERT_EQ(l.Totals(), totals) << "step " << step;
    }
    for (uint32_t i = 0; i < kDrops; ++i) {
        for (int k = 0; k < 4; ++k) {
            const uint16_t lo = std::min(AmountOf(pink).c[k], AmountOf(milk).c[k]);
            const uint16_t hi = std::max(AmountOf(pink).c[k], AmountOf(milk).c[k]);
            ASSERT_GE(l.amount[i].c[k], lo);
            ASSERT_LE(l.amount[i].c[k], hi);
            const double mean = double(totals[size_t(k)]) / kDrops;
            EXPECT_NEAR(l.amount[i].c[k], mean, 257.0) << "drop " << i << " channel " << k;
        }
        EXPECT_EQ(l.packed[i], PackedOf(l.amount[i]));
    }
}

// One pair, one step, shares of its owners: the smaller share of the difference moves (rounded
// towards zero), none for an owner that keeps its colour or a drop of no owner, and only the
// drops whose colour changed are drawn anew.
TEST(LiquidColorMixer, APairMovesTheSmallerShareOfItsOwners) {
    struct Case {
        const char* what;
        int16_t ownerI, ownerJ;
        std::vector<uint16_t> shares;
        int32_t moved;  // of red, from drop 0 to drop 1
    };
    const int32_t d = 200 * 257;  // red 255 against 55
    const Case cases[] = {
        {"one owner, a quarter", 0, 0, {16384}, d / 4},
        {"two owners: the smaller", 0, 1, {32768, 8192}, d / 8},
        {"a half at most: the mean", 0, 0, {StepShare(1000.0f, 1.0f)}, d / 2},
        {"an owner that keeps layers", 0, 1, {16384, 0}, 0},
        {"a drop of no owner", -1, 0, {16384}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Liquid l;
        l.Add({255, 10, 10, 255}, c.ownerI);
        l.Add({55, 10, 10, 255}, c.ownerJ);
        l.Add({9, 9, 9, 255}, 0);  // apart from the pair
        l.Pair({{0, 1}});
        l.packed[2] = {1, 2, 3, 4};  // not rewritten unless its colour changes
        l.Step(c.shares);
        EXPECT_EQ(int32_t(255 * 257) - int32_t(l.amount[0].c[0]), c.moved);
        EXPECT_EQ(int32_t(l.amount[1].c[0]) - int32_t(55 * 257), c.moved);
        EXPECT_EQ(l.amount[0].c[1], 10 * 257);
        EXPECT_EQ(l.packed[0], PackedOf(l.amount[0]));
        EXPECT_EQ(l.packed[2], (PackedColor{1, 2, 3, 4}));
    }
    {
        SCOPED_TRACE("pairs kept from an earlier step that name drops since removed");
        Liquid l;
        l.Add({255, 0, 0, 255}, 0);
        l.Add({55, 0, 0, 255}, 0);
        l.Pair({{0, 1}, {0, 7}, {9, 0}});
        l.Step({32768});
        EXPECT_EQ(l.amount[0].c[0], 155 * 257);
        EXPECT_EQ(l.amount[1].c[0], 155 * 257);
    }
    EXPECT_EQ(StepShare(0.0f, 1.0f / 120.0f), 0);
    EXPECT_EQ(StepShare(12.0f, 1.0f / 120.0f), 6554);  // a tenth a step
}

// Two patches of resting drops far apart, each of two colours, and moving drops among them: the
// resting drops blend within their own patch (each patch's totals stay its own, to the unit), the
// moving drops are left to the solver's pairs, and the patches never reach each other.
TEST(LiquidColorMixer, RestingDropsBlendWithTheRestingDropsNearThem) {
    constexpr uint8_t kRests = 64;
    std::vector<glm::vec2> position;
    std::vector<uint8_t> flags;
    Liquid l;
    const PackedColor tea{138, 90, 59, 255}, milk{243, 230, 211, 255};
    for (float patch : {0.0f, 50.0f})
        for (int row = 0; row < 20; ++row)
            for (int col = 0; col < 20; ++col) {
                position.push_back({patch + 0.1f * col, 0.1f * row});
                const bool moving = (row * 20 + col) % 7 == 0;
                flags.push_back(moving ? 0 : kRests | 1);  // other flag bits do not matter
                l.Add(col < 10 ? tea : milk, 0);
            }
    auto totals = [&](size_t from, bool resting) {
        std::array<uint64_t, 4> t{};
        for (size_t i = from; i < from + 400; ++i)
            if (bool(flags[i] & kRests) == resting)
                for (int k = 0; k < 4; ++k) t[size_t(k)] += l.amount[i].c[k];
        return t;
    };
    const auto left = totals(0, true), right = totals(400, true), moving = totals(0, false);
    const std::vector<Amount> start = l.amount;
    RestingScratch scratch;
    const std::vector<uint16_t> share{StepShare(4.0f, 1.0f / 15.0f)}, most{32768};
    for (int pass = 0; pass < 400; ++pass)
        ExchangeResting(position, 0.2f, flags, kRests, l.owner, share, l.amount, l.packed, l.scratch,
                        scratch);
    EXPECT_EQ(totals(0, true), left);
    EXPECT_EQ(totals(400, true), right);
    EXPECT_EQ(totals(0, false), moving);
    for (size_t i = 0; i < l.amount.size(); ++i) {
        if (!(flags[i] & kRests)) {
            EXPECT_EQ(l.amount[i].c[0], start[i].c[0]) << "a moving drop changed " << i;
            continue;
        }
        const double mean = double((i < 400 ? left : right)[0]) / double(400 - 58);
        EXPECT_NEAR(l.amount[i].c[0], mean, 3 * 257.0) << i;
        EXPECT_EQ(l.packed[i], PackedOf(l.amount[i]));
    }
    // Nothing rests: nothing is touched.
    const std::vector<Amount> before = l.amount;
    ExchangeResting(position, 0.2f, flags, 0, l.owner, most, l.amount, l.packed, l.scratch, scratch);
    for (size_t i = 0; i < l.amount.size(); ++i) EXPECT_EQ(l.amount[i].c[0], before[i].c[0]);
}

}  // namespace
