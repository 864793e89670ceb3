/*
 * Pins down the results of the Helper functions with exact values, or with replays where they draw
 * at random. There are two generators to keep apart: sip::Random::Seed governs the shuffle,
 * Helper::Seed governs the coin. Seeding again with the same number repeats the draws, which is
 * how the tests count draws without knowing the numbers. The tests that seed a generator construct
 * an engine first. The last test boots a scene instead and steps its clock, recording the order in
 * which delayed calls run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/harness/HeadlessHarness.h"
#include "game/core/Helper.h"
#include "game/core/SelfDefine.h"

using namespace game;

TEST(Helper, ShuffleSwapsOncePerElementWithTheEngineSource) {
    sip::Engine engine;  // the generators belong to a run
    // Replaying the engine's draws shows exactly three swaps of independently drawn positions.
    std::vector<int> list{1, 2, 3};
    sip::Random::Seed(42);
    std::vector<int>& out = Helper::DisruptiveListComponentFree(list);
    // The list is shuffled in place and handed back by reference, not copied.
    EXPECT_EQ(&out, &list);
    sip::Random::Seed(42);
    std::vector<int> replay{1, 2, 3};
    for (int k = 0; k < 3; ++k) {
        // The position i is drawn before j, which the replay must copy to stay in step. The upper
        // bound is exclusive, since the results index a list of three.
        int i = sip::Random::Range(0, 3), j = sip::Random::Range(0, 3);
        std::swap(replay[i], replay[j]);
    }
    EXPECT_EQ(list, replay);
    // The next draw matches too: no extra draws were made.
    int next = sip::Random::Range(0, 1000);
    sip::Random::Seed(42);
    // Three swaps of two positions each make six draws, so the seventh must equal the one taken
    // after the shuffle.
    for (int k = 0; k < 6; ++k) sip::Random::Range(0, 3);
    EXPECT_EQ(sip::Random::Range(0, 1000), next);
}

TEST(Helper, EmptyListDrawsNothing) {
    sip::Engine engine;  // the generators belong to a run
    std::vector<int> empty;
    sip::Random::Seed(7);
    Helper::DisruptiveListComponentFree(empty);
    // If the empty list had used up a draw, this would be the second number after seed 7 and not
    // the first.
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

TEST(Helper, RangesAndRounding) {
    struct Case {
        int value, lo, hi;
        bool inRange;
    };
    for (const Case& c :
         {Case{13, 13, 17, true}, Case{17, 13, 17, true}, Case{18, 13, 17, false}, Case{12, 13, 17, false}})
        EXPECT_EQ(Helper::IsInRange(c.value, c.lo, c.hi), c.inRange) << c.value;
    struct Wrap {
        int index, lo, hi, expected;
    };
    // Indexes wrap within lo..hi with both ends included. In 2..5 there are four values, so 7 lies
    // 5 past the start, 5 mod 4 is 1, and the result is 3; 0 lies 2 before the start and becomes
    // 4. With the bounds reversed, as in 3..2, the index comes back unchanged.
    for (const Wrap& w : {Wrap{7, 2, 5, 3}, Wrap{0, 2, 5, 4}, Wrap{2, 2, 5, 2}, Wrap{5, 2, 5, 5},
                          Wrap{-9, 2, 5, 3}, Wrap{9, 3, 2, 9}})
        EXPECT_EQ(Helper::MapIndexToRange(w.index, w.lo, w.hi), w.expected)
            << w.index << " in " << w.lo << ".." << w.hi;
    // Extra digits are cut off toward zero: -2.567 gives -2.5, where rounding to nearest or down
    // would give -2.6.
    EXPECT_FLOAT_EQ(Helper::DecimalRounding(-2.567f, 1), -2.5f);
    EXPECT_FLOAT_EQ(Helper::DecimalRounding(2.567f, 2), 2.56f);
    EXPECT_FLOAT_EQ(Helper::DecimalRounding(9.99f, 0), 9.0f);
}

TEST(Helper, HighlightWordWrapsTheFirstMatchAmongTheFirstTenWords) {
    struct Case {
        std::string info, word, expected;
    };
    // Words match when their first three letters agree, ignoring case, so "TAPE" finds "Tapioca".
    // Words shorter than that are compared whole. In the fifth case "tea" is the eleventh word and
    // stays plain, and in the last one both blanks must survive the splitting and joining.
    const Case cases[] = {
        {"pour the Tapioca now", "TAPE", "pour the <color=yellow>Tapioca</color> now"},
        {"mix MANGO mango", "man", "mix <color=yellow>MANGO</color> mango"},
        {"an ice cube", "ic", "an ice cube"},  // "ic" and "ice" differ in their first three letters
        {"a b", "a", "<color=yellow>a</color> b"},
        {"1 2 3 4 5 6 7 8 9 10 tea", "tea", "1 2 3 4 5 6 7 8 9 10 tea"},
        {"two  blanks", "bla", "two  <color=yellow>blanks</color>"},
    };
    for (const Case& c : cases) EXPECT_EQ(Helper::HighlightWord(c.info, c.word), c.expected) << c.info;
}

TEST(Helper, RandomChoices) {
    sip::Engine engine;
    Helper::Seed(3);
    EXPECT_THROW(
        {
            try {
                Helper::GenerateAndSortRandomNumbers(3, 5, 5);
            } catch (const std::invalid_argument& e) {
                // EXPECT_THROW sees just the type, so the message is checked here and the
                // exception is thrown on for the outer check.
                EXPECT_STREQ(e.what(), "Invalid input parameters");
                throw;
            }
        },
        std::invalid_argument);
    EXPECT_THROW(Helper::GenerateAndSortRandomNumbers(0, 1, 5), std::invalid_argument);
    // Fifty draws from three values must repeat, so duplicates are allowed in the sorted result.
    std::vector<int> drawn = Helper::GenerateAndSortRandomNumbers(50, 1, 3);
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));
    EXPECT_EQ(drawn.front(), 1);
    EXPECT_EQ(drawn.back(), 3) << "both ends can be drawn";

    sip::Random::Seed(5);
    for (int i = 0; i < 50; ++i) {
        // The upper bound is exclusive and negative draws are rejected along with the listed ones,
        // which leaves 1, 3 and 5.
        int v = Helper::RandomCustom(-3, 6, {0, 2, 4});
        EXPECT_TRUE(v == 1 || v == 3 || v == 5) << v;
    }
    EXPECT_EQ(Helper::RandomCustom(-3, 3, {0, 1, 2}), -1) << "no value qualifies: no endless draw";
    // When the list offers nothing but the value to avoid, that value is returned. The form with
    // two lists returns 0 instead, and GetDistinctRandomData returns no value.
    EXPECT_EQ(Helper::RandomUnduplicated(7, {7, 7}), 7);
    EXPECT_EQ(Helper::RandomUnduplicated(7, {7, 4, 7}), 4);
    EXPECT_EQ(Helper::RandomUnduplicated({1, 2, 3}, {1, 3}), 2);
    EXPECT_EQ(Helper::RandomUnduplicated({1, 2}, {1, 2}), 0);
    EXPECT_EQ(Helper::GetDistinctRandomData<int>({1, 2, 3}, {1, 2, 3}), std::nullopt);
    EXPECT_EQ(Helper::GetDistinctRandomData<int>({1, 2, 3}, {1, 3}), 2);
    // The key generator is made afresh with the default seed: the same lists give the same answer.
    EXPECT_EQ(Helper::GetDistinctRandomData<int>({4, 5, 6, 7}, {}),
              Helper::GetDistinctRandomData<int>({4, 5, 6, 7}, {}));
}

TEST(Helper, SelectionSortSwapsTheSmallestIntoPlace) {
    struct Case {
        std::vector<std::pair<int, char>> list;
        std::string order;
    };
    // In the first case 'b' swaps with 'a', then 'd' with 'a', then 'e' with 'c', which leaves b d
    // e a c. Equal keys cause no swap, so 'a' stays before 'c'.
    const Case cases[] = {
        {{{3, 'a'}, {1, 'b'}, {3, 'c'}, {1, 'd'}, {2, 'e'}}, "bdeac"},
        // Not stable: the swap of 'c' to the front moves 'a' behind its equal 'b'.
        {{{2, 'a'}, {2, 'b'}, {1, 'c'}}, "cba"},
        {{}, ""},
    };
    // Each case is copied because the sort works in place and the table is const.
    for (Case c : cases) {
        Helper::SelectionSortList<std::pair<int, char>>(
            c.list, [](const auto& a, const auto& b) { return a.first - b.first; });
        std::string order;
        for (auto& [k, tag] : c.list) order += tag;
        EXPECT_EQ(order, c.order);
    }
}

TEST(Helper, DirectionsAndRotations) {
    struct Rotate {
        float from, to;
        bool increasing;
    };
    // True means the shorter way round goes up. From 10 to 200 it is 190 up but 170 down, so
    // false; from 350 to 20 it is 30 up across the wrap, so true. A tie at 180 counts as up.
    for (const Rotate& r : {Rotate{10, 100, true}, Rotate{10, 200, false}, Rotate{350, 20, true},
                            Rotate{20, 350, false}, Rotate{0, 180, true}, Rotate{-90, 0, true}})
        EXPECT_EQ(Helper::GetRotateDirection(r.from, r.to), r.increasing) << r.from << " to " << r.to;
    // The point lies the given distance along the direction from the position: 2 + 5 gives x = 7.
    // A zero direction has no length to scale and leaves the position as it is.
    EXPECT_EQ(Helper::GetPointDistanceFromObject(5.0f, {1, 0, 0}, {2, 2, 0}), glm::vec3(7, 2, 0));
    EXPECT_EQ(Helper::GetPointDistanceFromObject(5.0f, {0, 0, 0}, {2, 2, 0}), glm::vec3(2, 2, 0));
    struct Turn {
        float angle;
        glm::vec2 expected;
    };
    // Positive angles turn clockwise, so up turned by 90 points right. The position {3, 3, 0} must
    // not shift the result, which is a direction and not a point.
    for (const Turn& t : {Turn{0, {0, 1}}, Turn{360, {0, 1}}, Turn{90, {1, 0}}, Turn{180, {0, -1}},
                          Turn{45, {0.70710677f, 0.70710677f}}, Turn{405, {0.70710677f, 0.70710677f}}}) {
        glm::vec2 d = Helper::GetDirectionFromAngle({0, 1, 0}, t.angle, {3, 3, 0});
        EXPECT_NEAR(d.x, t.expected.x, 1e-5f) << t.angle;
        EXPECT_NEAR(d.y, t.expected.y, 1e-5f) << t.angle;
    }
    // The second form turns the reversed vector for angles strictly between 90 and 270.
    glm::vec2 back = Helper::GetDirectionFromAngle_2({0, 1, 0}, 135.0f, {0, 0, 0});
    glm::vec2 plain = Helper::GetDirectionFromAngle({0, -1, 0}, 135.0f, {0, 0, 0});
    EXPECT_NEAR(back.x, plain.x, 1e-5f);
    EXPECT_NEAR(back.y, plain.y, 1e-5f);
    // Halfway along the short arc of 20 degrees from 350 is 360, which is not folded back to 0. A
    // fraction above 1 is clamped, so the second call stops at 90.
    EXPECT_FLOAT_EQ(Helper::SlerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Helper::SlerpAngle(0.0f, 90.0f, 2.0f), 90.0f);
}

TEST(Helper, DelayedCallsRunOnTheirClocks) {
    sip::HeadlessHarness h;
    sip::GameObject* go = nullptr;
    h.Boot("Calls", [&](sip::Scene&) { go = sip::GameObject::Create("Owner"); });
    auto* owner = go->AddComponent<game::SelfDefine>();
    std::vector<std::string> ran;
    bool open = false;
    int ticks = 0, slices = 0;
    owner->StartCoroutine(Helper::StartAction([&] { ran.push_back("after 0.5"); }, 0.5f));
    owner->StartCoroutine(Helper::StartAction(nullptr, 0.1f));  // a missing action is skipped
    owner->StartCoroutine(Helper::StartEventAction([&] { ran.push_back("opened"); }, [&] { return open; }));
    owner->StartCoroutine(Helper::StartThread([&] { ++ticks; }, [&] { return ticks == 3; },
                                              [&] { ran.push_back("stopped at 3"); }, 0.25f));
    owner->StartCoroutine(
        Helper::StartThread([&] { ++slices; }, 1.09f, [&] { ran.push_back("slices done"); }));
    sip::Connection once = Helper::StartActionNotUseCorutines([&] { ran.push_back("timer"); }, 0.3f);
    // The 0.3 and 0.5 second calls fall into this first stretch. The event action is still
    // waiting, since its condition holds just from the next line on, and the ticking thread also
    // stops in the second stretch.
    h.StepSeconds(0.6);
    open = true;
    h.StepSeconds(0.6);
    EXPECT_EQ(ran, (std::vector<std::string>{"slices done", "timer", "after 0.5", "opened", "stopped at 3"}));
    EXPECT_EQ(slices, 4) << "0.02 s slices until 0.09 s is counted";
}
