#pragma once
#include <vector>

namespace sip {

// One key of an AnimationCurve: the value at a time, and the slopes arriving at and leaving it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A curve given by content as keyframes, evaluated with cubic Hermite segments. Used to ease a tween:
// the tween's normalised time 0..1 is the curve's time, the value its progress. Before the first key
// and after the last the curve holds the end value; no keys evaluate to t (a straight line).
class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Straight from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0 = 0.0f, float v0 = 0.0f, float t1 = 1.0f, float v1 = 1.0f);
    // Flat at both ends, smooth in between.
    static AnimationCurve EaseInOut(float t0 = 0.0f, float v0 = 0.0f, float t1 = 1.0f, float v1 = 1.0f);

    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    float Evaluate(float time) const;

  private:
    std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace sip
