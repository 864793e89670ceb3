/*
 * Drives scene loading, replacement and unloading frame by frame, with scenes registered as
 * builder callbacks under a name. Each test boots a first scene in its own HeadlessHarness, then
 * compares the names SceneManager reports with the objects the harness can find. SceneManager is
 * reached through static calls, so a test that changes a setting there has to put it back.
 */
#include <gtest/gtest.h>

#include "engine/harness/HeadlessHarness.h"

using namespace sip;

namespace {

TEST(Scenes, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    HeadlessHarness h;
    SceneManager::Register("Second", [](Scene&) { GameObject::Create("InSecond"); });
    h.Boot("First", [](Scene&) { GameObject::Create("InFirst"); });
    auto op = SceneManager::LoadSceneAsync("Second", LoadSceneMode::Additive);
    // Cleared before the first step, since the load could otherwise activate during the ten steps.
    // The held load stops at 0.9 with its builder not yet run.
    op->allowSceneActivation = false;
    h.Step(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(h.Find("InSecond"), nullptr);
    op->allowSceneActivation = true;
    h.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(SceneManager::LoadedSceneNames(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_NE(h.Find("InFirst"), nullptr);
    // An additive load adds to the list but leaves First as the active scene.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");

    auto unload = SceneManager::UnloadSceneAsync("First");
    h.Step();
    EXPECT_TRUE(unload->isDone);
    EXPECT_EQ(SceneManager::LoadedSceneNames(), (std::vector<std::string>{"Second"}));
    EXPECT_EQ(h.Find("InFirst"), nullptr);
}

// Content still streaming in holds back the asynchronous loads of the scenes that need it (at
// progress 0, not built), not those that need only the first part; its arrival lets the held ones
// go on.
TEST(Scenes, AsyncLoadOfASceneNeedingAllContentWaitsWhileItArrives) {
    HeadlessHarness h;
    SceneManager::Register("Pictures", [](Scene&) { GameObject::Create("InPictures"); });
    SceneManager::Register("Texts", [](Scene&) { GameObject::Create("InTexts"); }, SceneContent::FirstPart);
    h.Boot("First", [](Scene&) {});
    SceneManager::SetContentPending(true);
    struct Reset {
        // Runs however the test ends, and before the harness declared above it is destroyed, so
        // later tests don't find their loads held.
        ~Reset() { SceneManager::SetContentPending(false); }
    } reset;
    auto texts = SceneManager::LoadSceneAsync("Texts", LoadSceneMode::Additive);
    h.Step(5);
    EXPECT_TRUE(texts->isDone);
    auto pictures = SceneManager::LoadSceneAsync("Pictures", LoadSceneMode::Additive);
    // Four times the steps Texts needed, so progress 0 means held rather than slow.
    h.Step(20);
    EXPECT_FLOAT_EQ(pictures->progress, 0.0f);
    EXPECT_FALSE(pictures->isDone);
    EXPECT_EQ(h.Find("InPictures"), nullptr);
    SceneManager::SetContentPending(false);
    h.Step(5);
    EXPECT_TRUE(pictures->isDone);
    EXPECT_NE(h.Find("InPictures"), nullptr);
}

TEST(Scenes, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    HeadlessHarness h;
    int second = SceneManager::Register("B", [](Scene&) { GameObject::Create("InB"); });
    h.Boot("A", [](Scene&) {
        GameObject::Create("InA");
        Engine::Get().DontDestroyOnLoad(GameObject::Create("Kept"));
    });
    // Loads by the index Register returned. The checks follow without a step, so the replacement
    // must be complete when the call returns.
    SceneManager::LoadScene(second);
    EXPECT_EQ(SceneManager::LoadedSceneNames(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(h.Find("InA"), nullptr);
    EXPECT_NE(h.Find("Kept"), nullptr);
    EXPECT_NE(h.Find("InB"), nullptr);
    EXPECT_EQ(h.Find("B/InB"), h.Find("InB"));  // path suffixes include the scene name
}

TEST(Scenes, UnknownSceneIsAnErrorNotACrash) {
    HeadlessHarness h;
    h.Boot("A", [](Scene&) {});
    SceneManager::LoadScene("Nowhere");
    EXPECT_TRUE(h.log().Contains(
        "[error] Scene 'Nowhere' couldn't be loaded because it has not been added to the build list."));
}

}  // namespace
