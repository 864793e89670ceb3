#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"

namespace sip {

struct PointerEvent;

// Base of the widgets that react to presses (Button, Toggle). It is interactable when its own switch
// and every UI group above allow it; its target graphic (the Graphic on the same object unless set)
// is tinted while pressed and while not interactable.
class Selectable : public Component {
  public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint{0.75f, 0.75f, 0.75f, 0.55f};

    bool IsInteractable() const;
    // Whether it shows its disabled tint: not interactable, unless only groups that hold input back
    // without looking disabled say so.
    bool LooksDisabled() const;
    bool pressed() const { return pressed_; }

    // Called by the UI system: a press began on it (interactable or not), ended, or became a click
    // (press and release on it while interactable).
    virtual void OnPointerDown(const PointerEvent& /*e*/) {}
    virtual void OnPointerUp(const PointerEvent& /*e*/) {}
    virtual void OnClick(const PointerEvent& /*e*/) {}

    void SetPressed(bool pressed) { pressed_ = pressed; }
    // Applies the normal, pressed or disabled tint.
    void UpdateLook();
    void OnDisable() override { pressed_ = false; }

  private:
    bool GroupsAllow(bool forLook) const;
    bool pressed_ = false;
};

}  // namespace sip
