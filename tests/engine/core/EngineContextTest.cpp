/*
 * Tests that per-run state belongs to the engine and ends with it. The first test makes two slots
 * that depend on each other and reads their construction and destruction from a shared event list.
 * The second changes one kind of state under a first engine, ends that engine, and asks a second
 * one whether the change is still visible. The changes go through static calls that name no
 * engine, so only one engine is alive at a time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/automation/ScreenLocator.h"
#include "engine/automation/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/RandomSeeds.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/Network.h"
#include "engine/platform/Screen.h"

using namespace sip;

namespace {

// The slot destructors write through this pointer unchecked, so it must stay set until the engine
// that owns them is gone.
std::vector<std::string>* g_events = nullptr;

struct First {
    ~First() { g_events->push_back("~First"); }
    int value = 1;
};
// Fetching First in the constructor completes it before Second, so destruction in reverse order
// keeps the reference valid while ~Second reads it.
struct Second {
    // A slot may use another while it is made and while it goes.
    Second() : first(Engine::Get().context().Get<First>()) { g_events->push_back("Second"); }
    ~Second() { g_events->push_back("~Second sees First " + std::to_string(first.value)); }
    First& first;
};

}  // namespace

TEST(EngineContext, MakesEachSlotOnceAndDestroysThemInReverseOrder) {
    std::vector<std::string> events;
    g_events = &events;
    {
        Engine engine;
        EngineContext& c = engine.context();
        // Find only looks: a slot that has not been made gives null and is not made by asking.
        EXPECT_EQ(c.Find<First>(), nullptr);
        Second& second = c.Get<Second>();  // makes First on the way
        EXPECT_EQ(&c.Get<Second>(), &second);
        EXPECT_EQ(c.Find<First>(), &second.first);
        // Replaces the initial 1, so the 7 in the recorded text shows that ~Second read the live
        // First.
        second.first.value = 7;
    }
    EXPECT_EQ(events, (std::vector<std::string>{"Second", "~Second sees First 7", "~First"}));
    g_events = nullptr;
}

// What one run changes is gone in the next engine of the same process.
TEST(EngineContext, ASecondEngineStartsFromFreshState) {
    // The same predicate serves twice: it must be false right after the change and true in the
    // next engine.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<bool()> fresh;
    };
    const std::vector<Case> cases = {
        {"build list", [] { SceneManager::Register("Only", [](Scene&) {}); },
         [] { return SceneManager::buildListCount() == 0; }},
        {"layers", [] { Layers::Define(9, "Water"); }, [] { return Layers::NameToLayer("Water") == -1; }},
        {"screen",
         [] {
             Screen::Set(320, 480);
             Screen::SetInsets(0, 0, 40, 0);
         },
         [] { return Screen::width() == 1080 && Screen::safeArea() == glm::vec4(0, 0, 1080, 1920); }},
        {"network", [] { Network::SetOverride(false); }, [] { return !Network::override(); }},
        {"launch options",
         [] {
             LaunchOptions o;
             o.cheat = true;
             LaunchOptions::Set(o);
         },
         [] { return !LaunchOptions::Current().cheat; }},
        {"seed", [] { RandomSeeds::SeedAll(3); }, [] { return !RandomSeeds::seed(); }},
        {"opened links", [] { Application::OpenURL("https://example.com/"); },
         [] { return Application::openedUrls().empty(); }},
        {"dump sections", [] { StateDump::Contribute("extra", [](nlohmann::json& d) { d["extra"] = 1; }); },
         [] { return !StateDump::Build().contains("extra"); }},
        {"screen locators",
         [] { ScreenLocator::Register("everything", 0, [](const GameObject&) { return ScreenRect{}; }); },
         [] { return !ScreenLocator::Rect(*GameObject::Create("Probe")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner block destroys this engine before the second one is constructed.
            Engine first;
            c.change();
            // Without this check, a change that had no effect would let the check on the second
            // engine pass.
            EXPECT_FALSE(c.fresh()) << "the change did not take";
        }
        Engine second;
        EXPECT_TRUE(c.fresh());
    }
}
