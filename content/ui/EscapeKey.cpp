/*
 * Turns one press of Escape into clicks on on-screen buttons, so closing runs through the same
 * handlers as a tap. Targets walks a fixed order of priority and stops at the first level that
 * settles the matter; Update clicks what it returns. Only when that list is empty, and neither a
 * popup nor a full-screen ad is up, does Update open the quit question over the main menu.
 */
#include "content/ui/EscapeKey.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/boba/UIGameplayButtonsController.h"
#include "game/shell/UIPopupController.h"
#include "game/ui/PanelAnimation.h"
#include "game/ui/QuitQuestion.h"
#include "game/ui/UIRateUsPopup.h"
#include "sdk/core/Services.h"

namespace content::ui {
namespace {

bool Usable(const sip::Button* b) {
    return b && b->gameObject()->activeInHierarchy() && b->interactable;
}

// The open popup drawn last, that is on top of the others.
sip::GameObject* TopPopup() {
    game::UIPopupController* popups = game::UIPopupController::Instance();
    if (!popups) return nullptr;
    sip::GameObject* top = nullptr;
    for (const auto& popup : popups->popupList) {
        sip::GameObject* go = popup.get();
        if (!go || !go->activeInHierarchy()) continue;
        // Sibling order decides what is drawn last, which holds as long as the popups share one
        // parent; on equal indexes the earlier list entry stays.
        if (!top || top->transform().GetSiblingIndex() < go->transform().GetSiblingIndex()) top = go;
    }
    return top;
}

}  // namespace

std::vector<sip::Button*> EscapeKey::Targets() {
    if (sdk::Services* services = sdk::Services::Find();
        services && services->localMediation().screen().fullscreen)
        return {};
    for (auto* quit : sip::FindObjectsOfType<game::QuitQuestion>())
        if (!quit->closeButtons.empty() && Usable(quit->closeButtons.front().get()))
            return {quit->closeButtons.front().get()};
    if (sip::GameObject* popup = TopPopup()) {
        sip::Button* close = nullptr;
        if (auto* rate = popup->GetComponent<game::UIRateUsPopup>())
            close = rate->buttonLater.get();
        else if (auto* panel = popup->GetComponent<game::PanelAnimation>();
                 panel && !panel->closeButtons.empty())
            close = panel->closeButtons.front().get();
        if (Usable(close)) return {close};
        return {};  // a popup without a way out keeps the key to itself, like it keeps the fingers
    }
    // Every open menu's usable toggle is gathered, so if two menus are open one press closes both.
    std::vector<sip::Button*> toggles;
    for (auto* toolbar : sip::FindObjectsOfType<game::UIGameplayButtonsController>()) {
        for (auto [on, button] : {std::pair{toolbar->isToppingsOn, toolbar->buttonTopping.get()},
                                  std::pair{toolbar->isStrawsOn, toolbar->buttonStraw.get()},
                                  std::pair{toolbar->isCupsOn, toolbar->buttonCup.get()}})
            if (on && Usable(button)) toggles.push_back(button);
    }
    if (!toggles.empty()) return toggles;
    // Every mode's way back to the menu is its buttonBack.
    for (sip::Button* b : sip::FindObjectsOfType<sip::Button>())
        if (b->gameObject()->name() == "buttonBack" && Usable(b)) return {b};
    return {};
}

void EscapeKey::Update() {
    if (!sip::Input::GetKeyDown("Escape")) return;
    // Collected in full before the first click, since a click may change the very state Targets
    // reads.
    std::vector<sip::Button*> targets = Targets();
    for (sip::Button* b : targets) b->Click();
    // An empty list has several causes, so popup and ad are checked again: a popup with no usable
    // close button also yields none and must not bring up the quit question.
    if (!targets.empty() || TopPopup()) return;
    if (sdk::Services* services = sdk::Services::Find();
        services && services->localMediation().screen().fullscreen)
        return;
    // Nothing left to close or leave: on the main menu the key asks whether to quit.
    sip::GameObject* menu = sip::Engine::Get().FindByPath("panelMenu");
    if (!menu || !menu->activeInHierarchy()) return;
    // Passing true includes inactive objects, as the question is while hidden; the first one found
    // is shown.
    for (auto* quit : sip::FindObjectsOfType<game::QuitQuestion>(true)) {
        quit->gameObject()->SetActive(true);
        return;
    }
}

}  // namespace content::ui
