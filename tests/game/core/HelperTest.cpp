#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/core/Helper.h"

using namespace game;

TEST(Helper, ShuffleSwapsOncePerElementWithTheEngineSource) {
    sip::Engine engine;  // the generators belong to a run
    // Replaying the engine's draws shows exactly three swaps of independently drawn positions.
    std::vector<int> list{1, 2, 3};
    sip::Random::Seed(42);
    std::vector<int>& out = Helper::DisruptiveListComponentFree(list);
    EXPECT_EQ(&out, &list);
    sip::Random::Seed(42);
    std::vector<int> replay{1, 2, 3};
    for (int k = 0; k < 3; ++k) {
        int i = sip::Random::Range(0, 3), j = sip::Random::Range(0, 3);
        std::swap(replay[i], replay[j]);
    }
    EXPECT_EQ(list, replay);
    // The next draw matches too: no extra draws were made.
    int next = sip::Random::Range(0, 1000);
    sip::Random::Seed(42);
    for (int k = 0; k < 6; ++k) sip::Random::Range(0, 3);
    EXPECT_EQ(sip::Random::Range(0, 1000), next);
}

TEST(Helper, EmptyListDrawsNothing) {
    sip::Engine engine;  // the generators belong to a run
    std::vector<int> empty;
    sip::Random::Seed(7);
    Helper::DisruptiveListComponentFree(empty);
    int after = sip::Random::Range(0, 1000);
    sip::Random::Seed(7);
    EXPECT_EQ(sip::Random::Range(0, 1000), after);
}

TEST(Helper, SeededCoinIsRepeatableAndInclusiveRange) {
    sip::Engine engine;  // the generators belong to a run
    Helper::Seed(5);
    std::vector<bool> a;
    for (int i = 0; i < 16; ++i) a.push_back(Helper::RandomBoolean());
    Helper::Seed(5);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Helper::RandomBoolean(), a[i]);
    EXPECT_TRUE(Helper::IsInRange(13, 13, 17));
    EXPECT_TRUE(Helper::IsInRange(17, 13, 17));
    EXPECT_FALSE(Helper::IsInRange(18, 13, 17));
}
