/*
 * Builds a paged list of recipe buttons and keeps their lock icons current. InitializeItems clears
 * the old pages, creates all the new ones through BindPanelAndToggle, and then places the buttons
 * by index. subContentList links the two steps: entry i is the page for index i, so pages must be
 * bound in ascending order.
 */
#include "game/boba/UIBobaContentHolder.h"

#include "engine/core/Engine.h"
#include "game/boba/UIContentHolder.h"

namespace game {

void UIBobaContentHolder::OnEnable() {
    RefreshLocks(instantiatedList);
}

void UIBobaContentHolder::InitializeItems() {
    RemoveAllPanels();
    subContentList.clear();
    instantiatedList.clear();
    // Guards the divisions below. The old pages are already gone at this point, so a count of zero
    // or less leaves the list empty.
    if (contentPerPanel <= 0) return;
    int n = static_cast<int>(bobaDataList.size());
    // Rounds up: 20 recipes at 9 per page give (20 + 8) / 9 = 3 pages, the last holding recipes 18
    // and 19. No recipes give 0 pages.
    int pages = (n + contentPerPanel - 1) / contentPerPanel;
    for (int i = 0; i < pages; ++i) BindPanelAndToggle(i);
    ItemButton* templ = itemButtonTemplate.get();
    if (!templ) return;
    sip::Engine& engine = sip::Engine::Get();
    for (int i = 0; i < n; ++i) {
        size_t page = static_cast<size_t>(i / contentPerPanel);
        // The page list stays short when BindPanelAndToggle had no view or page template; those
        // recipes get no button.
        sip::GameObject* parent = page < subContentList.size() ? subContentList[page].get() : nullptr;
        if (!parent) continue;
        sip::GameObject* copy = engine.Instantiate(*templ->gameObject(), &parent->transform());
        copy->SetName(ItemButtonName(*bobaDataList[i]));
        copy->SetActive(true);
        auto* button = copy->GetComponent<ItemButton>();
        instantiatedList.emplace_back(button);
        button->SetupBobaData(bobaDataList[i]);
    }
}

void UIBobaContentHolder::BindPanelAndToggle(int index) {
    sip::ToggleGroup* group = pagination.get();
    sip::Toggle* templ = toggleTemplate.get();
    if (group && templ) {
        sip::GameObject* copy = sip::Engine::Get().Instantiate(
            *templ->gameObject(), group->transform().position(), 0.0f, &group->transform());
        copy->SetName("Toggle_" + std::to_string(index));
        copy->SetActive(true);
        if (auto* toggle = copy->GetComponent<sip::Toggle>()) toggle->SetGroup(group);
    }
    sip::PageView* view = pagedScroll.get();
    sip::GameObject* pageTemplate = subContent.get();
    if (!view || !pageTemplate) return;
    sip::GameObject* page = view->AddPage(*pageTemplate, index);
    page->SetName("Page_" + std::to_string(index));
    subContentList.emplace_back(page);
}

void UIBobaContentHolder::RemoveAllPanels() {
    sip::PageView* view = pagedScroll.get();
    if (!view) return;
    sip::GameObject* toggles = view->paginationObject();
    // Fixed before the loop, because the child list shrinks as toggles are destroyed.
    size_t passes = toggles ? toggles->transform().children().size() : 0;
    for (size_t pass = 0; pass < passes; ++pass) {
        if (view->pageCount() == 0) break;
        const auto& children = toggles->transform().children();
        // With three pages left this picks toggle 2, then 1, then 0, as each pass also removes a
        // page.
        size_t last = static_cast<size_t>(view->pageCount() - 1);
        if (last < children.size()) sip::Engine::Get().DestroyImmediate(children[last]->gameObject());
        view->RemovePage(0);
    }
}

}  // namespace game
