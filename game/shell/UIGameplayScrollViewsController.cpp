/*
 * Finds the menu object for an item type and switches or queries it. Opening, closing and asking
 * share one lookup, which gives null for a type without a menu as well as for an unset handle, so
 * a single test covers both.
 */
#include "game/shell/UIGameplayScrollViewsController.h"

namespace game {

sip::GameObject* UIGameplayScrollViewsController::MenuOf(ItemType menuType) const {
    switch (menuType) {
        case ItemType::Topping:
            return menuIngredients.get();
        case ItemType::Straw:
            return menuStraws.get();
        case ItemType::Cup:
            return menuCups.get();
        default:
            return nullptr;
    }
}

void UIGameplayScrollViewsController::OpenMenu(ItemType menuType, bool state) {
    if (sip::GameObject* menu = MenuOf(menuType)) menu->SetActive(state);
}

void UIGameplayScrollViewsController::CloseAllMenu() {
    for (ItemType type : {ItemType::Topping, ItemType::Straw, ItemType::Cup}) OpenMenu(type, false);
}

bool UIGameplayScrollViewsController::IsMenuOpen(ItemType menuType) const {
    sip::GameObject* menu = MenuOf(menuType);
    return menu && menu->activeSelf();
}

}  // namespace game
