/*
 * Supplies random draws, number and text helpers, delayed-call coroutines and 2D rotation maths in
 * degrees. Two random sources are in play: NextDouble and GenerateAndSortRandomNumbers use the
 * generator that Seed resets, while RandomCustom and the shuffles in RandomUnduplicated draw from
 * sip::Random. The LookAt methods all end in LookAtToDirectionAngleDetal, which turns through
 * SlerpAngle, and both GetDirectionFromAngle variants end in TurnedDirection.
 */
#include "game/core/Helper.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <stdexcept>

#include "engine/core/PerRun.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/timer/Timers.h"

namespace game {

namespace {
struct HelperRandom {
    std::mt19937 generator{std::random_device{}()};
};
}  // namespace

std::mt19937& Helper::random() {
    return sip::PerRun<HelperRandom>().generator;
}

void Helper::Seed(uint64_t seed) {
    // The generator takes its seed modulo 2^32, so seeds 1 and 2^32 + 1 start the same sequence.
    random().seed(static_cast<std::mt19937::result_type>(seed));
}

double Helper::NextDouble() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random());
}

std::string Helper::RandomString(const std::string& firstString, const std::string& secondString) {
    return NextDouble() < 0.5 ? firstString : secondString;
}

std::vector<int> Helper::GenerateAndSortRandomNumbers(int count, int minRange, int maxRange) {
    if (count <= 0 || minRange >= maxRange) throw std::invalid_argument("Invalid input parameters");
    // Both ends can be drawn and repeats are kept: three draws from 1 to 6 may give 2, 2, 5.
    std::uniform_int_distribution<int> draw(minRange, maxRange);
    std::vector<int> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(draw(random()));
    std::sort(out.begin(), out.end());
    return out;
}

int Helper::RandomCustom(int first, int last, const std::vector<int>& diff) {
    auto allowed = [&](int v) { return v >= 0 && std::find(diff.begin(), diff.end(), v) == diff.end(); };
    // Drawing until a value qualifies would never end when none does.
    bool any = false;
    // The scan starts at 0 because negatives never qualify, and stops at the first hit. With first
    // -2, last 3 and diff {0, 1}, it finds 2, so the loop below redraws until 2 comes up.
    for (int v = std::max(first, 0); v < last && !any; ++v) any = allowed(v);
    if (!any) return -1;
    for (;;) {
        int v = sip::Random::Range(first, last);
        if (allowed(v)) return v;
    }
}

int Helper::RandomUnduplicated(int oldValue, const std::vector<int>& diff) {
    // The shuffle works in place, so a copy keeps the caller's order intact. A value listed twice
    // is twice as likely to come up first.
    std::vector<int> shuffled = diff;
    DisruptiveListComponentFree(shuffled);
    for (int v : shuffled)
        if (v != oldValue) return v;
    return oldValue;
}

int Helper::RandomUnduplicated(const std::vector<int>& diff, const std::vector<int>& oldValues) {
    std::vector<int> shuffled = diff;
    DisruptiveListComponentFree(shuffled);
    for (int v : shuffled)
        if (std::find(oldValues.begin(), oldValues.end(), v) == oldValues.end()) return v;
    return 0;
}

int Helper::MapIndexToRange(int index, int minValue, int maxValue) {
    const int n = maxValue - minValue + 1;
    // maxValue one below minValue makes n zero, and the remainder below would divide by zero.
    if (n == 0) return index;
    int r = (index - minValue) % n;
    // The remainder takes the sign of the dividend, so indexes below the range need lifting. For
    // the range 1 to 5, index 6 wraps to 1, and index 0 gives -1, then 4, and so 5.
    if (r < 0) r += std::abs(n);
    return minValue + r;
}

float Helper::DecimalRounding(float Num, int Round) {
    const double scale = std::pow(10.0, Round);
    // Cuts toward zero instead of rounding to nearest: 2.789 with Round 2 becomes 278.9, then 278,
    // then 2.78, and -2.789 gives -2.78.
    return static_cast<float>(std::trunc(static_cast<double>(Num) * scale) / scale);
}

std::string Helper::HighlightWord(const std::string& info, const std::string& wordToHighlight) {
    std::vector<std::string> words;
    size_t start = 0;
    for (;;) {
        // Splitting at each single blank turns a run of blanks into empty words, so the join at
        // the end restores the original spacing.
        size_t blank = info.find(' ', start);
        words.push_back(info.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    auto prefix = [](const std::string& w) {
        std::string p = w.substr(0, std::min<size_t>(3, w.size()));
        // tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes.
        for (char& c : p) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return p;
    };
    const std::string wanted = prefix(wordToHighlight);
    // Only the first match among the first ten words is marked, and three letters decide it,
    // ignoring case: "apply" highlights "Apples" in "Two Apples". A shorter word must match in
    // full.
    for (size_t i = 0; i < words.size() && i < 10; ++i) {
        if (prefix(words[i]) == wanted) {
            words[i] = "<color=yellow>" + words[i] + "</color>";
            break;
        }
    }
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) out += (i ? " " : "") + words[i];
    return out;
}

// ---- delayed calls ----

sip::Routine Helper::StartEventAction(Action action, float time) {
    // The parameters are taken by value so that the suspended coroutine owns them after the caller
    // has returned.
    co_await sip::Wait::GameSeconds(time);
    // The action must be set, since calling an empty std::function throws.
    action();
}

sip::Routine Helper::StartAction(Action action, float time) {
    co_await sip::Wait::GameSeconds(time);
    if (action) action();
}

sip::Routine Helper::StartEventAction(Action action, Condition condition) {
    co_await sip::Wait::Until(std::move(condition));
    action();
}

sip::Routine Helper::StartAction(Action action, Condition condition) {
    co_await sip::Wait::Until(std::move(condition));
    if (action) action();
}

sip::Routine Helper::StartThread(Action action, Condition conditionStop, Action actionStop, float time) {
    for (;;) {
        // The wait comes first, so nothing runs before one full interval, and the pass on which
        // conditionStop holds runs no action.
        co_await sip::Wait::RealSeconds(time);
        if (conditionStop()) {
            if (actionStop) actionStop();
            co_return;
        }
        action();
    }
}

sip::Routine Helper::StartThread(Action action, float timeToStop, Action actionStop) {
    float timer = 0.0f;
    for (;;) {
        co_await sip::Wait::GameSeconds(0.02);
        // Counts nominal steps, not measured time. With timeToStop 1.05 the action runs at 0.02
        // and 0.04 and the stop comes at 0.06; a timeToStop of 1 or less stops on the first pass
        // without any action.
        timer += 0.02f;
        if (timer >= timeToStop - 1.0f) {
            if (actionStop) actionStop();
            co_return;
        }
        action();
    }
}

sip::Connection Helper::StartActionNotUseCorutines(Action action, float time) {
    return sip::Timers::Once(time, std::move(action));
}

// ---- rotation and direction ----

float Helper::SlerpAngle(float from, float to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Brings the difference into -180 to 180 so the turn takes the shorter way: from 350 to 10
    // gives -340, then 20, and half way is 360. The result is not wrapped back below 360.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return from + delta * t;
}

void Helper::LookAtToDirection(glm::vec2 direction, sip::Transform& target, float speedLockAt) {
    LookAtToDirectionAngleDetal(direction, target, speedLockAt, 0.0f);
}

void Helper::LookAtToDirectionAngleDetal(glm::vec2 direction, sip::Transform& target, float speedLockAt,
                                         float AngleDetal) {
    // The added 90 makes the side that faces down at rotation 0 point along the direction: (0, -1)
    // gives 0 and (1, 0) gives 90.
    float angle = glm::degrees(std::atan2(direction.y, direction.x)) + 90.0f + AngleDetal;
    // The step is a share of the remaining angle, so the turn slows as it closes in: 0.02 s at
    // speed 5 covers a tenth of what is left.
    target.SetRotation(SlerpAngle(target.rotation(), angle, sip::Time::deltaTime() * speedLockAt));
}

void Helper::LookAtToPosition(glm::vec2 position, sip::Transform& target, float speedLockAt) {
    LookAtToPositionAngleDetal(position, target, speedLockAt, 0.0f);
}

void Helper::LookAtToPositionAngleDetal(glm::vec2 position, sip::Transform& target, float speedLockAt,
                                        float AngleDetal) {
    glm::vec3 p = target.position();
    LookAtToDirectionAngleDetal(position - glm::vec2(p.x, p.y), target, speedLockAt, AngleDetal);
}

sip::Routine Helper::LocalRotateQuaternion(float endValue, float speedRotate, sip::Transform& objLookAt,
                                           Action actionComplete) {
    sip::Transform* t = &objLookAt;  // the routine belongs to a component that outlives it
    for (;;) {
        // Waiting and turning both use unscaled time, so the rotation does not depend on the
        // game's time scale.
        co_await sip::Wait::RealSeconds(sip::Time::unscaledDeltaTime());
        // With t at 1, SlerpAngle returns the start plus the shortest turn, so this is the true
        // gap: from 350 to 5 it is 15, not 345.
        float delta = std::fabs(SlerpAngle(t->localRotation(), endValue, 1.0f) - t->localRotation());
        // The rotation ends where it stands, without snapping to endValue. speedRotate must be
        // positive for the gap to close.
        if (delta <= 8.0f) {
            if (actionComplete) actionComplete();
            co_return;
        }
        t->SetLocalRotation(
            SlerpAngle(t->localRotation(), endValue, sip::Time::unscaledDeltaTime() * speedRotate));
    }
}

bool Helper::GetRotateDirection(float from, float to) {
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        return a < 0.0f ? a + 360.0f : a;
    };
    const float a = wrap(from), b = wrap(to);
    // From 350 to 10 the increasing way is 20 against 340, so the result is true; from 10 to 350
    // it is false. A tie at 180 counts as true.
    const float increasing = a > b ? 360.0f - a + b : b - a;
    return increasing <= 360.0f - increasing;
}

glm::vec3 Helper::GetPointDistanceFromObject(float distance, glm::vec3 direction, glm::vec3 fromPoint) {
    const float length = glm::length(direction);
    glm::vec3 unit = length > 0.00001f ? direction / length : glm::vec3(0.0f);
    // The point lies at the direction's length plus distance - 1, which equals distance just for a
    // unit direction: (3, 0, 0) with distance 2 lands 4 away. A near-zero direction adds no unit
    // step, avoiding a division by zero.
    return fromPoint + direction + (distance - 1.0f) * unit;
}

namespace {

glm::vec2 UnitOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    // The length includes z, so the 2D result has unit length only when z is 0.
    return length < 0.00001f ? glm::vec2(0.0f) : glm::vec2(v.x, v.y) / length;
}

// Turned from `p` by `angle` degrees the way the toolbox does it: a step along p, then tan(angle)
// along p's perpendicular (y, -x).
glm::vec2 TurnedDirection(glm::vec3 p, float angle, glm::vec3 start) {
    if (angle > 360.0f) angle -= 360.0f;
    const glm::vec2 p2(p.x, p.y);
    // Right angles are answered directly because the tangent grows without bound at 90 and is zero
    // at 180, where it could not reverse the vector.
    if (angle == 0.0f || angle == 360.0f) return UnitOrZero(p);
    if (angle == 180.0f) return -UnitOrZero(p);
    if (angle == 90.0f) return UnitOrZero(glm::vec3(p2.y, -p2.x, 0.0f));
    glm::vec3 p1 = Helper::GetPointDistanceFromObject(1.0f, p, start);
    // For p (0, 1) and 45 degrees, p1 is one step up and q one step right of it, giving about
    // (0.71, 0.71), a clockwise turn. The sign of the angle is dropped, and start cancels out in
    // the subtraction below.
    glm::vec3 q = Helper::GetPointDistanceFromObject(std::tan(glm::radians(std::fabs(angle))),
                                                     glm::vec3(p.y, -p.x, 0.0f), p1);
    return UnitOrZero(q - start);
}

}  // namespace

glm::vec2 Helper::GetDirectionFromAngle(glm::vec3 vectorP, float angle, glm::vec3 positionStart) {
    return TurnedDirection(vectorP, angle, positionStart);
}

glm::vec2 Helper::GetDirectionFromAngle_2(glm::vec3 vectorP, float angle, glm::vec3 positionStart) {
    float a = angle > 360.0f ? angle - 360.0f : angle;
    // The tangent repeats every 180 degrees, so an angle such as 135 is built from the reversed
    // vector: (0, 1) becomes (0, -1) and the result is about (0.71, -0.71).
    if (a > 90.0f && a < 270.0f) vectorP = -vectorP;
    return TurnedDirection(vectorP, angle, positionStart);
}

}  // namespace game
