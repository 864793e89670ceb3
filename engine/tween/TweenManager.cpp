/*
 * Steps the live tweens once per Update and turns handle calls into id lookups on the current
 * engine's manager. `entries_` owns the entries and `byId_` points into them; killing only sets a
 * flag, and Sweep later unlinks flagged entries and keeps them as spares for Create. While
 * `updating_` is set the sweep waits, so that an Entry stays in place while the callbacks of a
 * pass run.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace sip {
namespace {
// Ids are unique for the whole process, so a handle kept from an earlier engine never finds a
// tween of a later one.
uint64_t g_nextTweenId = 1;
}  // namespace

TweenManager::~TweenManager() = default;

TweenManager* TweenManager::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<TweenManager>() : nullptr;
}

Tween TweenManager::Create(ObjectId target, float duration, Apply apply, Easing easing) {
    std::unique_ptr<Entry> e;
    if (spareEntries_.empty()) {
        e = std::make_unique<Entry>();
    } else {
        // Sweep reset this entry before storing it, so only the fields that differ from the
        // defaults are set below.
        e = std::move(spareEntries_.back());
        spareEntries_.pop_back();
    }
    e->id = g_nextTweenId++;
    e->target = target;
    e->duration = std::max(0.0f, duration);
    e->easing = easing;
    e->apply = std::move(apply);
    // A tween made during a frame starts counting from the next one; otherwise it would be credited
    // with time that passed before it existed.
    Engine* engine = Engine::Current();
    e->skipNextStep = engine && engine->inFrame();
    Tween handle(e->id);
    spareIds_.Insert(byId_, e->id, e.get());
    // The vector may move its pointers when it grows, but not the entries, so the address in
    // `byId_` stays valid.
    entries_.push_back(std::move(e));
    return handle;
}

TweenManager::Entry* TweenManager::Find(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() || it->second->killed ? nullptr : it->second;
}

// Id 0 belongs to the empty handle; real ids start at 1.
TweenManager::Entry* TweenManager::FindCurrent(uint64_t id) {
    TweenManager* m = Current();
    return m && id ? m->Find(id) : nullptr;
}

// An unbound tween counts as having a live target.
bool TweenManager::TargetAlive(const Entry& e) const {
    return !e.target || Object::Resolve(e.target);
}

float TweenManager::Progress(const Entry& e, int loop, float t) const {
    // Time is mirrored before easing: a quarter into pass 1 of a yoyo evaluates the curve at 0.75.
    if (e.mode == LoopMode::Yoyo && (loop % 2) == 1) t = 1.0f - t;
    return e.curve ? e.curve->Evaluate(t) : Ease(e.easing, t);
}

float TweenManager::Base(const Entry& e, int loop) const {
    return e.mode == LoopMode::Incremental ? static_cast<float>(loop) : 0.0f;
}

void TweenManager::Kill(Entry& e, bool complete) {
    if (e.killed) return;
    std::function<void()> action;
    if (complete && !e.complete && TargetAlive(e)) {
        // With 3 loops the last pass is number 2; an endless tween ends its current pass. A yoyo
        // whose last pass is odd therefore ends at its start value.
        int last = e.loops > 0 ? e.loops - 1 : e.loop;
        e.complete = true;
        if (e.apply) e.apply(Base(e, last), Progress(e, last, 1.0f));
        action = std::move(e.onComplete);
    }
    // Set before the action runs, so the handle already reads as inactive inside it and a second
    // Kill returns at once.
    e.killed = true;
    if (action) {
        // The action may kill or make tweens; nothing is freed until it returns.
        bool wasUpdating = updating_;
        updating_ = true;
        action();
        // Restored rather than cleared: when the kill came from a callback of Update, that pass
        // still needs the sweep held back.
        updating_ = wasUpdating;
    }
    if (!updating_) Sweep();
}

void TweenManager::Step(Entry& e) {
    // Tested before pause and completion, so a paused or finished tween is also dropped once its
    // target is gone.
    if (!TargetAlive(e)) {
        e.killed = true;
        return;
    }
    if (e.paused || e.complete) return;
    // The pause check comes first, so a new tween paused at birth still skips one step after Play.
    if (e.skipNextStep) {
        e.skipNextStep = false;
        return;
    }
    double dt = e.realTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    e.elapsed += dt;
    // Frame times are floats: a pass whose end is within a microsecond counts as finished.
    constexpr double kSlack = 1e-6;
    bool finished = false;
    if (e.duration <= 0.0f) {
        // An instant tween finishes at once; one that loops forever shows one pass per frame.
        if (e.loops > 0) {
            e.loop = e.loops - 1;
            finished = true;
        }
        e.elapsed = e.duration;
    } else {
        // A long frame may finish several passes: 0.7 s on a 0.25 s endless tween leaves loop 2
        // with 0.2 s played. With two loops it stops in loop 1 at the full 0.25 s.
        while (e.elapsed + kSlack >= e.duration) {
            if (e.loops > 0 && e.loop + 1 >= e.loops) {
                e.elapsed = e.duration;
                finished = true;
                break;
            }
            // The slack can accept a pass slightly early, which would leave a negative remainder
            // without the clamp.
            e.elapsed = std::max(0.0, e.elapsed - e.duration);
            ++e.loop;
        }
    }
    float t = e.duration > 0.0f ? static_cast<float>(std::min(1.0, e.elapsed / e.duration)) : 1.0f;
    if (e.apply) e.apply(Base(e, e.loop), Progress(e, e.loop, t));
    // The value's setter may have killed this tween; its callbacks must then stay silent.
    if (e.killed) return;
    if (e.onUpdate) e.onUpdate();
    if (finished && !e.killed) {
        e.complete = true;
        if (e.autoKill) e.killed = true;
        if (e.onComplete) {
            // Moved out first, so it runs once and stays alive even if it sets a new completion
            // action on this tween.
            auto action = std::move(e.onComplete);
            action();
        }
    }
}

void TweenManager::Update() {
    updating_ = true;
    // Tweens made by callbacks wait for the next frame; the index bound keeps them out of this pass.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        // A callback that makes a tween can reallocate `entries_`, so the entry is held by its own
        // address, not by a reference into the vector.
        Entry* e = entries_[i].get();
        if (!e->killed) Step(*e);
    }
    updating_ = false;
    Sweep();
}

// Called only while `updating_` is false.
void TweenManager::Sweep() {
    for (auto& e : entries_) {
        if (!e->killed) continue;
        // Must come before the reset below, which sets the id back to 0.
        spareIds_.Take(byId_, e->id);
        *e = Entry{};  // what the tween held goes now; the entry waits for the next tween
        // Leaves a null slot behind, which the erase after the loop removes.
        spareEntries_.push_back(std::move(e));
    }
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e; });
}

int TweenManager::KillTweensOf(ObjectId target, bool complete) {
    // An empty id would otherwise match the tweens bound to nothing.
    if (!target) return 0;
    // Ids are collected first because completion actions can add entries during the kills. Each id
    // is looked up again, since an earlier action may have killed that tween; it still counts in
    // the result.
    std::vector<uint64_t> ids;
    for (auto& e : entries_)
        if (!e->killed && e->target == target) ids.push_back(e->id);
    bool wasUpdating = updating_;
    updating_ = true;  // completion actions may start new tweens; sweep once at the end
    for (uint64_t id : ids)
        if (Entry* e = Find(id)) Kill(*e, complete);
    updating_ = wasUpdating;
    if (!updating_) Sweep();
    return static_cast<int>(ids.size());
}

void TweenManager::KillAll() {
    for (auto& e : entries_) e->killed = true;
    // During a pass the entries are only flagged and the pending Sweep collects them; otherwise
    // the spares are released too.
    if (!updating_) {
        byId_.clear();
        entries_.clear();
        entries_.shrink_to_fit();
        spareEntries_.clear();
        spareIds_.Clear();
    }
}

// Counts paused tweens, and finished ones kept by switching auto-kill off.
int TweenManager::activeCount() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->killed; }));
}

// ---- Tween handle -----------------------------------------------------------------------------

bool Tween::IsActive() const {
    return TweenManager::FindCurrent(id_) != nullptr;
}

bool Tween::IsPlaying() const {
    auto* e = TweenManager::FindCurrent(id_);
    return e && !e->paused && !e->complete;
}

// A tween that finishes in Step with auto-kill on is killed in the same step, so afterwards this
// reads false.
bool Tween::IsComplete() const {
    auto* e = TweenManager::FindCurrent(id_);
    return e && e->complete;
}

void Tween::Kill(bool complete) {
    if (auto* e = TweenManager::FindCurrent(id_)) TweenManager::Current()->Kill(*e, complete);
}

void Tween::Pause() {
    if (auto* e = TweenManager::FindCurrent(id_)) e->paused = true;
}

void Tween::Play() {
    if (auto* e = TweenManager::FindCurrent(id_)) e->paused = false;
}

Tween& Tween::WithEasing(Easing easing) {
    if (auto* e = TweenManager::FindCurrent(id_)) {
        e->easing = easing;
        // Progress prefers a curve over the easing, so an old curve would hide the new setting.
        e->curve.reset();
    }
    return *this;
}

Tween& Tween::WithCurve(AnimationCurve curve) {
    if (auto* e = TweenManager::FindCurrent(id_)) e->curve = std::move(curve);
    return *this;
}

Tween& Tween::WithLoops(int count, LoopMode mode) {
    if (auto* e = TweenManager::FindCurrent(id_)) {
        // A count of 0 becomes 1, and any negative count loops forever.
        e->loops = count < 0 ? -1 : std::max(1, count);
        e->mode = mode;
    }
    return *this;
}

Tween& Tween::InRealTime(bool realTime) {
    if (auto* e = TweenManager::FindCurrent(id_)) e->realTime = realTime;
    return *this;
}

Tween& Tween::WithAutoKill(bool autoKill) {
    if (auto* e = TweenManager::FindCurrent(id_)) e->autoKill = autoKill;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> action) {
    if (auto* e = TweenManager::FindCurrent(id_)) e->onUpdate = std::move(action);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    if (auto* e = TweenManager::FindCurrent(id_)) e->onComplete = std::move(action);
    return *this;
}

float Tween::elapsed() const {
    auto* e = TweenManager::FindCurrent(id_);
    return e ? static_cast<float>(e->elapsed) : 0.0f;
}

int Tween::completedLoops() const {
    auto* e = TweenManager::FindCurrent(id_);
    // The last pass does not advance `loop`: three finished passes leave it at 2, and completion
    // adds the third.
    return e ? e->loop + (e->complete ? 1 : 0) : 0;
}

}  // namespace sip
