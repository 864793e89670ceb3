/*
 * Listens for failed saves and also checks for earlier ones; both paths meet in Show(), which
 * starts the note's coroutine at most once per object.
 */
#include "game/data/StoreFailureNote.h"

#include "engine/core/Engine.h"
#include "engine/core/PreferenceStore.h"

namespace game {

void StoreFailureNote::Awake() {
    if (!note.get() && transform().childCount() > 0) note = transform().GetChild(0)->gameObject();
    if (sip::GameObject* n = note.get()) n->SetActive(false);
    sip::Engine::Get().DontDestroyOnLoad(gameObject());
    sip::PreferenceStore& prefs = sip::PreferenceStore::Current();
    failed_ = prefs.failed().AddListener([this] { Show(); }, this);
    // A save that failed before this object was made (the first initialisation) counts too.
    if (prefs.failedFlushes() > 0) Show();
}

void StoreFailureNote::Show() {
    if (shown_) return;
    // Set before the coroutine starts, so another failure during the wait cannot start a second
    // one.
    shown_ = true;
    StartCoroutine(IEShow());
}

sip::Routine StoreFailureNote::IEShow() {
    if (sip::GameObject* n = note.get()) n->SetActive(true);
    co_await sip::Wait::RealSeconds(kShowSeconds);
    // Looked up again because the note may be destroyed during the wait.
    if (sip::GameObject* n = note.get()) n->SetActive(false);
}

}  // namespace game
