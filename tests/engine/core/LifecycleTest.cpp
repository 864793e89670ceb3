/*
 * Tests when the engine calls a component's hooks and when destroyed objects disappear. A Recorder
 * component appends labelled hook names to the fixture's event list, and each test compares that
 * list after booting a scene, stepping frames or changing an object. Fixed updates are counted
 * instead of logged, so the fixed-step test can compare numbers with the simulated clock. The list
 * is reached through a global pointer, which the fixture sets before each test and clears after
 * it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/harness/HeadlessHarness.h"

using namespace sip;

namespace {

std::vector<std::string>* g_events = nullptr;

class Recorder : public Component {
    SIP_COMPONENT(Recorder)
  public:
    std::string label = "r";
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override {
        if (logUpdates) Add("Update");
    }
    // Counted and kept out of the event list, so the expected hook sequences do not depend on how
    // many fixed steps a frame holds.
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    bool logUpdates = true;
    int fixedUpdates = 0;

  private:
    // The null check matters at the end of a test: TearDown clears the pointer before the harness
    // member is destroyed, so hooks that run during that destruction record nothing.
    void Add(const char* what) {
        if (g_events) g_events->push_back(label + "." + what);
    }
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { g_events = &events; }
    void TearDown() override { g_events = nullptr; }
    std::vector<std::string> events;
    HeadlessHarness h;
};

TEST_F(LifecycleTest, HooksRunInOrderAndOnlyOnce) {
    h.Boot("Main", [](Scene&) {
        auto* go = GameObject::Create("A");
        // The label is set after AddComponent returns. If Awake ran inside AddComponent, the event
        // would read "r.Awake" instead of "a.Awake".
        go->AddComponent<Recorder>()->label = "a";
    });
    // Nothing runs while the scene is built; Awake and OnEnable follow once it is loaded.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    h.Step();
    h.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
    events.clear();
    GameObject* a = h.Find("A");
    // Toggling the object repeats OnDisable and OnEnable, but Awake is not heard a second time.
    a->SetActive(false);
    a->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
    events.clear();
    a->GetComponent<Recorder>()->logUpdates = false;
    h.engine().Destroy(a);  // outside a frame: at once
    EXPECT_EQ(events, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakensOnFirstActivation) {
    h.Boot("Main", [](Scene&) {
        auto* go = GameObject::Create("A");
        go->AddComponent<Recorder>()->label = "a";
        go->SetActive(false);
    });
    h.Step();
    EXPECT_TRUE(events.empty());
    // The flag makes Find include inactive objects; the first activation then delivers the Awake
    // that was held back.
    h.Find("A", true)->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyInsideFrameWaitsForFrameEndAndHandlesTurnEmpty) {
    h.Boot("Main", [](Scene&) { GameObject::Create("A")->AddComponent<Recorder>()->logUpdates = false; });
    GameObject* a = h.Find("A");
    Handle<GameObject> ha(a);
    Handle<Recorder> hr(a->GetComponent<Recorder>());
    auto* killer = GameObject::Create("Killer");
    struct Killer : Component {
        SIP_COMPONENT(Killer)
        Handle<GameObject> target;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            // Once the target is gone the handle gives null, so later frames would skip the
            // destroy.
            if (GameObject* t = target.get()) {
                Engine::Get().Destroy(t);
                // Read straight after Destroy within the same Update; it must be true because the
                // teardown waits for the end of the frame.
                sawAliveAfterDestroy = static_cast<bool>(target);
            }
        }
    };
    auto* k = killer->AddComponent<Killer>();
    k->target = a;
    h.Step();
    EXPECT_TRUE(k->sawAliveAfterDestroy);
    EXPECT_FALSE(ha);
    // Destroying the object empties handles to its components as well as handles to the object.
    EXPECT_FALSE(hr);
    EXPECT_EQ(hr.get(), nullptr);
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulator) {
    h.Boot("Main", [](Scene&) { GameObject::Create("A")->AddComponent<Recorder>()->logUpdates = false; });
    auto* r = h.Find("A")->GetComponent<Recorder>();
    // 1/120 s frames against a 0.02 s step: 12 frames are 0.1 s, five steps.
    h.Step(12);
    EXPECT_EQ(r->fixedUpdates, 5);
    // A long frame is bounded.
    static_cast<SimulatedClock&>(h.engine().clock()).SetFrameSeconds(0.3);
    // 0.3 s would hold about 15 steps of 0.02 s, but the expected count is the per-frame limit.
    r->fixedUpdates = 0;
    h.Step();
    EXPECT_EQ(r->fixedUpdates, Time::maxFixedStepsPerFrame());
    Time::SetTimeScale(0.0f);
    r->fixedUpdates = 0;
    // At time scale 0 the count must stay at zero for all ten frames, so time left over from the
    // long frame must not be paid out here either.
    h.Step(10);
    EXPECT_EQ(r->fixedUpdates, 0);
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsChildren) {
    h.Boot("Main", [](Scene&) {});
    auto* tpl = GameObject::Create("Tpl", h.engine().templateScene());
    auto* rec = tpl->AddComponent<Recorder>();
    rec->label = "copy";
    GameObject::Create("Child", tpl->transform());
    EXPECT_TRUE(events.empty());  // templates never wake
    auto* parent = GameObject::Create("Parent");
    // Position, rotation and parent are given here, while the label and the child come from the
    // template.
    GameObject* c = h.engine().Instantiate(*tpl, {1, 2, 0}, 90.0f, &parent->transform());
    EXPECT_EQ(c->GetComponent<Recorder>()->label, "copy");
    EXPECT_NE(c->GetComponent<Recorder>(), rec);
    EXPECT_EQ(c->transform().childCount(), 1u);
    EXPECT_FLOAT_EQ(c->transform().position().y, 2.0f);
    EXPECT_FLOAT_EQ(c->transform().rotation(), 90.0f);
    // The events carry the label "copy", so the fields were already copied when Awake ran.
    EXPECT_EQ(events, (std::vector<std::string>{"copy.Awake", "copy.OnEnable"}));
}

}  // namespace
