#pragma once
#include <string>
#include <vector>

#include "game/boba/ItemButton.h"

namespace game {

// A plain list of item buttons (cups, straws or toppings), laid out by the holder's layout group.
// Each time it is enabled the buttons' lock icons follow the saved state.
class UIContentHolder : public sip::Component {
    SIP_COMPONENT(UIContentHolder)
  public:
    std::vector<const ItemData*> dataList;
    sip::Handle<ItemButton> itemButtonTemplate;
    std::vector<sip::Handle<ItemButton>> instantiatedList;

    void OnEnable() override;

    // Sorts dataList by asset name and builds one button per item, replacing every child. An empty
    // list leaves the holder as it is.
    void InitializeItems();
};

// "Item_<ItemType>_<itemId>", the name scripts press a button by.
std::string ItemButtonName(const ItemData& item);

// The lock refresh both holders run when enabled.
void RefreshLocks(const std::vector<sip::Handle<ItemButton>>& buttons);

}  // namespace game
