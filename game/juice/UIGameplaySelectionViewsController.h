#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/core/Singleton.h"
#include "game/data/ItemData.h"
#include "game/juice/ItemButtonJuiceDecors.h"
#include "game/juice/ItemButtonJuiceFruits.h"
#include "game/juice/ItemButtonJuiceGlasses.h"
#include "game/juice/ItemButtonJuiceToppings.h"

namespace game {

// The four option rows of the juice flow (glasses, fruits, toppings, decorations), three slots each.
// Opening a row draws anew which catalogue items its slots offer: slot 0 always an unlocked item,
// slots 1 and 2 locked ones while any remain (glasses only half the time), slot 2 hidden until a
// rewarded video is watched. Opening the glass row also selects its first slot at once.
class UIGameplaySelectionViewsController : public Singleton<UIGameplaySelectionViewsController> {
    SIP_COMPONENT(UIGameplaySelectionViewsController)
  public:
    sip::Handle<sip::GameObject> holderGlasses, holderFruits, holderToppings, holderDecors;
    std::vector<sip::Handle<ItemButtonJuiceGlasses>> listItemJuiceGlasses;
    std::vector<sip::Handle<ItemButtonJuiceFruits>> listItemJuiceFruits;
    std::vector<sip::Handle<ItemButtonJuiceToppings>> listItemJuiceToppings;
    std::vector<sip::Handle<ItemButtonJuiceDecors>> listItemJuiceDecors;

    // Candidates of the draw in progress.
    std::vector<const ItemData*> m_glassesList, m_fruitList, m_toppingList, m_decorList;

    void OpenGlassOption(bool state);
    void OpenFruitOption(bool state);
    void OpenToppingOption(bool state);
    void OpenDecorOption(bool state);

    void SetupGlass();
    void SetupFruit();
    void SetupTopping();
    void SetupDecor();
    void PrepareGlassData(int index, bool first, bool optional);
    void PrepareFruitData(int index, bool first, bool optional);
    void PrepareToppingData(int index, bool first, bool optional);
    void PrepareDecorData(int index, bool first, bool optional);

  private:
    enum class Rule { Glasses, Others };
    // Shuffles the candidates, picks the slot's item by `rule`, gives it to the slot's button and
    // takes it out of the candidates. Returns the item given (null when none qualified or no draw).
    template <class Button>
    const ItemData* PrepareData(std::vector<const ItemData*>& candidates,
                                std::vector<sip::Handle<Button>>& buttons, int index, bool first,
                                bool optional, Rule rule);
};

}  // namespace game
