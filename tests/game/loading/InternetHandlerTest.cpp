#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/platform/Network.h"
#include "game/loading/InternetHandler.h"

namespace {

struct Watchdog {
    sip::HeadlessHarness h;
    game::InternetHandler* handler = nullptr;
    sip::GameObject* cover = nullptr;
    sip::GameObject* firstChild = nullptr;

    // `coverInField`: the cover is set in the field and is not the first child.
    explicit Watchdog(bool coverInField) {
        sip::Network::SetOverride(true);
        h.Boot("Boot", [this, coverInField](sip::Scene&) {
            sip::GameObject* go = sip::GameObject::Create("InternetHandler");
            go->SetActive(false);
            firstChild = sip::GameObject::Create("firstChild", go->transform());
            cover = coverInField ? sip::GameObject::Create("cover", go->transform()) : firstChild;
            cover->SetActive(false);
            handler = go->AddComponent<game::InternetHandler>();
            if (coverInField) handler->internetNotAvailableCanvas = cover;
            go->SetActive(true);
        });
    }
};

}  // namespace

// Polled once a second in real time: the cover follows within a second, also at time scale 0, and
// the watchdog outlives a scene load.
TEST(InternetHandler, CoverFollowsReachabilityWithinASecond) {
    for (bool coverInField : {false, true}) {
        Watchdog w(coverInField);
        sip::Network::SetOverride(false);
        w.h.StepSeconds(0.9);
        EXPECT_FALSE(w.cover->activeSelf()) << coverInField << ": the first poll comes after a second";
        w.h.StepSeconds(0.2);
        EXPECT_TRUE(w.cover->activeSelf()) << coverInField;
        if (coverInField) {
            EXPECT_TRUE(w.firstChild->activeSelf()) << "the children are not looked at";
        }

        sip::Time::SetTimeScale(0.0f);
        sip::Network::SetOverride(true);
        w.h.StepSeconds(1.05);
        EXPECT_FALSE(w.cover->activeSelf()) << coverInField << ": polled while the game stands still";
        sip::Time::SetTimeScale(1.0f);

        w.h.Boot("Next", [](sip::Scene&) {});
        sip::Network::SetOverride(false);
        w.h.StepSeconds(1.05);
        ASSERT_TRUE(w.handler) << coverInField;
        EXPECT_TRUE(w.cover->activeSelf()) << coverInField << ": still watching after a scene load";
    }
}

// Every poll sets the cover, even when nothing changed: a cover switched on by hand goes again.
TEST(InternetHandler, EveryPollSetsTheCover) {
    Watchdog w(false);
    w.h.StepSeconds(1.05);
    w.cover->SetActive(true);
    w.h.StepSeconds(1.0);
    EXPECT_FALSE(w.cover->activeSelf());
}
