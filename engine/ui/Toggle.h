#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace sip {

class ToggleGroup;

// An on/off control. A click flips it (inside a group that does not allow switching off, a click on
// the toggle that is on keeps it on). `graphic` (the check mark) is shown exactly while it is on.
class Toggle : public Selectable {
    SIP_COMPONENT(Toggle)
  public:
    Handle<Graphic> graphic;
    Signal<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Listeners hear it only when the value changes and `notify` is set.
    void SetIsOn(bool on, bool notify = true);
    ToggleGroup* group() const;
    // Joins `group` (leaving any other); nullptr leaves.
    void SetGroup(ToggleGroup* group);

    void OnClick(const PointerEvent& e) override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowGraphic();

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

}  // namespace sip
