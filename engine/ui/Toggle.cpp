/*
 * Holds an on/off value and keeps the check mark and the group in step with it. A click goes
 * through SetIsOn, which changes the value, then tells the group, then the listeners. Enabling and
 * disabling join and leave the group.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Engine.h"
#include "engine/ui/ToggleGroup.h"

namespace sip {

ToggleGroup* Toggle::group() const {
    return group_.get();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (isOn_ == on) {
        ShowGraphic();
        return;
    }
    // Stored before the group is told: switching the others off runs their listeners, which must
    // already find this toggle on.
    isOn_ = on;
    ShowGraphic();
    Handle<Toggle> self(this);
    if (on && group_ && isActiveAndEnabled()) group_->NotifyToggleOn(*this);
    // The others' listeners may have destroyed this toggle.
    if (notify && self) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get(); old && isActiveAndEnabled()) old->Unregister(*this);
    group_ = group;
    // A toggle that is not active only remembers its group here; OnEnable registers it later.
    if (group && isActiveAndEnabled()) {
        group->Register(*this);
        if (isOn_) group->NotifyToggleOn(*this);
    }
}

void Toggle::OnClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    if (isOn_ && group_ && !group_->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.get()) {
        g->Register(*this);
        if (isOn_) g->NotifyToggleOn(*this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.get()) g->Unregister(*this);
}

}  // namespace sip
