/*
 * Works out both hints anew each frame from the saved keys and the state of the taps, the straw
 * and the boundary. Update records finished actions before it sets visibility, so a hint goes away
 * in the same frame its action is noticed.
 */
#include "game/boba/FirstTimeHints.h"

#include "engine/core/PreferenceStore.h"
#include "engine/liquidscene/LiquidEmitter.h"
#include "game/boba/StrawController.h"
#include "game/boba/TapperController.h"

namespace game {
namespace {

bool Done(const char* key) {
    return sip::PreferenceStore::Current().GetInt(key, 0) == 1;
}

void MarkDone(const char* key) {
    auto& store = sip::PreferenceStore::Current();
    store.SetInt(key, 1);
    store.Flush();
}

bool Pouring() {
    if (!TapperController::InstanceExists()) return false;
    for (const sip::LiquidEmitter* e : TapperController::Instance()->Emitters())
        if (e->emitting()) return true;
    return false;
}

// Touches the object only on a change, since Update calls this every frame.
void Show(sip::Handle<sip::GameObject>& hint, bool on) {
    if (sip::GameObject* h = hint.get(); h && h->activeSelf() != on) h->SetActive(on);
}

}  // namespace

void FirstTimeHints::Update() {
    const bool pouring = Pouring();
    // Checking the key first avoids a store write and flush in each frame of the pour.
    if (pouring && !Done(kPourDoneKey)) MarkDone(kPourDoneKey);
    const BoxBoundary* box = boundary.get();
    const bool drinking = box && (box->isDrinking || box->drunkDrops > 0);
    if (drinking && !Done(kTiltDoneKey)) MarkDone(kTiltDoneKey);
    const bool strawIn = StrawController::InstanceExists() && StrawController::Instance()->transform().childCount() > 0;
    Show(pourHint, !Done(kPourDoneKey) && !pouring);
    Show(tiltHint, Done(kPourDoneKey) && !Done(kTiltDoneKey) && strawIn && !pouring);
}

// Update no longer runs once disabled, so a visible hint would otherwise stay up.
void FirstTimeHints::OnDisable() {
    Show(pourHint, false);
    Show(tiltHint, false);
}

}  // namespace game
