/*
 * Sends pointer clicks and clicks from code through one interactable check.
 */
#include "engine/ui/Button.h"

namespace sip {

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnClick(const PointerEvent&) {
    Click();
}

}  // namespace sip
