/*
 * Decides frame by frame whether the chosen recipe's cup has been emptied by drinking. OnRecipe
 * opens a round, Update compares the peak of live drops with what is left and with BoxBoundary's
 * count, and Show closes the round until the next recipe arrives. The saved list of made recipes
 * outlives the rounds; ItemButton reads it through IsMade.
 */
#include "game/boba/FinishedDrink.h"

#include <algorithm>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/PreferenceStore.h"
#include "engine/liquidscene/LiquidEmitter.h"
#include "engine/tween/Tweens.h"
#include "game/boba/TapperController.h"
#include "game/core/ItemPayload.h"
#include "game/core/Observer.h"
#include "game/shell/GameManager.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIPopupController.h"

namespace game {
namespace {

// Skips parts that are empty, hold a non-digit or have ten or more digits, so std::stoi cannot
// throw: "1,,x,4" gives 1 and 4.
std::vector<int> MadeIds() {
    std::vector<int> ids;
    std::stringstream list(sip::PreferenceStore::Current().GetString(FinishedDrink::kMadeKey));
    std::string part;
    while (std::getline(list, part, ','))
        if (!part.empty() && part.size() < 10 && part.find_first_not_of("0123456789") == std::string::npos)
            ids.push_back(std::stoi(part));
    return ids;
}

}  // namespace

bool FinishedDrink::IsMade(int recipeId) {
    std::vector<int> ids = MadeIds();
    return std::find(ids.begin(), ids.end(), recipeId) != ids.end();
}

// An id already in the list returns early, so none is added twice. Adding 4 to "1" stores "1,4";
// adding it to an empty list stores "4" without a comma.
void FinishedDrink::MarkMade(int recipeId) {
    if (IsMade(recipeId)) return;
    std::string list = sip::PreferenceStore::Current().GetString(kMadeKey);
    list += (list.empty() ? "" : ",") + std::to_string(recipeId);
    auto& store = sip::PreferenceStore::Current();
    store.SetString(kMadeKey, list);
    store.Flush();
}

void FinishedDrink::Awake() {
    subscription_ = Observer::Instance()->AddObserver(ItemTopic(ItemType::Boba),
                                                      CallBackObserver::Bind(this, &FinishedDrink::OnRecipe));
    if (sip::Button* b = buttonAgain.get()) b->onClick.AddListener([this] { Again(); }, this);
    if (sip::Button* b = buttonRecipes.get()) b->onClick.AddListener([this] { BackToRecipes(); }, this);
}

bool FinishedDrink::shown() const {
    const sip::GameObject* b = banner.get();
    return b && b->activeSelf();
}

// The cast leaves recipe_ null when the payload is no recipe, and Update then does nothing.
void FinishedDrink::OnRecipe(const Payload& data) {
    recipe_ = dynamic_cast<const BobaItemData*>(ItemFromPayload(data));
    mostDrops_ = 0;
    done_ = false;
    // The boundary's count runs on across rounds, so each round keeps its starting value and works
    // with the difference.
    drunkAtStart_ = boundary ? boundary->drunkDrops : 0;
    if (sip::GameObject* b = banner.get()) b->SetActive(false);
}

// Sums the drops of all emitters and sets pouring if at least one still emits. Without a
// TapperController the result is 0 and not pouring.
int FinishedDrink::LiveDrops(bool& pouring) const {
    int live = 0;
    pouring = false;
    if (!TapperController::InstanceExists()) return 0;
    for (const sip::LiquidEmitter* e : TapperController::Instance()->Emitters()) {
        live += e->liveCount();
        pouring = pouring || e->emitting();
    }
    return live;
}

void FinishedDrink::Update() {
    // The banner is hidden during a round, so its parent's state tells whether the screen is
    // showing.
    const sip::GameObject* b = banner.get();
    // Only while the bubble-tea screen is up.
    if (done_ || !recipe_ || !b || !b->transform().parent() || !b->transform().parent()->gameObject()->activeInHierarchy())
        return;
    bool pouring = false;
    const int live = LiveDrops(pouring);
    mostDrops_ = std::max(mostDrops_, live);
    // With a peak of 240 drops the cup is empty at 20 or fewer; with a peak of 60 the twelfth
    // would be 5, so the floor of 10 applies. A peak under 40 cannot finish a round.
    const BoxBoundary* box = boundary.get();
    // A few drops cling to the walls and the straw: a twelfth of the cup left counts as empty.
    if (!box || pouring || box->isDrinking || mostDrops_ < kEnoughDrops || live > std::max(10, mostDrops_ / 12))
        return;
    // Spilled or taken back instead of drunk: no payoff, and a new pour starts the count again.
    if (box->drunkDrops - drunkAtStart_ < kEnoughDrops / 2) {
        // With 100 drops at the start and 115 now, only 15 of the required 20 were drunk. The
        // recipe stays chosen, so a fresh pour can still finish.
        mostDrops_ = 0;
        drunkAtStart_ = box->drunkDrops;
        return;
    }
    Show();
}

void FinishedDrink::Show() {
    // Stops Update from getting here again in the next frame, when the cup is still empty.
    done_ = true;
    MarkMade(recipe_->itemId);
    if (onShow) onShow(*recipe_);
    if (sip::GameObject* b = banner.get()) {
        b->SetActive(true);
        b->transform().SetLocalScale(glm::vec3(0.1f));
        sip::Tweens::ScaleTo(b->transform(), 1.0f, 0.3f).WithEasing(sip::Easing::OutBack).InRealTime();
    }
    if (UICelebration* s = sparkles.get()) s->Play();
}

// Sends the recipe on the topic this component listens to, so OnRecipe hides the banner and resets
// the counts.
void FinishedDrink::Again() {
    if (const BobaItemData* r = recipe_) Observer::Instance()->Notify(ItemTopic(ItemType::Boba), r);
}

void FinishedDrink::BackToRecipes() {
    if (sip::GameObject* b = banner.get()) b->SetActive(false);
    // As the menu's bubble-tea button does, without its interstitial: the recipes over a hidden menu.
    if (GameManager* game = GameManager::Instance()) game->PrepareNormalGame(false);
    if (UIPopupController* popups = UIPopupController::Instance()) popups->OpenPopup(PopupType::ChooseBoba);
    if (UIManager* ui = UIManager::Instance()) ui->OpenMenuPanel(false);
}

}  // namespace game
