/*
 * Toggles a UI group and a list of objects from one button, which gets its listener only if the
 * cheat flag is set at Awake.
 */
#include "game/ui/UIManagerCheat.h"

#include "engine/core/GameObject.h"
#include "game/data/DataManager.h"

namespace game {

void UIManagerCheat::Awake() {
    DataManager* data = DataManager::Instance();
    if (!data || !data->cheat) return;
    if (sip::Button* b = buttonHide.get())
        b->onClick.AddListener([this] { OnButtonHideClickHandler(); }, this);
}

void UIManagerCheat::OnButtonHideClickHandler() {
    sip::UIGroup* group = uiGroup.get();
    if (!group) return;
    // Any alpha other than 1 counts as hidden: a group at 0.5 is first shown fully.
    bool show = group->alpha != 1.0f;
    group->alpha = show ? 1.0f : 0.0f;
    group->interactable = show;
    for (auto& o : objectList)
        if (sip::GameObject* go = o.get()) go->SetActive(show);
}

}  // namespace game
