/*
 * Takes a popup through opening and closing by scaling its panel and switching the input of the
 * panel's group. OnEnable starts the opening and a close button starts the closing; the completion
 * callback of each ends the animating state. Every deactivation, from the finished close or from
 * outside, passes through OnDisable, which kills any tween left on the panel.
 */
#include "game/ui/PanelAnimation.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace game {

void PanelAnimation::Awake() {
    if (sip::RectTransform* panel = popupPanel.get())
        uiGroup = panel->gameObject()->GetComponent<sip::UIGroup>();
    // The group only holds input back while the panel grows or shrinks; the buttons keep their look.
    if (sip::UIGroup* group = uiGroup.get()) group->tintsDisabled = false;
    for (auto& b : closeButtons)
        if (sip::Button* button = b.get()) button->onClick.AddListener([this] { AutoClosePanel(); }, this);
}

void PanelAnimation::SetInteractable(bool on) {
    if (sip::UIGroup* group = uiGroup.get()) group->interactable = on;
}

void PanelAnimation::OnEnable() {
    OpenPanel();
}

void PanelAnimation::OpenPanel(std::function<void()> then) {
    SetInteractable(false);
    sip::RectTransform* panel = popupPanel.get();
    if (!panel) {
        // With no panel there is nothing to wait for, so the callback runs before this call
        // returns.
        if (then) then();
        return;
    }
    animating_ = true;
    panel->transform().SetLocalScale(glm::vec3(kSmallScale));
    sip::Handle<PanelAnimation> self(this);
    sip::Tweens::ScaleTo(panel->transform(), 1.0f, kAnimationSeconds)
        .WithEasing(sip::Easing::OutBack)
        .InRealTime()
        .OnComplete([self, then = std::move(then)] {
            PanelAnimation* me = self.get();
            if (!me) return;
            me->animating_ = false;
            me->SetInteractable(true);
            if (then) then();
        });
}

void PanelAnimation::AutoClosePanel() {
    SetInteractable(false);
    sip::Handle<PanelAnimation> self(this);
    auto finish = [self] {
        PanelAnimation* me = self.get();
        if (!me) return;
        me->animating_ = false;
        // The popup is still active while the action runs; OnDisable follows from the next line.
        if (me->onPanelCloseAction) me->onPanelCloseAction();
        me->gameObject()->SetActive(false);
    };
    sip::RectTransform* panel = popupPanel.get();
    if (!panel) {
        finish();
        return;
    }
    animating_ = true;
    // A close during the opening must stop the opening tween, or its callback would turn input
    // back on and run its action while the panel shrinks.
    sip::Tweens::KillTweensOf(panel->transform());
    sip::Tweens::ScaleTo(panel->transform(), kSmallScale, kAnimationSeconds)
        .WithEasing(sip::Easing::InBack)
        .InRealTime()
        .OnComplete(finish);
}

void PanelAnimation::OnDisable() {
    if (sip::RectTransform* panel = popupPanel.get()) sip::Tweens::KillTweensOf(panel->transform());
    // A killed tween does not reach its callback, so the flag is cleared here.
    animating_ = false;
}

}  // namespace game
