#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "game/ads/FirebaseRemoteData.h"
#include "game/core/Helper.h"
#include "game/data/Catalogue.h"

using namespace game;

// The game's own per-run state lives in the engine's context too: a second engine in the same
// process starts with no catalogue, the starting remote values and an unseeded generator.
TEST(GameRunState, ASecondEngineStartsFromFreshState) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> fresh;
    };
    const std::vector<Case> cases = {
        {"catalogue",
         [] {
             ASSERT_EQ(Catalogue::Shared().LoadText(
                           "cups.json", R"({"list": "bobaCups", "type": "Cup", "items": [{"id": 1}]})"),
                       "");
         },
         [] { return Catalogue::Shared().ListNames().empty(); }},
        {"remote values", [] { FirebaseRemoteData::SetInterAdsTime(99); },
         [] { return FirebaseRemoteData::INTER_AD_CAPPING_TIME() == 30; }},
        {"generator", [] { Helper::Seed(11); },
         [] {
             // Seeded with 11 the generator's first draw is known; a fresh one is seeded from the
             // platform, and a clash in 2^32 does not happen by chance here.
             std::mt19937 seeded(11);
             return Helper::random()() != seeded();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            sip::Engine first;
            c.change();
            EXPECT_FALSE(c.fresh()) << "the change did not take";
        }
        sip::Engine second;
        EXPECT_TRUE(c.fresh());
    }
}
