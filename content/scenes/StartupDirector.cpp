/*
 * Starts the ads manager if there is one, then turns the launch options into a game mode. The
 * juice mode goes straight to the GameManager, while the boba mode finds a recipe in the catalogue
 * and publishes it on the Boba topic; another value leaves things as they are.
 */
#include "content/scenes/StartupDirector.h"

#include "engine/core/Log.h"
#include "engine/platform/LaunchOptions.h"
#include "game/ads/AdsManager.h"
#include "game/core/Observer.h"
#include "game/data/Catalogue.h"
#include "game/data/CatalogueLists.h"
#include "game/shell/GameManager.h"

namespace content {

void StartupDirector::Start() {
    // The loading scene started the SDK already, unless `--start` skipped it; a second Init does nothing.
    if (game::AdsManager* ads = game::AdsManager::Instance()) ads->Init();
    const auto& options = sip::LaunchOptions::Current();
    if (options.startMode == "juice") {
        game::GameManager::Instance()->PrepareJuiceGame(true);
        return;
    }
    if (options.startMode != "boba") return;
    const auto& recipes = game::Catalogue::Shared().List(game::CatalogueLists::bobaRecipes);
    if (recipes.empty()) return;
    // Zero or a negative number means recipe 1. If the wanted number is not in the list, the first
    // recipe stays selected and a warning is logged.
    int wanted = options.startRecipe > 0 ? options.startRecipe : 1;
    const game::ItemData* recipe = recipes.front();
    for (const game::ItemData* r : recipes)
        if (r->itemId == wanted) recipe = r;
    if (recipe->itemId != wanted)
        sip::Log::Warning("There is no recipe " + std::to_string(wanted) + "; starting with recipe " +
                          std::to_string(recipe->itemId) + ".");
    game::Observer::Instance()->Notify(game::ItemTopic(game::ItemType::Boba), recipe);
}

}  // namespace content
