#pragma once
#include <functional>
#include <string>

#include "engine/core/ScopedConnection.h"
#include "engine/ui/Button.h"
#include "game/boba/BoxBoundary.h"
#include "game/core/CallBackObserver.h"
#include "game/data/ItemData.h"
#include "game/ui/UICelebration.h"

namespace game {

// The payoff of a bubble tea drunk to the last drop. Once the recipe's cup has been poured and then
// drunk until next to nothing is left (the drops that cling to the walls), a banner names the recipe, sparkles burst with a cheer, and the
// recipe counts as made from then on (saved under its own preference key). The banner offers the
// same recipe again or the way back to the recipes.
class FinishedDrink : public sip::Component {
    SIP_COMPONENT(FinishedDrink)
  public:
    // Preference key: the ids of the recipes drunk to the end, joined by commas ("1,4").
    static constexpr const char* kMadeKey = "madeRecipes";
    // A drink counts once this many drops have been poured and at least half as many drunk.
    static constexpr int kEnoughDrops = 40;

    sip::Handle<sip::GameObject> banner;
    sip::Handle<sip::Button> buttonAgain;
    sip::Handle<sip::Button> buttonRecipes;
    sip::Handle<UICelebration> sparkles;
    sip::Handle<BoxBoundary> boundary;  // counts the drops drunk
    // Writes the banner's line for the recipe (the content's texts know the language).
    std::function<void(const BobaItemData&)> onShow;

    static bool IsMade(int recipeId);
    static void MarkMade(int recipeId);

    void Awake() override;
    void Update() override;
    const BobaItemData* recipe() const { return recipe_; }
    bool shown() const;

  private:
    void OnRecipe(const Payload& data);
    void Show();
    void Again();
    void BackToRecipes();
    int LiveDrops(bool& pouring) const;

    sip::ScopedConnection subscription_;
    const BobaItemData* recipe_ = nullptr;
    int mostDrops_ = 0;
    int drunkAtStart_ = 0;
    bool done_ = false;
};

}  // namespace game
