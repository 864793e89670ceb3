#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace sip {

class Toggle;

// Keeps at most one of its toggles on: turning one on turns the others off. Without
// `allowSwitchOff` a tap on the toggle that is on leaves it on, and when none is on the first one is
// turned on at the end of the frame. Toggles join while they are enabled.
class ToggleGroup : public Component {
    SIP_COMPONENT(ToggleGroup)
  public:
    bool allowSwitchOff = false;

    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // `on` has just been turned on: the others go off.
    void NotifyToggleOn(Toggle& on);
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    std::vector<Toggle*> toggles() const;

    void LateUpdate() override;

  private:
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace sip
