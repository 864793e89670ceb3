/*
 * Adds a random background and a return to the main menu to the animated popup.
 */
#include "game/ui/UIChooseBobaPopup.h"

#include "game/shell/BackgroundController.h"
#include "game/shell/UIManager.h"

namespace game {

void UIChooseBobaPopup::Start() {
    // An action set before Start is kept and runs first.
    auto previous = std::move(onPanelCloseAction);
    onPanelCloseAction = [previous] {
        if (previous) previous();
        if (UIManager* ui = UIManager::Instance()) ui->OpenMenuPanel(true);
    };
}

void UIChooseBobaPopup::OnEnable() {
    // This override replaces the base OnEnable, so it must start the opening itself.
    OpenPanel();
    if (BackgroundController* bg = BackgroundController::Instance())
        bg->ChangeBackground(BackgroundType::Random);
}

}  // namespace game
