/*
 * Builds the closures that write tweened values and hands them to the TweenManager. Each call
 * reads the start value at once and captures it with the goal, so a step computes an absolute
 * value instead of adding to the last one. The closures use their object handle unchecked because
 * the manager tests the bound target before applying a value. Punches and shakes ignore the
 * incremental base and return to their start on each pass.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/PerRun.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"

namespace sip {
namespace {

// Used by the calls that make tweens. Killing and counting ask TweenManager::Current() directly
// and so give no warning.
TweenManager* Manager() {
    TweenManager* m = TweenManager::Current();
    if (!m) {
        struct Warned {
            bool once = false;
        };
        bool& warned = PerRun<Warned>().once;
        if (!warned) Log::Warning("no TweenManager in this engine: tweens do nothing");
        warned = true;
    }
    return m;
}

// Binds to the game object's id, not the Transform's, which is the id KillTweensOf looks for when
// given a Transform.
Tween Make(Transform& target, float duration, TweenManager::Apply apply, Easing easing = kDefaultEasing) {
    TweenManager* m = Manager();
    return m ? m->Create(target.gameObject()->id(), duration, std::move(apply), easing) : Tween();
}

// The swing of a punch at progress p: `vibrato` swings, each half-wave weaker than the one before,
// reaching exactly 0 at the end. Half-waves that pass the start are scaled by the elasticity.
float PunchWave(float p, int vibrato, float elasticity) {
    p = std::clamp(p, 0.0f, 1.0f);
    // The count is odd, so the last half-wave swings towards the punch. With vibrato 2 there are
    // 3: at p = 0.5, x is 1.5, the lobe is 1, the amplitude 2/3 and the sine -1, giving -2/3 times
    // the elasticity.
    int halfWaves = std::max(1, 2 * vibrato - 1);
    float x = p * static_cast<float>(halfWaves);
    // At p = 1, x equals the number of half-waves, one past the last lobe.
    int lobe = std::min(static_cast<int>(x), halfWaves - 1);
    float amplitude = static_cast<float>(halfWaves - lobe) / static_cast<float>(halfWaves);
    float wave = std::sin(std::numbers::pi_v<float> * x);
    if (lobe % 2 == 1) wave *= std::clamp(elasticity, 0.0f, 1.0f);
    // The sine of a multiple of pi is not exactly 0 in floats, so the end value is forced.
    return p >= 1.0f ? 0.0f : wave * amplitude;
}

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
glm::vec3 Snap(glm::vec3 v) {
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

// The sign is kept: 400 becomes 40 and -450 becomes -90.
float WrapDegrees(double degrees) {
    return static_cast<float>(std::fmod(degrees, 360.0));
}

}  // namespace

// On the third incremental pass `base` is 2, so a move from 0 to 10 is at 25 when p is 0.5.
// Progress is not clamped here, so an easing that passes 1 overshoots the goal.
Tween Tweens::MoveTo(Transform& target, glm::vec3 to, float duration) {
    glm::vec3 from = target.position();
    Handle<GameObject> go(target.gameObject());
    return Make(target, duration, [go, from, to](float base, float p) {
        go->transform().SetPosition(from + (to - from) * (base + p));
    });
}

// The path is fixed relative to the parent, so a moving parent carries it along; MoveTo aims at
// world points.
Tween Tweens::MoveLocalTo(Transform& target, glm::vec3 to, float duration) {
    glm::vec3 from = target.localPosition();
    Handle<GameObject> go(target.gameObject());
    return Make(target, duration, [go, from, to](float base, float p) {
        go->transform().SetLocalPosition(from + (to - from) * (base + p));
    });
}

Tween Tweens::ScaleTo(Transform& target, glm::vec3 to, float duration) {
    glm::vec3 from = target.localScale();
    Handle<GameObject> go(target.gameObject());
    return Make(target, duration, [go, from, to](float base, float p) {
        go->transform().SetLocalScale(from + (to - from) * (base + p));
    });
}

Tween Tweens::ScaleTo(Transform& target, float to, float duration) {
    return ScaleTo(target, glm::vec3(to), duration);
}

// The angle is not reduced to the shortest way round: 450 degrees makes one and a quarter turns.
Tween Tweens::RotateBy(Transform& target, float degrees, float duration) {
    float from = target.localRotation();
    Handle<GameObject> go(target.gameObject());
    return Make(target, duration, [go, from, degrees](float base, float p) {
        // Whole passes are folded into one turn so that an endless spin keeps its precision.
        float start = WrapDegrees(static_cast<double>(from) + static_cast<double>(degrees) * base);
        // Only the start is folded. Folding the sum would change nothing visible, while `degrees *
        // p` must stay whole for turns above 360.
        go->transform().SetLocalRotation(start + degrees * p);
    });
}

// The start is read at the call, so a punch begun while another is still swinging returns to the
// displaced position it found.
Tween Tweens::PunchPosition(Transform& target, glm::vec3 punch, float duration, int vibrato, float elasticity,
                            bool snapping) {
    glm::vec3 from = target.localPosition();
    Handle<GameObject> go(target.gameObject());
    return Make(
        target, duration,
        [go, from, punch, vibrato, elasticity, snapping](float, float p) {
            glm::vec3 v = from + punch * PunchWave(p, vibrato, elasticity);
            go->transform().SetLocalPosition(snapping ? Snap(v) : v);
        },
        Easing::Linear);
}

Tween Tweens::PunchScale(Transform& target, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    glm::vec3 from = target.localScale();
    Handle<GameObject> go(target.gameObject());
    // Linear by default because PunchWave shapes the motion itself; another easing would bunch the
    // swings together.
    return Make(
        target, duration,
        [go, from, punch, vibrato, elasticity](float, float p) {
            go->transform().SetLocalScale(from + punch * PunchWave(p, vibrato, elasticity));
        },
        Easing::Linear);
}

Tween Tweens::PunchRotation(Transform& target, float degrees, float duration, int vibrato, float elasticity) {
    float from = target.localRotation();
    Handle<GameObject> go(target.gameObject());
    return Make(
        target, duration,
        [go, from, degrees, vibrato, elasticity](float, float p) {
            go->transform().SetLocalRotation(from + degrees * PunchWave(p, vibrato, elasticity));
        },
        Easing::Linear);
}

Tween Tweens::ShakePosition(Transform& target, float duration, glm::vec3 strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
    // The whole path is drawn up front: offsets from the start, first and last exactly zero.
    double shakes = std::max(0.0, static_cast<double>(vibrato) * static_cast<double>(duration));
    int segments = static_cast<int>(std::clamp(std::round(shakes), 1.0, 100000.0));
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    // Shared ownership keeps the capture small, however long the path is.
    auto path = std::make_shared<std::vector<glm::vec3>>();
    path->reserve(segments + 1);
    path->push_back(glm::vec3(0.0f));
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 1; i < segments; ++i) {
        // With 5 segments the inner points fade through 0.8, 0.6, 0.4 and 0.2.
        float amplitude = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(segments) : 1.0f;
        float radians = angle * std::numbers::pi_v<float> / 180.0f;
        path->push_back(glm::vec3(std::cos(radians) * strength.x, std::sin(radians) * strength.y, 0.0f) *
                        amplitude);
        // A randomness of 0 shakes back and forth along one line; 180 allows any new direction.
        angle += 180.0f + Random::Range(-randomness, randomness);
    }
    path->push_back(glm::vec3(0.0f));

    glm::vec3 from = target.localPosition();
    Handle<GameObject> go(target.gameObject());
    return Make(
        target, duration,
        [go, from, path, snapping](float, float p) {
            size_t n = path->size() - 1;
            float x = std::clamp(p, 0.0f, 1.0f) * static_cast<float>(n);
            // Stopping at n - 1 keeps `i + 1` inside the path. At p = 1 that gives f = 1 and so
            // the final zero offset; with 5 segments, p = 0.5 lands halfway between points 2 and
            // 3.
            size_t i = std::min(static_cast<size_t>(x), n - 1);
            float f = x - static_cast<float>(i);
            glm::vec3 offset = (*path)[i] + ((*path)[i + 1] - (*path)[i]) * f;
            glm::vec3 v = from + offset;
            go->transform().SetLocalPosition(snapping ? Snap(v) : v);
        },
        Easing::Linear);
}

Tween Tweens::Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration, const Object* owner) {
    // Looked up before the getter is called, so without a manager neither function runs.
    TweenManager* m = Manager();
    if (!m) return Tween();
    float from = getter ? getter() : 0.0f;
    // Without an owner the tween is bound to nothing and runs until it finishes or is killed. A
    // missing getter starts it from 0.
    return m->Create(owner ? owner->id() : ObjectId{}, duration,
                     [setter = std::move(setter), from, to](float base, float p) {
                         if (setter) setter(from + (to - from) * (base + p));
                     });
}

int Tweens::KillTweensOf(const Object& target, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillTweensOf(target.id(), complete) : 0;
}

int Tweens::KillTweensOf(const Transform& target, bool complete) {
    return KillTweensOf(*target.gameObject(), complete);
}

void Tweens::KillAll() {
    if (TweenManager* m = TweenManager::Current()) m->KillAll();
}

int Tweens::activeCount() {
    TweenManager* m = TweenManager::Current();
    return m ? m->activeCount() : 0;
}

}  // namespace sip
