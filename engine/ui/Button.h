#pragma once

#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace sip {

// A tappable control: a press and a release on it, while interactable, calls every click listener.
class Button : public Selectable {
    SIP_COMPONENT(Button)
  public:
    Signal<> onClick;

    // Clicks it from code (nothing when not interactable).
    void Click();
    void OnClick(const PointerEvent& e) override;
};

}  // namespace sip
