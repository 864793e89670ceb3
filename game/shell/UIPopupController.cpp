/*
 * Activates popups by kind and hides them together. Awake copies the three handles into the list
 * that ClosePopup walks, so they must be set before Awake runs; until then the list is empty and
 * closing does nothing.
 */
#include "game/shell/UIPopupController.h"

namespace game {

void UIPopupController::Awake() {
    popupList = {popRateUs, popChooseBoba, popPolicy};
}

void UIPopupController::OpenPopup(PopupType type) {
    sip::GameObject* popup = nullptr;
    switch (type) {
        case PopupType::RateUs:
            popup = popRateUs.get();
            break;
        case PopupType::ChooseBoba:
            popup = popChooseBoba.get();
            break;
        case PopupType::Policy:
            popup = popPolicy.get();
            break;
    }
    if (popup) popup->SetActive(true);
}

void UIPopupController::ClosePopup() {
    for (auto& popup : popupList)
        if (sip::GameObject* p = popup.get()) p->SetActive(false);
}

}  // namespace game
