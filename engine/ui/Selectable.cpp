/*
 * Works out whether a widget may react and which tint its graphic gets. Both answers share one
 * walk up the parents, starting at the widget's own object, so a group beside it counts too.
 * UpdateLook applies the result, and disabled wins over pressed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIGroup.h"

namespace sip {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupsAllow(false);
}

bool Selectable::LooksDisabled() const {
    return !interactable || !isActiveAndEnabled() || !GroupsAllow(true);
}

bool Selectable::GroupsAllow(bool forLook) const {
    for (Transform* t = &transform(); t; t = t->parent()) {
        enum { Undecided, No, Yes } verdict = Undecided;
        t->gameObject()->ForEachComponent<UIGroup>([&](const UIGroup& g) {
            if (verdict != Undecided || !g.enabled()) return;
            // Refusal is tested before ignoreParentGroups, so a group with both still refuses. For
            // the look, a group with tintsDisabled off doesn't refuse.
            if (!g.interactable && !(forLook && !g.tintsDisabled))
                verdict = No;
            else if (g.ignoreParentGroups)
                verdict = Yes;
        });
        if (verdict != Undecided) return verdict == Yes;
    }
    return true;
}

void Selectable::UpdateLook() {
    Graphic* g = targetGraphic ? targetGraphic.get() : gameObject()->GetComponent<Graphic>();
    if (!g) return;
    if (LooksDisabled())
        g->SetTint(disabledTint);
    else if (pressed_)
        g->SetTint(pressedTint);
    else
        g->SetTint(Color::White());
}

}  // namespace sip
