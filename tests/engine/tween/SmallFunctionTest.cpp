/*
 * Checks that a small move-only-style wrapper calls, moves and destroys its closure correctly,
 * whether the closure is stored inside it or on the heap. A counter shared by the tracked captures
 * shows leaks and double destruction, and a mutable capture shows whether state survives a move.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "engine/tween/SmallFunction.h"

using namespace sip;

namespace {

using Fn = SmallFunction<int(int), 32>;

// Counts its live copies, so a test sees every closure destroyed exactly once.
struct Tracked {
    std::shared_ptr<int> live;
    explicit Tracked(std::shared_ptr<int> counter) : live(std::move(counter)) { ++*live; }
    Tracked(const Tracked& o) : live(o.live) { ++*live; }
    // The pointer is copied even on a move, because the moved-from object still lowers the counter
    // in its destructor.
    Tracked(Tracked&& o) noexcept : live(o.live) { ++*live; }
    ~Tracked() { --*live; }
};

}  // namespace

TEST(SmallFunctionTest, ClosuresInsideAndOnTheHeapCallMoveAndDieOnce) {
    auto live = std::make_shared<int>(0);
    struct Case {
        const char* what;
        Fn make;
    };
    // At 64 bytes this capture alone exceeds the 32 given to Fn, which forces the heap case.
    std::array<char, 64> big{};
    big[63] = 5;
    Tracked small(live), large(live);
    Case cases[] = {
        {"inline", Fn([t = small, k = 1](int x) mutable { return x + k++; })},
        {"heap", Fn([t = large, big, k = 1](int x) mutable { return x + big[63] + k++; })},
        {"std::function", Fn(std::function<int(int)>([](int x) { return x * 2; }))},
    };
    // The counter k starts at 1 and grows with each call: 10 + 1 then 10 + 2, and with big[63]
    // added 16 then 17. Doubling has no state, so it gives 20 twice.
    const int expected[][2] = {{11, 12}, {16, 17}, {20, 20}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        Fn f = std::move(cases[i].make);
        EXPECT_FALSE(cases[i].make) << cases[i].what << ": moved from, empty";
        ASSERT_TRUE(f) << cases[i].what;
        EXPECT_EQ(f(10), expected[i][0]) << cases[i].what;
        Fn g;
        g = std::move(f);
        EXPECT_EQ(g(10), expected[i][1]) << cases[i].what << ": the closure's state moved with it";
    }
    // The cases array is still in scope here, so its emptied entries must hold no closure either.
    EXPECT_EQ(*live, 2) << "only the two originals are left";
}

TEST(SmallFunctionTest, EmptyCallablesStayEmpty) {
    EXPECT_FALSE(Fn());
    EXPECT_FALSE(Fn(nullptr));
    // An empty std::function would throw when called, so wrapping one has to count as empty too.
    EXPECT_FALSE(Fn(std::function<int(int)>()));
    Fn f([](int x) { return x; });
    f = Fn();
    EXPECT_FALSE(f);
}
