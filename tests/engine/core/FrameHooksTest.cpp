#include <gtest/gtest.h>

#include "engine/harness/HeadlessHarness.h"

using namespace sip;

namespace {

// The frame loop passes over components that do not override a hook; everything that does, directly
// or through a base class, and every component for the app-wide notifications, still hears it.
struct Counts {
    int fixed = 0, update = 0, late = 0, pause = 0;
};

class Quiet : public Component {
    SIP_COMPONENT(Quiet)
  public:
    Counts* counts = nullptr;
    void OnApplicationPause(bool) override { ++counts->pause; }
};

class Ticking : public Component {
    SIP_COMPONENT(Ticking)
  public:
    Counts* counts = nullptr;
    void Update() override { ++counts->update; }
};

// Overrides nothing itself; its base does.
class TickingChild : public Ticking {
    SIP_COMPONENT(TickingChild)
};

class Late : public Component {
    SIP_COMPONENT(Late)
  public:
    Counts* counts = nullptr;

  private:
    void FixedUpdate() override { ++counts->fixed; }
    void LateUpdate() override { ++counts->late; }
};

TEST(FrameHooksTest, OnlyOverriddenHooksAreSkippedNeverCalledOnesMissed) {
    EXPECT_EQ(Quiet().FrameHooks(), 0);
    EXPECT_EQ(TickingChild().FrameHooks(), Component::kHookUpdate);
    EXPECT_EQ(Late().FrameHooks(), Component::kHookFixedUpdate | Component::kHookLateUpdate);

    HeadlessHarness h;
    Counts quiet, ticking, child, late;
    h.Boot("Main", [&](Scene&) {
        GameObject* go = GameObject::Create("A");
        go->AddComponent<Quiet>()->counts = &quiet;
        go->AddComponent<Ticking>()->counts = &ticking;
        go->AddComponent<TickingChild>()->counts = &child;
        go->AddComponent<Late>()->counts = &late;
    });
    h.Step(12);  // 0.1 s: five fixed steps
    h.engine().SetPaused(true);
    EXPECT_EQ(quiet.pause, 1);
    EXPECT_EQ(ticking.update, 12);
    EXPECT_EQ(child.update, 12);
    EXPECT_EQ(late.fixed, 5);
    EXPECT_EQ(late.late, 12);
}

}  // namespace
