/*
 * Keeps handles to the member toggles in the order they joined. NotifyToggleOn switches the other
 * members off, while LateUpdate drops dead handles and turns a toggle on when one is required and
 * none is.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace sip {

void ToggleGroup::Register(Toggle& toggle) {
    for (auto& h : toggles_)
        if (h == &toggle) return;
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Handle<Toggle>& h) { return !h || h == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
    // Handles: a listener of one toggle may destroy another.
    std::vector<Handle<Toggle>> members = toggles_;
    // SetIsOn(false) does not come back here, since a toggle notifies its group only when it goes
    // on.
    for (auto& h : members)
        if (Toggle* t = h.get(); t && t != &on && t->isOn()) t->SetIsOn(false);
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& h : toggles_)
        if (Toggle* t = h.get()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    // Asked every frame: walks the members in place instead of listing them.
    for (auto& h : toggles_)
        if (Toggle* t = h.get(); t && t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::LateUpdate() {
    std::erase_if(toggles_, [](const Handle<Toggle>& h) { return !h; });
    if (!allowSwitchOff && !AnyTogglesOn()) {
        auto list = toggles();
        // The first live member to have joined is chosen, and its listeners hear the change. A
        // group without members stays as it is.
        if (!list.empty()) list.front()->SetIsOn(true);
    }
}

}  // namespace sip
