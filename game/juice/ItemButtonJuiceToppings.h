#pragma once
#include <functional>

#include "engine/ui/Text.h"
#include "game/juice/ItemButtonJuiceGlasses.h"

namespace game {

// A slot of the topping row: like a glass slot, but each button has ten uses (its own, whatever item
// it offers) that only a rewarded refill restores, and a tap drops the item instead of choosing it.
class ItemButtonJuiceToppings : public ItemButtonJuiceGlasses {
    SIP_COMPONENT(ItemButtonJuiceToppings)
  public:
    static constexpr int maxCount = 10;
    sip::Handle<sip::Text> countText;
    int32_t currentCount = maxCount;

    void Awake() override;
    void SetupData(const ItemData* item, bool optional) override;

    // Spends one use and runs the action; with none left nothing happens.
    void TryUseItem(const std::function<void()>& onSuccessAction);
    // Back to the full count; runs the action if given.
    void TryAddItem(const std::function<void()>& onSuccessAction);

  protected:
    void OnButtonClick() override;
    void Reveal() override;

  private:
    void Refill();
    void UnlockOnly();
    void ShowCountText(bool state);
    void RewriteCount();
};

}  // namespace game
