/*
 * Runs scripts in a headless engine and checks on which frame input shows up, how long waits last,
 * and how a run ends. The runner acts at the end of a frame, so the game sees a command's input on
 * the next one. TouchLog, a component in the scene, turns that input into strings in the fixture's
 * log, which the tests compare. A locator registered by the fixture gives objects a place on the
 * screen, so names resolve without a camera or UI. The locator, the log pointer and the network
 * override belong to the process, and TearDown undoes them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/automation/ScreenLocator.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/automation/StateDump.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/input/Input.h"
#include "engine/platform/Network.h"
#include "engine/platform/Screen.h"
#include "support/ScratchDir.h"

using namespace sip;

namespace {

// Records the touches each frame sees.
class TouchLog : public Component {
    SIP_COMPONENT(TouchLog)
  public:
    // The engine creates the component, so the log reaches it through this static. It must be set
    // before the first frame, because Update uses it without a null check.
    static inline std::vector<std::string>* out = nullptr;
    void Update() override {
        for (const Touch& t : Input::touches()) {
            // Indexed by the numeric value of the phase, so the order must match the enum.
            static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
            out->push_back(std::to_string(Time::frameCount()) + " f" + std::to_string(t.fingerId) + " " +
                           names[int(t.phase)] + " " + std::to_string(int(t.position.x)) + "," +
                           std::to_string(int(t.position.y)));
        }
        if (Input::GetKeyDown("Space")) out->push_back(std::to_string(Time::frameCount()) + " Space down");
        // Logged only without a finger down, so that a touch which also reads as mouse button 0
        // would not add a second entry.
        if (Input::GetMouseButtonDown(0) && Input::touchCount() == 0)
            out->push_back(std::to_string(Time::frameCount()) + " pointer down");
    }
};

class ScriptRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::Set(1080, 1920);
        TouchLog::out = &log;
        h.Boot("Play", [](Scene&) {
            auto* go = GameObject::Create("Logger");
            go->AddComponent<TouchLog>();
            GameObject::Create("buttonPlay");
            auto* panel = GameObject::Create("popChooseBoba");
            GameObject::Create("closeButtons_0", panel->transform());
        });
        // Objects sit at screen pixel (x, y) = their position.
        ScreenLocator::Register("test", ScreenLocator::kSceneOrder,
                                [](const GameObject& go) -> std::optional<ScreenRect> {
                                    // Gives the failure test an active object that can be found by
                                    // name but has no place on the screen.
                                    if (go.name() == "Logger") return std::nullopt;
                                    glm::vec3 p = go.transform().position();
                                    // The box is centred on the position, so aiming at its middle
                                    // gives exactly that position back.
                                    return ScreenRect{{p.x - 10, p.y - 10}, {p.x + 10, p.y + 10}};
                                });
        h.Find("buttonPlay")->transform().SetPosition({100, 1820, 0});  // script (100, 100)
        // Script y counts down from the top and engine y up from the bottom, so 920 here is 1920 -
        // 920 = 1000 in a script.
        h.Find("closeButtons_0")->transform().SetPosition({500, 920, 0});
    }
    void TearDown() override {
        ScreenLocator::Unregister("test");
        TouchLog::out = nullptr;
        Network::SetOverride(std::nullopt);
    }

    // Adds the runner without stepping, so a test can note the frame count before the script
    // begins. The false means that the engine is not asked to quit at the end.
    ScriptRunner& Run(const std::string& text) {
        std::string error;
        auto script = Script::Parse(text, "t.txt", error);
        EXPECT_TRUE(script) << error;
        return h.engine().AddSystem<ScriptRunner>(std::move(*script), false);
    }
    // Frames until the runner is done (at most `limit`).
    int RunToEnd(ScriptRunner& r, int limit = 2000) {
        // Stops on failure as well as on success, and a result equal to the limit may mean that
        // the script is still running, so callers also check the state or the exit code.
        int frames = 0;
        while (!r.finished() && frames < limit) {
            h.Step();
            ++frames;
        }
        return frames;
    }

    // Declared before the harness and so destroyed after it, which keeps the log alive as long as
    // the engine whose component writes to it.
    std::vector<std::string> log;
    HeadlessHarness h;
};

TEST_F(ScriptRunnerTest, DownMoveUpTakeEffectOnTheNextFrames) {
    // The script starts at the end of frame 1, so the touch begins on frame 2. One frame later the
    // move shows on frame 3, "frames 2" lets the finger rest on frame 4, and the lift shows on
    // frame 5.
    auto& r = Run("down 0 10 20\nframes 1\nmove 0 30 40\nframes 2\nup 0");
    const uint64_t start = Time::frameCount();
    RunToEnd(r);
    // Steps past the end of the script leave room for the lift to be logged, and would also reveal
    // a stray touch after it.
    h.Step(2);
    auto f = [&](int n) { return std::to_string(start + n); };
    EXPECT_EQ(log, (std::vector<std::string>{f(2) + " f0 Began 10,1900", f(3) + " f0 Moved 30,1880",
                                             f(4) + " f0 Stationary 30,1880", f(5) + " f0 Ended 30,1880"}));
    EXPECT_EQ(r.exitCode(), 0);
}

TEST_F(ScriptRunnerTest, TapsInARowEachShowTheirEnd) {
    // All three use finger 0, so each must get a frame for its end before the next begins;
    // otherwise two touches would merge or the second would find the finger down.
    auto& r = Run("tap 1 1\ntap 2 2\npress popChooseBoba/closeButtons_0");
    RunToEnd(r);
    h.Step(2);
    std::vector<std::string> phases;
    // Cuts off the frame number, as only the order of the phases matters here.
    for (auto& l : log) phases.push_back(l.substr(l.find(' ') + 1));
    EXPECT_EQ(phases, (std::vector<std::string>{"f0 Began 1,1919", "f0 Ended 1,1919", "f0 Began 2,1918",
                                                "f0 Ended 2,1918", "f0 Began 500,920", "f0 Ended 500,920"}));
}

TEST_F(ScriptRunnerTest, HoldKeepsTheFingerDownForItsSeconds) {
    auto& r = Run("hold 1 buttonPlay 0.5");
    RunToEnd(r);
    h.Step(2);
    // Ends the test on a short log, since front() and back() must not be called on an empty
    // vector.
    ASSERT_GE(log.size(), 3u);
    EXPECT_NE(log.front().find("f1 Began 100,1820"), std::string::npos);
    EXPECT_NE(log.back().find("f1 Ended"), std::string::npos);
    // 0.5 s at 120 frames per second, plus the frame that shows the lift.
    EXPECT_EQ(log.size(), 61u);
}

TEST_F(ScriptRunnerTest, WaitAndFramesCountOnTheEngineClock) {
    auto& r = Run("wait 1\nframes 30");
    // The script starts at the end of the first frame; then 120 frames of 1/120 s, then 30.
    EXPECT_EQ(RunToEnd(r), 1 + 120 + 30);
    // A failed script would end the loop too, so the frame count alone does not prove success.
    EXPECT_EQ(r.state(), ScriptRunner::State::Finished);
}

TEST_F(ScriptRunnerTest, KeysPointerTiltNetworkAndPause) {
    // The frame between key down and key up lets Update see the press, which GetKeyDown reports
    // only for the frame in which it happens.
    auto& r =
        Run("key down space\nframes 1\nkey up Space\npointer down 7 8\ntilt 0.5 -0.5 -0.7\nnetwork "
            "off\nbackground\nframes 1");
    RunToEnd(r);
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](auto& l) { return l.find("Space down") != std::string::npos; }),
              log.end());
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](auto& l) { return l.find("pointer down") != std::string::npos; }),
              log.end());
    // Script y = 8 from the top becomes 1920 - 8 = 1912 from the bottom.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(7, 1912));
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.5f, -0.5f, -0.7f));
    EXPECT_FALSE(Network::IsReachable());
    EXPECT_TRUE(h.engine().paused());
}

TEST_F(ScriptRunnerTest, FailuresStopTheRunNamingFileAndLine) {
    // In the first case "quit" follows the bad line: a runner that carried on would end as
    // Finished and not as Failed. The screenshot case relies on this fixture adding no render
    // system.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"frames 1\npress nothingHere\nquit", "t.txt:2: press: no active object named 'nothingHere'"},
        {"up 0", "t.txt:1: up: finger 0 is not down"},
        {"down 0 1 1\ndown 0 2 2", "t.txt:2: down: finger 0 is already down"},
        {"press Logger", "t.txt:1: press: 'Logger' has no place on the screen"},
        {"screenshot a.png",
         "t.txt:1: screenshot: nothing draws the screen, so there is no frame to capture"},
    };
    for (auto& c : cases) {
        auto& r = Run(c.text);
        RunToEnd(r);
        EXPECT_EQ(r.state(), ScriptRunner::State::Failed) << c.text;
        EXPECT_EQ(r.exitCode(), 1);
        EXPECT_EQ(r.error(), c.error);
        // The "already down" case ends with finger 0 still pressed. Releasing it and stepping on
        // keeps that touch out of the next case, which shares the engine.
        h.input().ReleaseAll();
        h.Step(3);
    }
}

TEST_F(ScriptRunnerTest, QuitEndsAtOnceAndTheEngineIsAskedToQuitWhenWanted) {
    std::string error;
    // One step is enough, because the script starts at the end of the first frame and "quit" skips
    // the 100 frames after it.
    auto script = Script::Parse("quit\nframes 100", "t.txt", error);
    auto& r = h.engine().AddSystem<ScriptRunner>(std::move(*script), true);
    h.Step();
    EXPECT_EQ(r.state(), ScriptRunner::State::Finished);
    EXPECT_TRUE(h.engine().quitRequested());
}

TEST_F(ScriptRunnerTest, DumpWritesTheStateOfTheFinishedFrame) {
    testsupport::ScratchDir scratch;
    auto path = scratch / "state.json";
    auto& r = Run("frames 10\ndump " + path.string());
    RunToEnd(r);
    ASSERT_EQ(r.exitCode(), 0) << r.error();
    std::ifstream in(path);
    auto doc = nlohmann::json::parse(in);
    // The script starts at the end of frame 1 and waits 10 more, so the dump describes frame 11,
    // at 11/120 s.
    EXPECT_EQ(doc["frame"].get<int>(), 11);
    EXPECT_NEAR(doc["realtime"].get<double>(), 11.0 / 120.0, 1e-9);
}

}  // namespace
