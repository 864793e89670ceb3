#pragma once
#include "engine/core/GameObject.h"
#include "game/core/Singleton.h"
#include "game/data/ItemType.h"

namespace game {

// Opens and closes the three item menus of the bubble-tea play screen.
class UIGameplayScrollViewsController : public Singleton<UIGameplayScrollViewsController> {
    SIP_COMPONENT(UIGameplayScrollViewsController)
  public:
    sip::Handle<sip::GameObject> menuIngredients;
    sip::Handle<sip::GameObject> menuStraws;
    sip::Handle<sip::GameObject> menuCups;

    // Topping, Straw or Cup; never touches a menu other than the one named. Other types: nothing.
    void OpenMenu(ItemType menuType, bool state);
    void CloseAllMenu();
    // Whether the menu of a type is open (false for types without a menu).
    bool IsMenuOpen(ItemType menuType) const;

  private:
    sip::GameObject* MenuOf(ItemType menuType) const;
};

}  // namespace game
