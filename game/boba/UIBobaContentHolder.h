#pragma once
#include <vector>

#include "engine/ui/PageView.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/boba/ItemButton.h"

namespace game {

// The recipe list: pages of contentPerPanel buttons in a paged view, one pagination toggle per page.
// Each time it is enabled the buttons' lock icons follow the saved state.
class UIBobaContentHolder : public sip::Component {
    SIP_COMPONENT(UIBobaContentHolder)
  public:
    sip::Handle<sip::RectTransform> content;     // where the paged view keeps its pages
    sip::Handle<sip::GameObject> subContent;     // the page template
    sip::Handle<sip::Toggle> toggleTemplate;     // the pagination toggle template
    sip::Handle<sip::ToggleGroup> pagination;    // parent and group of the toggles
    sip::Handle<sip::PageView> pagedScroll;      // the paged view
    sip::Handle<ItemButton> itemButtonTemplate;  // the button template
    std::vector<const BobaItemData*> bobaDataList;
    std::vector<sip::Handle<ItemButton>> instantiatedList;
    int contentPerPanel = 9;  // must be positive
    std::vector<sip::Handle<sip::GameObject>> subContentList;

    void OnEnable() override;

    // Builds the pages from bobaDataList: ceil(n / contentPerPanel) pages filled in order, only the
    // last one partly.
    void InitializeItems();
    void BindPanelAndToggle(int index);
    // Removes pages from the front and toggles from the back, one of each per pass.
    void RemoveAllPanels();
};

}  // namespace game
