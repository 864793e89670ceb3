#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/SpareNodes.h"
#include "engine/tween/SmallFunction.h"
#include "engine/tween/Tween.h"

namespace sip {

// Runs every tween of the engine once per frame, after the components' Update and the routines. Add
// it with engine.AddSystem<TweenManager>(); game code makes tweens through Tweens. A tween bound to
// a target object stops silently, without touching it, once the target is destroyed.
class TweenManager final : public EngineSystem {
  public:
    // Applies the tween's value: `base` is the number of passes carried over by incremental loops
    // (0 otherwise), `progress` the eased progress of the current pass.
    using Apply = SmallFunction<void(float base, float progress), 64>;

    TweenManager() = default;
    ~TweenManager() override;
    static TweenManager* Current();

    // A new playing tween of `duration` seconds in game time with the default easing, bound to
    // `target` (an empty id binds it to nothing).
    Tween Create(ObjectId target, float duration, Apply apply, Easing easing = kDefaultEasing);

    // Kills every tween bound to this object; returns how many.
    int KillTweensOf(ObjectId target, bool complete = false);
    // Kills every tween (without completing) and frees what they held.
    void KillAll();
    int activeCount() const;

    void Update() override;

  private:
    friend class Tween;
    struct Entry {
        uint64_t id = 0;
        ObjectId target;
        float duration = 0.0f;
        double elapsed = 0.0;
        int loop = 0;
        int loops = 1;
        LoopMode mode = LoopMode::Restart;
        Easing easing = kDefaultEasing;
        std::optional<AnimationCurve> curve;
        bool realTime = false;
        bool paused = false;
        bool autoKill = true;
        bool complete = false;
        bool killed = false;
        bool skipNextStep = false;
        Apply apply;
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
    };

    Entry* Find(uint64_t id) const;
    static Entry* FindCurrent(uint64_t id);
    void Kill(Entry& e, bool complete);
    void Step(Entry& e);
    float Progress(const Entry& e, int loop, float t) const;
    float Base(const Entry& e, int loop) const;
    bool TargetAlive(const Entry& e) const;
    void Sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<uint64_t, Entry*> byId_;
    // Entries and id nodes of finished tweens, reused by new ones: starting a tween allocates nothing.
    std::vector<std::unique_ptr<Entry>> spareEntries_;
    SpareNodes<decltype(byId_)> spareIds_;
    bool updating_ = false;
};

}  // namespace sip
