#pragma once
#include <functional>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGroup.h"

namespace game {

// Base of the popups: grows the panel in whenever the popup is enabled, shrinks it out when a close
// button is tapped and then deactivates the popup. The panel takes no input while it animates. Both
// animations run in real time.
class PanelAnimation : public sip::Component {
    SIP_COMPONENT(PanelAnimation)
  public:
    static constexpr float kAnimationSeconds = 0.25f;
    static constexpr float kSmallScale = 0.1f;

    sip::Handle<sip::RectTransform> popupPanel;
    std::vector<sip::Handle<sip::Button>> closeButtons;
    sip::Handle<sip::UIGroup> uiGroup;  // found on popupPanel when created
    // Runs after the close animation, before the popup is deactivated.
    std::function<void()> onPanelCloseAction;

    void Awake() override;
    void OnEnable() override;
    // Being switched off (ClosePopup) stops any animation, so no close action runs late.
    void OnDisable() override;

    // The animated close.
    void AutoClosePanel();
    // Opening or closing: the panel ignores input meanwhile.
    bool animating() const { return animating_; }

  protected:
    // The open animation; `then` runs when it completes.
    void OpenPanel(std::function<void()> then = nullptr);

  private:
    void SetInteractable(bool on);
    bool animating_ = false;
};

}  // namespace game
