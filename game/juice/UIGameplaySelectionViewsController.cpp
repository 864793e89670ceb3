/*
 * Redraws the offers of a juice option row whenever it is opened. An Open call switches the row's
 * holder and, when opening, a Setup call copies the catalogue list into a member and sends slots
 * 0, 1 and 2, in that order, through PrepareData. Each pick leaves the copy, so one draw cannot
 * offer the same item twice, and the lock state is asked of DataManager during the draw. Closing a
 * row only hides it.
 */
#include "game/juice/UIGameplaySelectionViewsController.h"

#include <algorithm>

#include "game/core/Helper.h"
#include "game/core/Observer.h"
#include "game/data/DataManager.h"

namespace game {
namespace {

void SetHolder(sip::Handle<sip::GameObject>& holder, bool state) {
    if (sip::GameObject* h = holder.get()) h->SetActive(state);
}

// Without a DataManager an item counts as unlocked.
bool Locked(const ItemData* item) {
    DataManager* dm = DataManager::Instance();
    return dm && dm->IsItemLocked(item->itemType, item->itemId);
}

// Takes the first match in list order, so the result is random only because PrepareData shuffles
// beforehand. Gives null when no item has the wanted lock state.
const ItemData* FirstWhere(const std::vector<const ItemData*>& list, bool locked) {
    auto it = std::find_if(list.begin(), list.end(), [&](const ItemData* i) { return Locked(i) == locked; });
    return it == list.end() ? nullptr : *it;
}

const std::vector<const ItemData*>& CatalogueList(ItemType type) {
    // Static, because the function returns a reference that has to outlive the call even when
    // there is no list to refer to.
    static const std::vector<const ItemData*> none;
    DataManager* dm = DataManager::Instance();
    if (!dm) return none;
    switch (type) {
        case ItemType::Cup:
            return dm->DataListGlasses();
        case ItemType::Fruit:
            return dm->DataListFruits();
        case ItemType::Topping:
            return dm->DataListToppings();
        case ItemType::Decor:
            return dm->DataListDecors();
        default:
            return none;
    }
}

}  // namespace

// The template body can stay in this source file because the four Prepare methods below are what
// instantiate it, one for each button type.
template <class Button>
const ItemData* UIGameplaySelectionViewsController::PrepareData(std::vector<const ItemData*>& candidates,
                                                                std::vector<sip::Handle<Button>>& buttons,
                                                                int index, bool first, bool optional,
                                                                Rule rule) {
    // An exhausted list ends the draw here, before the slot's button is touched.
    if (candidates.empty()) return nullptr;
    Helper::DisruptiveListComponentFree(candidates);
    const ItemData* chosen = nullptr;
    // The first slot accepts an unlocked item only, so the player has something usable in the row.
    if (first) {
        chosen = FirstWhere(candidates, false);
    } else if (rule == Rule::Glasses) {
        // The coin toss comes before the search: on true the locked items are not looked at and
        // the slot goes to an unlocked glass. On false a locked glass is preferred, with an
        // unlocked one as the fallback.
        const ItemData* locked = Helper::RandomBoolean() ? nullptr : FirstWhere(candidates, true);
        chosen = locked ? locked : FirstWhere(candidates, false);
    } else {
        // For example, with one locked and two unlocked fruits left, the locked one is certain to
        // be chosen; once it is gone, the next slot falls back to an unlocked one.
        chosen = FirstWhere(candidates, true);
        if (!chosen) chosen = FirstWhere(candidates, false);
    }
    // An index outside the button list, or a button that no longer exists, skips only this
    // hand-over; the item is still taken out of the candidates and returned.
    if (index >= 0 && static_cast<size_t>(index) < buttons.size())
        if (Button* b = buttons[index].get()) b->SetupData(chosen, optional);
    // Removing by pointer leaves the list unchanged when nothing was chosen.
    candidates.erase(std::remove(candidates.begin(), candidates.end(), chosen), candidates.end());
    return chosen;
}

void UIGameplaySelectionViewsController::OpenGlassOption(bool state) {
    SetHolder(holderGlasses, state);
    if (state) SetupGlass();
}

void UIGameplaySelectionViewsController::OpenFruitOption(bool state) {
    SetHolder(holderFruits, state);
    if (state) SetupFruit();
}

void UIGameplaySelectionViewsController::OpenToppingOption(bool state) {
    SetHolder(holderToppings, state);
    if (state) SetupTopping();
}

void UIGameplaySelectionViewsController::OpenDecorOption(bool state) {
    SetHolder(holderDecors, state);
    if (state) SetupDecor();
}

void UIGameplaySelectionViewsController::SetupGlass() {
    // This is a copy, since the draw shuffles and erases; the catalogue's own list has to stay
    // whole for the next opening.
    m_glassesList = CatalogueList(ItemType::Cup);
    // The first glass belongs to the other mode's look and is never offered here.
    if (!m_glassesList.empty()) m_glassesList.erase(m_glassesList.begin());
    PrepareGlassData(0, true, false);
    PrepareGlassData(1, false, false);
    PrepareGlassData(2, false, true);
}

void UIGameplaySelectionViewsController::SetupFruit() {
    m_fruitList = CatalogueList(ItemType::Fruit);
    // Slot 0 has to draw first. Slots 1 and 2 fall back to unlocked items when the locked ones run
    // out, and could otherwise use up the only unlocked fruit.
    PrepareFruitData(0, true, false);
    PrepareFruitData(1, false, false);
    PrepareFruitData(2, false, true);
}

void UIGameplaySelectionViewsController::SetupTopping() {
    m_toppingList = CatalogueList(ItemType::Topping);
    PrepareToppingData(0, true, false);
    PrepareToppingData(1, false, false);
    PrepareToppingData(2, false, true);
}

void UIGameplaySelectionViewsController::SetupDecor() {
    m_decorList = CatalogueList(ItemType::Decor);
    PrepareDecorData(0, true, false);
    PrepareDecorData(1, false, false);
    PrepareDecorData(2, false, true);
}

void UIGameplaySelectionViewsController::PrepareGlassData(int index, bool first, bool optional) {
    const ItemData* chosen =
        PrepareData(m_glassesList, listItemJuiceGlasses, index, first, optional, Rule::Glasses);
    // The first offered glass is chosen at once, exactly as a tap would.
    if (first && chosen) Observer::Instance()->Notify(ItemTopic(chosen->itemType), chosen);
}

void UIGameplaySelectionViewsController::PrepareFruitData(int index, bool first, bool optional) {
    PrepareData(m_fruitList, listItemJuiceFruits, index, first, optional, Rule::Others);
}

void UIGameplaySelectionViewsController::PrepareToppingData(int index, bool first, bool optional) {
    PrepareData(m_toppingList, listItemJuiceToppings, index, first, optional, Rule::Others);
}

void UIGameplaySelectionViewsController::PrepareDecorData(int index, bool first, bool optional) {
    PrepareData(m_decorList, listItemJuiceDecors, index, first, optional, Rule::Others);
}

}  // namespace game
