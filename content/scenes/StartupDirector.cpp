#include "content/scenes/StartupDirector.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/LaunchOptions.h"
#include "game/boba/IngredientController.h"
#include "game/core/Observer.h"
#include "game/data/Catalogue.h"
#include "game/shell/GameManager.h"

namespace content {

void StartupDirector::Start() {
    const auto& options = sip::LaunchOptions::Current();
    if (options.startMode == "juice") {
        game::GameManager::Instance()->PrepareJuiceGame(true);
        if (sip::GameObject* panel = sip::Engine::Get().FindByPath("panelGameplayJuice", true))
            panel->SetActive(true);
        return;
    }
    const auto& recipes = game::Catalogue::Shared().List("bobaRecipes");
    int wanted = options.startMode == "boba" && options.startRecipe > 0 ? options.startRecipe : 1;
    for (size_t i = 0; i < recipes.size(); ++i)
        if (recipes[i]->itemId == wanted) recipe_ = static_cast<int>(i);
    if (recipes.empty()) return;
    if (recipes[recipe_]->itemId != wanted)
        sip::Log::Warning("There is no recipe " + std::to_string(wanted) + "; starting with recipe " +
                          std::to_string(recipes[recipe_]->itemId) + ".");
    game::Observer::Instance()->Notify(game::ItemTopic(game::ItemType::Boba), recipes[recipe_]);
}

void StartupDirector::Publish(const char* list, int& index, bool (*accept)(const game::ItemData&)) {
    const auto& items = game::Catalogue::Shared().List(list);
    for (size_t tried = 0; tried < items.size(); ++tried) {
        index = (index + 1) % static_cast<int>(items.size());
        if (accept && !accept(*items[index])) continue;
        game::Observer::Instance()->Notify(game::ItemTopic(items[index]->itemType), items[index]);
        return;
    }
}

void StartupDirector::Update() {
    auto isIce = [](const game::ItemData& d) { return d.itemId >= 13 && d.itemId <= 17; };
    auto notIce = [](const game::ItemData& d) { return !(d.itemId >= 13 && d.itemId <= 17); };
    if (sip::Input::GetKeyDown("C")) Publish("bobaCups", cup_);
    if (sip::Input::GetKeyDown("S")) Publish("bobaStraws", straw_);
    if (sip::Input::GetKeyDown("R")) Publish("bobaRecipes", recipe_);
    // Like the item buttons, wait until the last topping has fallen clear of the spawn area.
    bool clear =
        !game::IngredientController::InstanceExists() || game::IngredientController::Instance()->SpawnAble();
    if (sip::Input::GetKeyDown("T") && clear) Publish("bobaToppings", topping_, notIce);
    if (sip::Input::GetKeyDown("I") && clear) Publish("bobaToppings", ice_, isIce);
}

}  // namespace content
