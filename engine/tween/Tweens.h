#pragma once
#include <functional>
#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"

namespace sip {

class Object;
class Transform;

// Makes tweens on the current engine's TweenManager. Every tween starts playing at once, in game
// time, with the default easing (punches and shakes: linear), and is bound to its target object: it
// stops without touching the object once that is destroyed. Durations are seconds. Without a
// TweenManager the calls return an empty Tween.
class Tweens {
  public:
    // World position to `to`.
    static Tween MoveTo(Transform& target, glm::vec3 to, float duration);
    // Local position to `to`.
    static Tween MoveLocalTo(Transform& target, glm::vec3 to, float duration);
    static Tween ScaleTo(Transform& target, glm::vec3 to, float duration);
    static Tween ScaleTo(Transform& target, float to, float duration);
    // Local rotation (degrees about the screen axis) by `degrees` from where it is; several full turns
    // are fine (360 spins once).
    static Tween RotateBy(Transform& target, float degrees, float duration);

    // Punches swing away by `punch` and back, `vibrato` times over the duration with a decaying swing,
    // and end exactly at the start value. `elasticity` 0..1: how far each swing goes past the start
    // towards the opposite side (0 never passes it). Position punches move the local position;
    // `snapping` rounds it to whole units.
    static Tween PunchPosition(Transform& target, glm::vec3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f, bool snapping = false);
    static Tween PunchScale(Transform& target, glm::vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    static Tween PunchRotation(Transform& target, float degrees, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    // Shakes the local position within `strength` (per axis, in the parent's units) in random
    // directions, `vibrato` times a second; `randomness` 0..180 degrees is how far each new direction
    // may stray from the opposite of the previous one. With `fadeOut` the shake weakens to nothing
    // over the duration. It ends exactly where it started. Directions come from sip::Random.
    static Tween ShakePosition(Transform& target, float duration, glm::vec3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

    // A float from the getter's value (read now) to `to`; the setter gets every new value. `owner`
    // (optional) binds the tween to an object's life.
    static Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration, const Object* owner = nullptr);

    // Kills every tween bound to `target` (an object, or the object of a Transform); returns how many.
    static int KillTweensOf(const Object& target, bool complete = false);
    static int KillTweensOf(const Transform& target, bool complete = false);
    // Kills every tween without completing it and frees what they held.
    static void KillAll();
    static int activeCount();
};

}  // namespace sip
