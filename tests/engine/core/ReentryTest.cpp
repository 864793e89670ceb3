#include <gtest/gtest.h>

#include <functional>

#include "engine/core/DeferScope.h"
#include "engine/core/Engine.h"
#include "engine/harness/HeadlessHarness.h"

using namespace sip;

namespace {

std::vector<std::string>* g_events = nullptr;

void Note(const std::string& what) {
    if (g_events) g_events->push_back(what);
}

// Runs a test's own code from one hook and records the hooks it hears.
class Hooked : public Component {
    SIP_COMPONENT(Hooked)
  public:
    std::function<void(Hooked&)> onAwake, onUpdate, onDestroy;
    void Awake() override {
        Note(gameObject()->name() + ".Awake");
        if (onAwake) onAwake(*this);
    }
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override {
        Note(gameObject()->name() + ".OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
};

class ReentryTest : public ::testing::Test {
  protected:
    void SetUp() override { g_events = &events; }
    void TearDown() override { g_events = nullptr; }
    std::vector<std::string> events;
    HeadlessHarness h;
};

// A component's OnDestroy that builds under the object being torn down (its own, or an ancestor)
// must get nothing back: the child would be freed with its parent while its component stayed in
// the frame's list, and the next frame would run freed memory.
TEST_F(ReentryTest, ChildUnderADyingParentIsNotCreated) {
    struct Case {
        const char* name;
        std::function<GameObject*(Transform& dying)> make;
    };
    const Case cases[] = {
        {"Create", [](Transform& p) { return GameObject::Create("Late", p); }},
        {"Instantiate",
         [](Transform& p) {
             GameObject* t = GameObject::Create("Late", Engine::Get().templateScene());
             return Engine::Get().Instantiate(*t, &p);
         }},
        {"SetParent",
         [](Transform& p) {
             GameObject* g = GameObject::Create("Late");
             g->transform().SetParent(&p);
             return g->transform().parent() == &p ? g : nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.Boot("Main", [](Scene&) {
            GameObject* parent = GameObject::Create("Parent");
            GameObject::Create("Child", parent->transform())->AddComponent<Hooked>();
        });
        GameObject* made = reinterpret_cast<GameObject*>(1);
        h.Find("Child")->GetComponent<Hooked>()->onDestroy = [&](Hooked& self) {
            made = c.make(*self.transform().parent());
            if (made) made->AddComponent<Hooked>()->onUpdate = [](Hooked&) { Note("Late.Update"); };
        };
        h.engine().Destroy(h.Find("Parent"));
        h.Step(2);
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(h.Find("Parent"), nullptr);
        EXPECT_TRUE(h.log().Contains("[error] Cannot create 'Late' under 'Main/Parent': the parent is being "
                                     "destroyed.") ||
                    h.log().Contains("[error] Cannot move 'Main/Late' under 'Main/Parent': the parent is "
                                     "being destroyed."));
        EXPECT_EQ(std::count(events.begin(), events.end(), "Late.Update"), 0);
        events.clear();
        h.log().Clear();
    }
}

// Same, from inside a frame: the teardown then happens at the frame's end.
TEST_F(ReentryTest, ChildUnderADyingParentInsideAFrame) {
    h.Boot("Main", [](Scene&) {
        GameObject* parent = GameObject::Create("Parent");
        GameObject::Create("Child", parent->transform())->AddComponent<Hooked>();
    });
    Hooked* child = h.Find("Child")->GetComponent<Hooked>();
    child->onDestroy = [](Hooked& self) { EXPECT_EQ(GameObject::Create("Late", self.transform()), nullptr); };
    child->onUpdate = [](Hooked& self) { Engine::Get().Destroy(self.transform().parent()->gameObject()); };
    h.Step(3);
    EXPECT_EQ(h.Find("Parent"), nullptr);
    EXPECT_EQ(h.log().Count(
                  "[error] Cannot create 'Late' under 'Main/Parent/Child': the parent is being destroyed."),
              1u);
}

// A scene that asks for another from Awake while it is being loaded outside a frame: the load waits
// until every object of the asking scene is awake, and the harness hands back the scene now active.
TEST_F(ReentryTest, SceneLoadFromAwakeWaitsForTheWakeToEnd) {
    SceneManager::Register("Next", [](Scene&) { GameObject::Create("InNext")->AddComponent<Hooked>(); });
    Scene* got = h.Boot("First", [](Scene&) {
        GameObject::Create("Asker")->AddComponent<Hooked>()->onAwake = [](Hooked&) {
            SceneManager::LoadScene("Next");
            Note("asked");
        };
        GameObject::Create("Later")->AddComponent<Hooked>();
    });
    EXPECT_EQ(events, (std::vector<std::string>{"Asker.Awake", "asked", "Later.Awake", "Later.OnDestroy",
                                                "Asker.OnDestroy", "InNext.Awake"}));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->name(), "Next");
    EXPECT_EQ(SceneManager::LoadedSceneNames(), (std::vector<std::string>{"Next"}));
    h.Step();
}

// An unload asked for by a scene's own Awake, and a destroy of a later object of it, are carried
// out after the wake.
TEST_F(ReentryTest, DestroyAndUnloadFromAwakeWaitForTheWake) {
    SceneManager::Register("Extra", [](Scene&) {
        GameObject::Create("Quitter")->AddComponent<Hooked>()->onAwake = [](Hooked&) {
            Engine::Get().Destroy(Engine::Get().FindByPath("Victim"));
            SceneManager::UnloadSceneAsync("Extra");
        };
        GameObject::Create("Victim")->AddComponent<Hooked>();
    });
    h.Boot("Main", [](Scene&) {});
    SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    EXPECT_EQ(events, (std::vector<std::string>{"Quitter.Awake", "Victim.Awake", "Victim.OnDestroy",
                                                "Quitter.OnDestroy"}));
    EXPECT_EQ(SceneManager::LoadedSceneNames(), (std::vector<std::string>{"Main"}));
}

TEST_F(ReentryTest, DeferScopeQueuesUntilTheOutermostEnds) {
    h.Boot("Main", [](Scene&) {
        GameObject::Create("A")->AddComponent<Hooked>();
        GameObject::Create("B")->AddComponent<Hooked>();
    });
    SceneManager::Register("Other", [](Scene&) { GameObject::Create("InOther"); });
    events.clear();
    {
        DeferScope outer;
        {
            DeferScope inner;
            h.engine().Destroy(h.Find("A"));
            SceneManager::LoadScene("Other");
        }
        EXPECT_TRUE(events.empty());
        EXPECT_NE(h.Find("A"), nullptr);
        EXPECT_TRUE(h.engine().deferring());
        DestroyImmediate(h.Find("B"));  // the immediate form stays immediate
        EXPECT_EQ(events, (std::vector<std::string>{"B.OnDestroy"}));
    }
    EXPECT_EQ(events, (std::vector<std::string>{"B.OnDestroy", "A.OnDestroy"}));
    EXPECT_EQ(SceneManager::LoadedSceneNames(), (std::vector<std::string>{"Other"}));
    EXPECT_FALSE(h.engine().deferring());
}

// Inside a frame a scope's end changes nothing: the frame's end carries the work out.
TEST_F(ReentryTest, DeferScopeInsideAFrameLeavesTheWorkToTheFrameEnd) {
    h.Boot("Main", [](Scene&) {
        GameObject::Create("A")->AddComponent<Hooked>();
        GameObject::Create("Driver")->AddComponent<Hooked>();
    });
    bool aliveAfterScope = false;
    h.Find("Driver")->GetComponent<Hooked>()->onUpdate = [&](Hooked& self) {
        if (GameObject* a = Engine::Get().FindByPath("A")) {
            {
                DeferScope scope;
                Engine::Get().Destroy(a);
            }
            aliveAfterScope = Engine::Get().FindByPath("A") != nullptr;
        }
        self.onUpdate = nullptr;
    };
    h.Step();
    EXPECT_TRUE(aliveAfterScope);
    EXPECT_EQ(h.Find("A"), nullptr);
}

// Destroys asked for by OnDestroy outside a frame run once the first teardown has finished, not
// inside it.
TEST_F(ReentryTest, DestroyFromOnDestroyRunsAfterTheTeardown) {
    h.Boot("Main", [](Scene&) {
        GameObject::Create("First")->AddComponent<Hooked>()->onDestroy = [](Hooked&) {
            Engine::Get().Destroy(Engine::Get().FindByPath("Second"));
            Note("asked");
        };
        GameObject::Create("Second")->AddComponent<Hooked>();
    });
    events.clear();
    h.engine().Destroy(h.Find("First"));
    EXPECT_EQ(events, (std::vector<std::string>{"First.OnDestroy", "asked", "Second.OnDestroy"}));
    EXPECT_EQ(h.Find("Second"), nullptr);
}

}  // namespace
