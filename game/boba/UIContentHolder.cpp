/*
 * Builds a flat list of item buttons and holds the lock refresh and button naming used for lists.
 * InitializeItems replaces the children and fills instantiatedList, which OnEnable later walks to
 * match the icons to the saved state.
 */
#include "game/boba/UIContentHolder.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace game {

void RefreshLocks(const std::vector<sip::Handle<ItemButton>>& buttons) {
    for (const auto& b : buttons) {
        ItemButton* button = b.get();
        // Skips buttons that are gone or have no item yet; the latter keep their icon as it is.
        if (!button || (!button->data && !button->bobaData)) continue;
        if (button->IsLocked())
            button->LockFrontend();
        else
            button->UnlockFrontend();
    }
}

std::string ItemButtonName(const ItemData& item) {
    return "Item_" + ItemTypeName(item.itemType) + "_" + std::to_string(item.itemId);
}

void UIContentHolder::OnEnable() {
    RefreshLocks(instantiatedList);
}

void UIContentHolder::InitializeItems() {
    if (dataList.empty()) return;
    // Reorders dataList itself; items with equal names keep their relative order.
    std::stable_sort(dataList.begin(), dataList.end(),
                     [](const ItemData* a, const ItemData* b) { return a->name < b->name; });
    sip::Engine& engine = sip::Engine::Get();
    std::vector<sip::Transform*> children = transform().children();
    // Every child goes, so the button template has to live outside this holder.
    for (sip::Transform* child : children) engine.DestroyImmediate(child->gameObject());
    instantiatedList.clear();
    ItemButton* templ = itemButtonTemplate.get();
    if (!templ) return;
    for (const ItemData* item : dataList) {
        sip::GameObject* copy = engine.Instantiate(*templ->gameObject(), &transform());
        copy->SetName(ItemButtonName(*item));
        copy->SetActive(true);
        auto* button = copy->GetComponent<ItemButton>();
        instantiatedList.emplace_back(button);
        button->SetupData(item);
    }
}

}  // namespace game
