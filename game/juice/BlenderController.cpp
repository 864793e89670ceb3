/*
 * Turns a held pointer into blending, one fruit at a time. Update() drives ProcessingFruit() and
 * Shake() on each held frame, while the jar's trigger hands over the next fruit through
 * OnTriggerEnter2D(), which needs powerOn. PlanJuice() then sets the emitter's pace from the shown
 * glass's capacity, and JuiceDone() stops the pouring. Releasing keeps the current fruit and its
 * counter, so the next hold resumes them. A capacity of 0 means no limit, and the emitter keeps
 * its own settings.
 */
#include "game/juice/BlenderController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"
#include "game/core/Observer.h"
#include "game/core/StringCollection.h"
#include "game/juice/CupControllerJuice.h"
#include "game/shell/AudioManager.h"

namespace game {
namespace {

// The blender's loop plays under this id so it can be stopped on its own.
constexpr int kBlenderSoundId = 2;
// A fruit is done this long before its duration; the rest of its way is never travelled.
constexpr float kFinishEarly = 0.25f;
constexpr float kFinishedFruitLifetime = 1.0f;
constexpr float kPourHeadroom = 1.25f;

}  // namespace

void BlenderController::Awake() {
    // The rest positions that Shake(false) restores, as its tweens move both transforms.
    initialPosition = transform().position();
    if (sip::GameObject* s = slicer.get()) initialPositionSlicer = s->transform().position();
}

void BlenderController::Update() {
    if (!allowMixing) return;
    // Decided at the press and kept for the whole hold, so a press that began on a button does not
    // start the blender when dragged off it.
    if (sip::Input::GetMouseButtonDown(0)) mouseDownOnUI = sip::UI::IsPointerOverUI();
    if (mouseDownOnUI) return;
    if (sip::Input::GetMouseButton(0)) {
        ProcessingFruit(true);
        powerOn = true;
        Shake(true);
        // Entries reported while a fruit is current are ignored, so the trigger is re-armed during
        // the hold to have waiting fruits reported again.
        RefreshCollider();
    } else if (sip::Input::GetMouseButtonUp(0)) {
        ProcessingFruit(false);
        powerOn = false;
        Shake(false);
        RefreshCollider();
    }
}

void BlenderController::OnDisable() {
    // The collider is left alone here, since its refresh needs an active object to run the
    // coroutine.
    if (!powerOn && !isAnimating) return;
    powerOn = false;
    Shake(false);
    ProcessingFruit(false);
}

void BlenderController::OnTriggerEnter2D(sip::Collider2D& other) {
    // The object handle is not reset when blending ends, so a finished fruit blocks the next one
    // until it is destroyed.
    if (!powerOn || currentFruitObject || !other.gameObject()->CompareTag(collisionTag)) return;
    if (IsGlassFull()) {
        SayGlassFull();
        return;
    }
    currentFruitObject = other.gameObject();
    currentFruitScript = other.gameObject()->GetComponent<Fruit>();
    currentCounter = 0.0f;
    if (Fruit* fruit = currentFruitScript.get()) {
        fruit->RemovePhysicsBody();
        if (sip::LiquidEmitter* e = waterSpawner.get()) e->SetFillColor(fruit->GetFruitColor());
        PlanJuice(*fruit);
    }
}

int BlenderController::Capacity() const {
    // Callers divide by fruitsPerGlass only after finding a positive capacity, so this check also
    // keeps them from dividing by zero.
    if (fruitsPerGlass <= 0 || !CupControllerJuice::InstanceExists()) return 0;
    return CupControllerJuice::Instance()->Capacity();
}

void BlenderController::PlanJuice(const Fruit& fruit) {
    sip::LiquidEmitter* e = waterSpawner.get();
    const int capacity = Capacity();
    juiceShare_ = 0;
    if (!e || capacity <= 0) return;
    // Whole drops: a capacity of 600 with 6 fruits per glass gives 100 each. A capacity below
    // fruitsPerGlass gives 0, and then only the full glass ends the pouring.
    juiceShare_ = capacity / fruitsPerGlass;
    // The emitter's count runs on from fruit to fruit, so JuiceDone() measures this fruit's drops
    // from here.
    juiceStart_ = e->emittedCount();
    // A little faster than the share needs, so a jet held back at the nozzle now and then still
    // pours all of it in the fruit's time.
    const float pouring = std::max(fruit.GetDuration() - kFinishEarly, sip::Time::fixedDeltaTime());
    e->particleCount = capacity;
    // A share of 100 and a duration of 2 s give 1.25 * 100 / 1.75, about 71 drops a second: poured
    // in 1.4 s of the 1.75 s available. The lower bound on the time keeps the divisor above zero
    // for very short fruits.
    e->emissionRate = kPourHeadroom * static_cast<float>(juiceShare_) / pouring;
}

bool BlenderController::JuiceDone() const {
    const sip::LiquidEmitter* e = waterSpawner.get();
    // A missing emitter counts as done; otherwise either the fruit's share or the glass's capacity
    // ends the pouring, whichever is reached first.
    return !e || (juiceShare_ > 0 && e->emittedCount() - juiceStart_ >= juiceShare_) ||
           (Capacity() > 0 && e->liveCount() >= Capacity());
}

bool BlenderController::IsGlassFull() const {
    const sip::LiquidEmitter* e = waterSpawner.get();
    const int capacity = Capacity();
    // Half a share of tolerance: with 600 drops and 6 fruits the glass is full from 550, so a few
    // missing drops do not admit another fruit.
    return e && capacity > 0 && e->liveCount() + capacity / fruitsPerGlass / 2 >= capacity;
}

void BlenderController::SayGlassFull() {
    if (Observer* bus = Observer::Instance()) bus->Notify(StringCollection::EVENT_GLASS_FULL);
}

void BlenderController::SetAllowMixing(bool state) {
    allowMixing = state;
    if (state) return;
    // Cleared before the trigger is re-armed, so fruits reported again are ignored until the next
    // hold.
    powerOn = false;
    Shake(false);
    RefreshCollider();
    if (sip::LiquidEmitter* e = waterSpawner.get()) e->StopEmitting();
}

void BlenderController::SetMixing(float mixing) {
    if (sip::LiquidEmitter* e = waterSpawner.get()) e->mixing = mixing;
}

void BlenderController::ResetWater() {
    if (sip::LiquidEmitter* e = waterSpawner.get()) e->Restore();
}

void BlenderController::ProcessingFruit(bool state) {
    sip::LiquidEmitter* emitter = waterSpawner.get();
    if (!state) {
        if (emitter) emitter->StopEmitting();
        return;
    }
    Fruit* fruit = currentFruitScript.get();
    if (!fruit) return;
    float duration = fruit->GetDuration();
    // With a duration of 2 s blending runs until the counter passes 1.75, so the fruit is last
    // drawn about seven eighths of the way to the world origin.
    if (currentCounter <= duration - kFinishEarly) {
        // The frame's game time, so a fruit takes its duration whatever the frame rate.
        currentCounter += sip::Time::deltaTime();
        // A fruit that has poured its share (or filled the glass) blends on, pouring no more.
        if (emitter) {
            if (JuiceDone())
                emitter->StopEmitting();
            else
                emitter->StartEmitting();
        }
        fruit->UpdatePosition();
        fruit->Move(glm::vec3(0.0f), duration > 0.0f ? currentCounter / duration : 1.0f);
        return;
    }
    if (emitter) emitter->StopEmitting();
    // Ends the blending at once, while the object itself stays for kFinishedFruitLifetime; the
    // local pointer is still needed for Destroy below.
    currentFruitScript.reset();
    if (IsGlassFull()) SayGlassFull();
    RefreshCollider();
    sip::Engine::Get().Destroy(fruit->gameObject(), kFinishedFruitLifetime);
}

void BlenderController::Shake(bool state) {
    AudioManager* audio = AudioManager::Instance();
    if (!state) {
        if (audio) {
            audio->StopVibrateContinuouslyChoke();
            audio->StopOneShot(kBlenderSoundId);
        }
        // Tweens are killed before the positions are restored, or a running one could move the
        // parts away again.
        sip::Tweens::KillTweensOf(transform());
        transform().SetPosition(initialPosition);
        if (sip::GameObject* s = slicer.get()) {
            sip::Tweens::KillTweensOf(s->transform());
            s->transform().SetPosition(initialPositionSlicer);
        }
        if (sip::GameObject* b = blade.get()) sip::Tweens::KillTweensOf(b->transform());
        isAnimating = false;
        return;
    }
    // Update() calls this on each held frame; the flag lets sound, vibration and tweens start once
    // per hold.
    if (isAnimating) return;
    if (Observer* bus = Observer::Instance()) bus->Notify(StringCollection::EVENT_SHOW_BUTTON_NEXT);
    if (audio) {
        audio->VibrateContinuouslyChoke();
        audio->PlayOneShot(Sound::blenderMixing, true, kBlenderSoundId);
    }
    auto endless = [](sip::Tween t) {
        t.WithEasing(sip::Easing::Linear).WithLoops(-1, sip::LoopMode::Incremental);
    };
    endless(sip::Tweens::PunchPosition(transform(), {0.025f, 0.0f, 0.0f}, 10000.0f, 10, 1.0f, false));
    if (sip::GameObject* s = slicer.get())
        endless(sip::Tweens::PunchPosition(s->transform(), {0.0f, 0.5f, 0.0f}, 0.1f, 10, 1.0f, false));
    if (sip::GameObject* b = blade.get()) endless(sip::Tweens::RotateBy(b->transform(), 360.0f, 0.1f));
    isAnimating = true;
}

void BlenderController::RefreshCollider() {
    if (!gameObject()->activeInHierarchy()) return;
    StartCoroutine(IERefreshCollider());
}

sip::Routine BlenderController::IERefreshCollider() {
    if (sip::BoxCollider2D* box = boxTrigger.get()) box->SetEnabled(false);
    co_await sip::Wait::GameSeconds(sip::Time::fixedDeltaTime());
    // The handle is read again because the collider may have gone during the wait.
    if (sip::BoxCollider2D* box = boxTrigger.get()) box->SetEnabled(true);
}

}  // namespace game
