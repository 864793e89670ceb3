/*
 * Adds a quit request to the animated popup.
 */
#include "game/ui/QuitQuestion.h"

#include "engine/core/Engine.h"

namespace game {

void QuitQuestion::Awake() {
    // Still needed: it wires the close buttons.
    PanelAnimation::Awake();
    if (sip::Button* b = buttonQuit.get()) b->onClick.AddListener([] { sip::Engine::Get().RequestQuit(); }, this);
}

}  // namespace game
