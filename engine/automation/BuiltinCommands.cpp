/*
 * Builds the table of script commands that the engine carries out itself. Each entry pairs a
 * check, which sees the words alone and answers with an error text or an empty string, with a run
 * function that gets the ScriptContext and acts on the engine. Commands that take time do not
 * block: AfterFrames and UntilTime hand back R::Continue until their condition is met, and Hold
 * chains them into press, wait and lift. The fingers a script holds down are kept in
 * ctx.fingers(), which down, move, up, tap, press and hold all consult.
 */
#include "engine/automation/BuiltinCommands.h"

#include <SDL2/SDL_keyboard.h>

#include "engine/automation/DropsDump.h"
#include "engine/automation/ScreenCapture.h"
#include "engine/automation/ScriptContext.h"
#include "engine/automation/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Network.h"

namespace sip {
namespace {

using namespace script_args;
using R = CommandResult;

// An empty result means the count is right, as in the other checks here. Two words given to a
// command that wants one read "expects 1 argument, got 2".
std::string Count(const ScriptArgs& a, size_t n) {
    if (a.size() == n) return {};
    return "expects " + std::to_string(n) + (n == 1 ? " argument" : " arguments") + ", got " +
           std::to_string(a.size());
}

std::string CheckFinger(const std::string& w) {
    int f;
    return ToNonNegativeInt(w, f) ? "" : "finger must be 0, 1, 2..., not '" + w + "'";
}

std::string CheckPoint(const std::string& x, const std::string& y) {
    float v;
    if (!ToFloat(x, v)) return "X must be a number, not '" + x + "'";
    if (!ToFloat(y, v)) return "Y must be a number, not '" + y + "'";
    return {};
}

// A script runs for a day of game time at most: a longer wait or frame count is a slip that would
// never end (a float's 3e38 seconds, 2147483647 frames).
constexpr float kMaxWaitSeconds = 86400.0f;
// 86400 seconds times 120 is 10368000, which fits an int. The error texts of CheckSeconds and
// frames spell both limits out, so a change here has to be made there too.
constexpr int kMaxFrames = 10368000;  // a day at 120 frames a second

std::string CheckSeconds(const std::string& w) {
    float v;
    if (!ToNonNegativeFloat(w, v)) return "seconds must be a number of 0 or more, not '" + w + "'";
    // The limit itself is accepted: 86400 passes. The range is tested after the parse because v
    // has no value until ToNonNegativeFloat succeeds.
    if (v > kMaxWaitSeconds) return "seconds must be at most 86400 (a day), not '" + w + "'";
    return {};
}

// Int and Float report nothing when a word is no number; the check functions are where a bad word
// gets its message. Each run function reads words its own check has a rule for.
int Int(const std::string& w) {
    int v = 0;
    ToInt(w, v);
    return v;
}
float Float(const std::string& w) {
    float v = 0.0f;
    ToFloat(w, v);
    return v;
}

InputSystem* InputOf(ScriptContext& ctx, std::string& error) {
    InputSystem* in = ctx.input();
    if (!in) error = "the engine has no input system";
    return in;
}

// A point given as X Y or as NAME.
std::optional<glm::vec2> PointArg(ScriptContext& ctx, const ScriptArgs& a, size_t at, std::string& error) {
    // The number of words after `at` picks the form. With at = 1, "down 0 100 200" has three
    // words, so two coordinates are read; "down 0 Play" has two, so Play is looked up as a name.
    if (a.size() > at + 1) return ScriptContext::FromScript(Float(a[at]), Float(a[at + 1]));
    return ctx.Locate(a[at], error);
}

// The finger is entered in ctx.fingers() before the input system hears of it, and both failures
// return before either is touched, so the set and the input system stay in step. A second down of
// the same finger fails instead of restarting the touch.
R FingerDown(ScriptContext& ctx, int finger, glm::vec2 p) {
    std::string error;
    InputSystem* in = InputOf(ctx, error);
    if (!in) return R::Fail(error);
    if (ctx.fingers().count(finger)) return R::Fail("finger " + std::to_string(finger) + " is already down");
    ctx.fingers().insert(finger);
    in->FingerDown(finger, p);
    return R::Done();
}

R FingerUp(ScriptContext& ctx, int finger) {
    std::string error;
    InputSystem* in = InputOf(ctx, error);
    if (!in) return R::Fail(error);
    // erase returns how many entries it removed, so this one call both tests that the finger was
    // down and takes it out of the set.
    if (!ctx.fingers().erase(finger)) return R::Fail("finger " + std::to_string(finger) + " is not down");
    in->FingerUp(finger);
    return R::Done();
}

// Waits until `frames` more frames have ended.
R AfterFrames(uint64_t frames, std::function<R(ScriptContext&)> then) {
    // Counts down by returning a new continuation: 3 becomes 2, then 1, and the call that finds 1
    // runs `then`. A count of 0 would wait just as long as 1, so a caller that wants no wait must
    // not come here. The lambda is mutable because it moves `then` onward, which leaves each
    // continuation good for a single call.
    return R::Continue([frames, then = std::move(then)](ScriptContext& ctx) mutable -> R {
        if (frames > 1) return AfterFrames(frames - 1, std::move(then));
        return then ? then(ctx) : R::Done();
    });
}

// Waits until the clock reaches `until`, checking at the end of each frame.
R UntilTime(ScriptContext& ctx, double until, std::function<R(ScriptContext&)> then) {
    // The small tolerance lets a clock that is a rounding error short of the target count as
    // there, instead of costing one more frame. The test comes before any waiting, so a target
    // already reached finishes in the same call.
    if (ctx.now() + 1e-9 >= until) return then ? then(ctx) : R::Done();
    return R::Continue([until, then = std::move(then)](ScriptContext& c) mutable {
        return UntilTime(c, until, std::move(then));
    });
}

// Finger down at p, held `seconds`, lifted; done once the lift has been seen for a frame.
R Hold(ScriptContext& ctx, int finger, glm::vec2 p, double seconds) {
    R down = FingerDown(ctx, finger, p);
    if (down.kind == R::Kind::Fail) return down;
    // Captures the finger alone and takes the context as a parameter, since it runs in a later
    // frame than the one that pressed. Its own AfterFrames has no follow-up, so the command ends
    // there.
    auto lift = [finger](ScriptContext& c) -> R {
        R up = FingerUp(c, finger);
        if (up.kind == R::Kind::Fail) return up;
        return AfterFrames(1, nullptr);
    };
    // At least one frame sees the finger down.
    return AfterFrames(1, [seconds, lift, start = ctx.now()](ScriptContext& c) {
        // The time counts from the press, not from the end of the first frame: pressed at 2.0 for
        // 0.5 seconds, the finger lifts at the first frame end where the clock shows 2.5 or more.
        // With 0 seconds it lifts after the one frame and the command takes two frames in all.
        return UntilTime(c, start + seconds, lift);
    });
}

CommandSpec Spec(std::string name, std::string usage, std::function<std::string(const ScriptArgs&)> check,
                 std::function<R(ScriptContext&, const ScriptArgs&)> run) {
    return CommandSpec{std::move(name), std::move(usage), std::move(check), std::move(run)};
}

}  // namespace

// SDL matches names without regard to case, so differently typed spellings come out as one name.
// The result is copied into a string because SDL may reuse its buffer at the next call.
std::string CanonicalKeyName(const std::string& name) {
    SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN) return {};
    const char* canonical = SDL_GetKeyName(key);
    return canonical ? canonical : "";
}

std::vector<CommandSpec> BuiltinCommands() {
    std::vector<CommandSpec> c;

    c.push_back(Spec(
        "wait", "wait S",
        [](const ScriptArgs& a) { return a.size() != 1 ? Count(a, 1) : CheckSeconds(a[0]); },
        [](ScriptContext& ctx, const ScriptArgs& a) {
            // The target is fixed when the command starts. "wait 0" is therefore done at once,
            // without letting a frame pass.
            return UntilTime(ctx, ctx.now() + Float(a[0]), nullptr);
        }));

    c.push_back(Spec(
        "frames", "frames N",
        [](const ScriptArgs& a) -> std::string {
            int n;
            if (a.size() != 1) return Count(a, 1);
            if (!ToNonNegativeInt(a[0], n)) return "N must be a whole number of 0 or more, not '" + a[0] + "'";
            if (n > kMaxFrames) return "N must be at most 10368000 (a day of frames), not '" + a[0] + "'";
            return {};
        },
        [](ScriptContext&, const ScriptArgs& a) {
            int n = Int(a[0]);
            // Zero is answered here because AfterFrames would still wait one frame for it.
            return n == 0 ? R::Done() : AfterFrames(uint64_t(n), nullptr);
        }));

    // Shared by down and move. A name is accepted unseen, since a check has no context to look it
    // up in; an unknown one fails when the command runs.
    auto checkFingerPoint = [](const ScriptArgs& a) -> std::string {
        if (a.size() != 2 && a.size() != 3) return "expects F X Y or F NAME";
        if (auto e = CheckFinger(a[0]); !e.empty()) return e;
        return a.size() == 3 ? CheckPoint(a[1], a[2]) : "";
    };
    c.push_back(Spec("down", "down F X Y | down F NAME", checkFingerPoint,
                     [](ScriptContext& ctx, const ScriptArgs& a) {
                         std::string error;
                         auto p = PointArg(ctx, a, 1, error);
                         return p ? FingerDown(ctx, Int(a[0]), *p) : R::Fail(error);
                     }));
    c.push_back(Spec("move", "move F X Y | move F NAME", checkFingerPoint,
                     [](ScriptContext& ctx, const ScriptArgs& a) {
                         std::string error;
                         InputSystem* in = InputOf(ctx, error);
                         if (!in) return R::Fail(error);
                         int f = Int(a[0]);
                         // Tested before the point is worked out, so a move of a lifted finger
                         // reports the finger even when the name is wrong too.
                         if (!ctx.fingers().count(f)) return R::Fail("finger " + a[0] + " is not down");
                         auto p = PointArg(ctx, a, 1, error);
                         if (!p) return R::Fail(error);
                         in->FingerMove(f, *p);
                         return R::Done();
                     }));
    c.push_back(Spec(
        "up", "up F", [](const ScriptArgs& a) { return a.size() != 1 ? Count(a, 1) : CheckFinger(a[0]); },
        [](ScriptContext& ctx, const ScriptArgs& a) { return FingerUp(ctx, Int(a[0])); }));

    c.push_back(Spec(
        "tap", "tap X Y",
        [](const ScriptArgs& a) { return a.size() != 2 ? Count(a, 2) : CheckPoint(a[0], a[1]); },
        [](ScriptContext& ctx, const ScriptArgs& a) {
            // Tap and press use finger 0, so they fail while the script already holds that finger
            // down.
            return Hold(ctx, 0, ScriptContext::FromScript(Float(a[0]), Float(a[1])), 0.0);
        }));
    c.push_back(Spec(
        "press", "press NAME", [](const ScriptArgs& a) { return Count(a, 1); },
        [](ScriptContext& ctx, const ScriptArgs& a) {
            std::string error;
            auto p = ctx.Locate(a[0], error);
            // The name is located once, at the start. The finger stays at that point even if the
            // object moves during the press.
            return p ? Hold(ctx, 0, *p, 0.0) : R::Fail(error);
        }));
    c.push_back(Spec(
        "hold", "hold NAME S | hold F NAME S",
        [](const ScriptArgs& a) -> std::string {
            // The word count decides the form, not what the words look like: "hold Play 2" uses
            // finger 0, "hold 1 Play 2" uses finger 1, and "hold 1 2" holds an object named 1 for
            // two seconds. The seconds are the last word in both forms, which is why the run
            // function reads a.back().
            if (a.size() == 2) return CheckSeconds(a[1]);
            if (a.size() == 3) {
                if (auto e = CheckFinger(a[0]); !e.empty()) return e;
                return CheckSeconds(a[2]);
            }
            return "expects NAME S or F NAME S";
        },
        [](ScriptContext& ctx, const ScriptArgs& a) {
            const bool withFinger = a.size() == 3;
            int finger = withFinger ? Int(a[0]) : 0;
            const std::string& name = a[withFinger ? 1 : 0];
            std::string error;
            auto p = ctx.Locate(name, error);
            return p ? Hold(ctx, finger, *p, Float(a.back())) : R::Fail(error);
        }));

    c.push_back(Spec(
        "pointer", "pointer down X Y | pointer up",
        [](const ScriptArgs& a) -> std::string {
            if (a.size() == 3 && a[0] == "down") return CheckPoint(a[1], a[2]);
            if (a.size() == 1 && a[0] == "up") return {};
            return "expects 'down X Y' or 'up'";
        },
        [](ScriptContext& ctx, const ScriptArgs& a) {
            std::string error;
            InputSystem* in = InputOf(ctx, error);
            if (!in) return R::Fail(error);
            if (a[0] == "down") {
                // The pointer is moved first so that the button goes down at the new place rather
                // than the old one.
                in->PointerMove(ScriptContext::FromScript(Float(a[1]), Float(a[2])));
                in->PointerButton(0, true);
            } else {
                in->PointerButton(0, false);
            }
            return R::Done();
        }));

    c.push_back(Spec(
        "key", "key down NAME | key up NAME",
        [](const ScriptArgs& a) -> std::string {
            if (a.size() != 2 || (a[0] != "down" && a[0] != "up")) return "expects 'down NAME' or 'up NAME'";
            return CanonicalKeyName(a[1]).empty() ? "unknown key '" + a[1] + "'" : "";
        },
        [](ScriptContext& ctx, const ScriptArgs& a) {
            std::string error;
            InputSystem* in = InputOf(ctx, error);
            if (!in) return R::Fail(error);
            // The check drops the name it found, so it is looked up again; the input system gets
            // SDL's spelling, "Space" for "space".
            std::string key = CanonicalKeyName(a[1]);
            if (a[0] == "down")
                in->KeyDown(key);
            else
                in->KeyUp(key);
            return R::Done();
        }));

    c.push_back(Spec(
        "tilt", "tilt AX AY AZ",
        [](const ScriptArgs& a) -> std::string {
            if (a.size() != 3) return Count(a, 3);
            float v;
            for (auto& w : a)
                if (!ToFloat(w, v)) return "acceleration must be numbers, not '" + w + "'";
            return {};
        },
        [](ScriptContext& ctx, const ScriptArgs& a) {
            std::string error;
            InputSystem* in = InputOf(ctx, error);
            if (!in) return R::Fail(error);
            in->SetAcceleration({Float(a[0]), Float(a[1]), Float(a[2])});
            return R::Done();
        }));

    // One pass makes background, the other foreground. `paused` is captured by value because the
    // command outlives the loop variable.
    for (bool paused : {true, false}) {
        c.push_back(Spec(
            paused ? "background" : "foreground", paused ? "background" : "foreground",
            [](const ScriptArgs& a) { return Count(a, 0); },
            [paused](ScriptContext& ctx, const ScriptArgs&) {
                ctx.engine().SetPaused(paused);
                return R::Done();
            }));
    }

    c.push_back(Spec(
        "network", "network on | network off",
        [](const ScriptArgs& a) -> std::string {
            return a.size() == 1 && (a[0] == "on" || a[0] == "off") ? "" : "expects 'on' or 'off'";
        },
        [](ScriptContext&, const ScriptArgs& a) {
            Network::SetOverride(a[0] == "on");
            return R::Done();
        }));

    c.push_back(Spec(
        "screenshot", "screenshot FILE", [](const ScriptArgs& a) { return Count(a, 1); },
        [](ScriptContext& ctx, const ScriptArgs& a) {
            std::string error;
            auto path = ctx.OutputPath(a[0], error);
            // When OutputPath gives no path, && skips the write, so `error` holds the message of
            // the step that failed. dump and drops work the same way.
            return path && ScreenCapture::Write(*path, error) ? R::Done() : R::Fail(error);
        }));
    c.push_back(Spec(
        "dump", "dump FILE", [](const ScriptArgs& a) { return Count(a, 1); },
        [](ScriptContext& ctx, const ScriptArgs& a) {
            std::string error;
            auto path = ctx.OutputPath(a[0], error);
            return path && StateDump::Write(*path, error) ? R::Done() : R::Fail(error);
        }));
    c.push_back(Spec(
        "drops", "drops FILE", [](const ScriptArgs& a) { return Count(a, 1); },
        [](ScriptContext& ctx, const ScriptArgs& a) {
            std::string error;
            auto path = ctx.OutputPath(a[0], error);
            return path && DropsDump::Write(*path, error) ? R::Done() : R::Fail(error);
        }));
    c.push_back(Spec(
        "quit", "quit", [](const ScriptArgs& a) { return Count(a, 0); },
        [](ScriptContext& ctx, const ScriptArgs&) {
            ctx.Quit();
            return R::Done();
        }));
    return c;
}

}  // namespace sip
