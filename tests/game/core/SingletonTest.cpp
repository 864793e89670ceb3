/*
 * Contrasts two ways of finding a single component. Singleton searches the scene, creates an
 * object when there is none, and refuses to do so again once its instance was destroyed.
 * SceneSingleton just uses what was placed in the scene, removes duplicates and warns when nothing
 * is there. Much of this shows in the log alone, so the tests compare whole log lines and count
 * them. Each test has its own harness, so an instance torn down in one doesn't block the next.
 */
#include <gtest/gtest.h>

#include "engine/harness/HeadlessHarness.h"
#include "game/core/SceneSingleton.h"
#include "game/core/Singleton.h"

using namespace sip;
using namespace game;

namespace {

class Widget : public Singleton<Widget> {
    SIP_COMPONENT(Widget)
  public:
    Widget* seenInAwake = nullptr;
    // Reads the instance while Instance() may still be creating this very component, so a lookup
    // that missed it would create another.
    void Awake() override { seenInAwake = Instance(); }
    int destroyedCalls = 0;
    void OnDestroy() override { ++destroyedCalls; }
};

class Placed : public SceneSingleton<Placed> {
    SIP_COMPONENT(Placed)
};

// The pieces join into one log line, which must match to the letter because it is counted.
const char* kQuit =
    "[debug] [<color=red>Singleton</color>] Instance Widget already destroyed on application quit. Won't "
    "create "
    "again - returning null.";

TEST(Singleton, CreatesOneNamedObjectAndReusesIt) {
    HeadlessHarness h;
    h.Boot("Main", [](Scene&) {});
    Widget* w = Widget::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->gameObject()->name(), "[RuntimeSingleton] Widget");
    EXPECT_EQ(w->gameObject()->scene(), h.engine().persistentScene());
    // Awake's own Instance read found the new component instead of creating a second one.
    EXPECT_EQ(w->seenInAwake, w);
    EXPECT_EQ(h.engine().FindObjectsOfType<Widget>().size(), 1u);
    EXPECT_TRUE(h.log().Contains(
        "[debug] [<color=orange>Singleton</color>] An instance of Widget is needed in the scene, so "
        "'[RuntimeSingleton] Widget' was created with DontDestroyOnLoad."));
    // Taken after the first read, which logs the creation, so that the second read can be shown to
    // add nothing.
    size_t lines = h.log().lines().size();
    EXPECT_EQ(Widget::Instance(), w);
    EXPECT_EQ(h.log().lines().size(), lines);  // a second read logs nothing
}

TEST(Singleton, FindsSceneInstanceAndRefusesToComeBackAfterTeardown) {
    HeadlessHarness h;
    // The object is named plainly, without the prefix of a created one, so its name tells which of
    // the two was used.
    h.Boot("Main", [](Scene&) { GameObject::Create("Widget")->AddComponent<Widget>(); });
    Widget* w = Widget::Instance();
    EXPECT_EQ(w->gameObject()->name(), "Widget");
    EXPECT_TRUE(
        h.log().Contains("[debug] [<color=green>Singleton</color>] Using instance already created: Widget"));
    EXPECT_TRUE(Widget::InstanceExists());
    h.engine().DestroyImmediate(w->gameObject());
    EXPECT_FALSE(Widget::InstanceExists());
    // Each read is refused and logged, hence the count of two. InstanceExists() above does not add
    // to it, so it can be asked after teardown without a message.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Widget::Instance(), nullptr);
    EXPECT_EQ(h.log().Count(kQuit), 2u);
    EXPECT_TRUE(h.engine().FindObjectsOfType<Widget>().empty());
}

TEST(Singleton, DuplicatesAreReportedAndTheFirstIsUsed) {
    HeadlessHarness h;
    h.Boot("Main", [](Scene&) {
        GameObject::Create("One")->AddComponent<Widget>();
        GameObject::Create("Two")->AddComponent<Widget>();
    });
    EXPECT_EQ(Widget::Instance()->gameObject()->name(), "One");
    EXPECT_TRUE(
        h.log().Contains("[debug] [<color=red>Singleton</color>] Something went really wrong, there should "
                         "never be more than 1 "
                         "singleton! Reopening the scene might fix it."));
}

TEST(Singleton, NullAssignmentIsRefused) {
    HeadlessHarness h;
    h.Boot("Main", [](Scene&) {});
    // No widget was placed and none was asked for, yet one exists afterwards: refusing null falls
    // back to a default instance.
    Widget::SetInstance(nullptr);
    EXPECT_TRUE(h.log().Contains(
        "[debug] [<color=red>Singleton</color>] Something went really wrong, cannot set instance to null!, "
        "Singleton is set to default."));
    EXPECT_TRUE(Widget::InstanceExists());
}

TEST(SceneSingleton, RegistersFirstAndRemovesDuplicates) {
    HeadlessHarness h;
    h.Boot("Main", [](Scene&) {
        GameObject::Create("First")->AddComponent<Placed>();
        GameObject::Create("Second")->AddComponent<Placed>();
    });
    // The duplicate is looked up after a step, so that its removal has taken effect.
    h.Step();
    EXPECT_EQ(Placed::Instance()->gameObject()->name(), "First");
    EXPECT_EQ(h.Find("Second"), nullptr);
    EXPECT_TRUE(h.log().Contains(
        "[warning] [SINGLETON] There is more than one instance of class Placed in the scene!"));
}

TEST(SceneSingleton, MissingInstanceWarnsOnEveryRead) {
    HeadlessHarness h;
    h.Boot("Main", [](Scene&) {});
    // Unlike Widget, nothing is created here, so callers must be ready for null. The warning
    // repeats with each read.
    EXPECT_EQ(Placed::Instance(), nullptr);
    EXPECT_EQ(Placed::Instance(), nullptr);
    EXPECT_EQ(h.log().Count("[warning] [SINGLETON] The class Placed could not be found in the scene!"), 2u);
}

TEST(SceneSingleton, KeepAcrossScenesSurvivesASingleLoad) {
    HeadlessHarness h;
    SceneManager::Register("Other", [](Scene&) {});
    // The flag is set after AddComponent has returned, so the decision to keep the object has to
    // come later than the adding.
    h.Boot("Main",
           [](Scene&) { GameObject::Create("Keeper")->AddComponent<Placed>()->keepAcrossScenes = true; });
    // This load replaces Main, and an ordinary object there would go with it. The kept one is
    // found in the persistent scene instead.
    SceneManager::LoadScene("Other");
    ASSERT_NE(Placed::Instance(), nullptr);
    EXPECT_EQ(Placed::Instance()->gameObject()->scene(), h.engine().persistentScene());
}

}  // namespace
