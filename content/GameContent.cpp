/*
 * Finds the content folder, reads and cross-checks the game's data, and hands it to the scenes and
 * the data manager. LoadGameContent runs the steps in order and stops at the first error text; the
 * catalogue comes first because the art readers and checks look items up in it. Locks and art are
 * kept in per-run storage, from which the Shipped functions and FillDataManager later read, so
 * loading has to come before them.
 */
#include "content/GameContent.h"

#include <SDL2/SDL_filesystem.h>

#include <cstdlib>
#include <filesystem>

#include "content/kit/ArtManifest.h"
#include "content/kit/ContentError.h"
#include "content/kit/ContentJson.h"
#include "content/scenes/BobaArt.h"
#include "content/scenes/JuiceArt.h"
#include "content/ui/Fonts.h"
#include "content/ui/LanguageSwitch.h"
#include "content/ui/Texts.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/PerRun.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/RandomSeeds.h"
#include "engine/core/StartupTrace.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Sprite.h"
#include "game/core/Helper.h"
#include "game/data/Catalogue.h"
#include "game/data/CatalogueLists.h"
#include "game/data/DataManager.h"

namespace content {
namespace {

// Each member is a comma-separated id list as LockString accepts it; an empty one locks nothing.
struct ShippedLocks {
    std::string glasses, straws, toppings, fruits, decors;
};

ShippedLocks& Locks() {
    return sip::PerRun<ShippedLocks>();
}

struct ShippedArtData {
    ArtManifest manifest;
    BobaArt boba;
    JuiceArt juice;
};

ShippedArtData& ArtData() {
    return sip::PerRun<ShippedArtData>();
}

// Ids in decimal without leading zeros, each followed by a comma but the last ("4,6,8"), or empty.
// An id written any other way would never match the item it means, so the item would ship unlocked.
std::string LockString(const ContentJson& field) {
    // Returns the text unchanged once every piece has passed. Empty text skips the loop, since an
    // empty list is allowed.
    const std::string text = field.Text();
    size_t start = 0;
    // The bound includes the size so that a trailing comma is caught: in "4," the second piece
    // starts at 2, equal to the size, and is empty. For "4,6,8" the start goes 0, 2, 4, 6 and the
    // loop ends.
    while (!text.empty() && start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        // Turns down "4,,6", "4, 6", "06" and also a plain "0".
        if (piece.empty() || piece.find_first_not_of("0123456789") != std::string::npos || piece[0] == '0')
            field.Fail("'" + piece + "' is no item id (ids in decimal, separated by single commas)");
        start = end + 1;
    }
    return text;
}

// Toppings in the game's ice range are the ones the art draws as ice.
void CheckIce(const BobaArt& boba, const std::string& file) {
    // The inequality catches both mistakes: ice set on an id outside the range, and ice missing on
    // one inside it. Only toppings present in the art are looked at.
    for (auto& [id, topping] : boba.toppings)
        if (topping.ice != game::IsIceTopping(id))
            throw ContentError("content error: " + file + ": field 'toppings." + std::to_string(id) +
                               ".ice': toppings " + std::to_string(game::kFirstIceToppingId) + " to " +
                               std::to_string(game::kLastIceToppingId) + " are ice, and only they");
}

// Every picture the catalogue names is one of art.json's, so none is missing or outside the art.
void CheckCatalogueSprites(const ArtManifest& manifest, const std::string& catalogueDir) {
    // Needs the shared catalogue to be loaded already. An item with an empty sprite name passes.
    const game::Catalogue& catalogue = game::Catalogue::Shared();
    for (const std::string& list : catalogue.ListNames())
        for (const game::ItemData* item : catalogue.List(list))
            if (!item->itemSprite.empty() && !manifest.Has(item->itemSprite))
                throw ContentError("catalogue error: " + catalogueDir + ": list '" + list + "': item '" +
                                   item->name + "': field 'sprite': no picture '" + item->itemSprite +
                                   "' in art.json");
}

}  // namespace

std::string ContentDir() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("SIP_CONTENT_DIR"); dir && *dir) return dir;
    // Beside the binary: installed under PREFIX/bin with the content in PREFIX/share/sipstudio, or in
    // the build tree with a link to the sources' content. Never the current folder.
    if (char* base = SDL_GetBasePath()) {
        // The path takes its own copy of the text, so SDL's buffer can be freed at once.
        const std::filesystem::path bin(base);
        SDL_free(base);
        for (const std::filesystem::path& dir : {bin / "../share/sipstudio/content", bin / "content"}) {
            std::error_code ec;
            // The error code keeps a missing or unreadable folder from throwing; the search just
            // moves on. The canonical form removes the "..", so
            // /usr/bin/../share/sipstudio/content becomes /usr/share/sipstudio/content.
            if (std::filesystem::is_directory(dir, ec))
                return std::filesystem::weakly_canonical(dir, ec).string();
        }
    }
    // The last resort is a path fixed when the program was built.
    return SIP_CONTENT_DIR;
}

std::string LoadGameContent() {
    // The game's own generator follows --seed like the engine's.
    sip::RandomSeeds::Register("game.Helper", [](uint64_t seed) { game::Helper::Seed(seed); });
    sip::Sprite::SetArtRoot(ContentDir() + "/art");
    sip::AudioClip::SetFolder(ContentDir() + "/sounds");
    const std::string catalogueDir = ContentDir() + "/catalogue";
    std::string err = game::Catalogue::Shared().Load(catalogueDir);
    if (!err.empty()) return err;
    // A list missing from the files is reported here, before anything asks for it by name.
    for (const char* list : game::CatalogueLists::all)
        if (!game::Catalogue::Shared().HasList(list))
            return "catalogue error: " + catalogueDir + ": no file holds the list '" + list + "'";
    // Only ContentError becomes a returned text; any other exception leaves the function.
    try {
        const ContentJson locks = ContentJson::Read(ContentDir() + "/data/locks.json");
        // Locks and art are filled into locals and moved into per-run storage only after every
        // check in this block has passed, so a throw leaves the stored ones as they were. The
        // catalogue is different: it has already been loaded in place.
        ShippedLocks loadedLocks;
        for (auto [field, target] : {std::pair{"lockedGlassIds", &loadedLocks.glasses},
                                     std::pair{"lockedStrawIds", &loadedLocks.straws},
                                     std::pair{"lockedToppingIds", &loadedLocks.toppings},
                                     std::pair{"lockedFruitIds", &loadedLocks.fruits},
                                     std::pair{"lockedDecorIds", &loadedLocks.decors}})
            *target = LockString(locks[field]);
        const std::string art = ContentDir() + "/art";
        ShippedArtData loaded;
        // The manifest is read first because the boba and juice readers and the sprite check all
        // take it.
        loaded.manifest = ArtManifest::Read(ContentJson::Read(art + "/art.json"));
        loaded.boba = BobaArt::Read(art, loaded.manifest, game::Catalogue::Shared());
        CheckIce(loaded.boba, art + "/boba/toppings/toppings.json");
        CheckCatalogueSprites(loaded.manifest, catalogueDir);
        loaded.juice = JuiceArt::Read(art, catalogueDir, loaded.manifest, game::Catalogue::Shared());
        Locks() = std::move(loadedLocks);
        ArtData() = std::move(loaded);
    } catch (const ContentError& e) {
        return e.what();
    }
    if (std::string textsError = ui::Texts::Load(ContentDir() + "/data/texts"); !textsError.empty())
        return textsError;
    {
        // The inner block ends the scope as soon as the fonts are loaded, or on the early return,
        // so the language choice below is not counted as font time.
        sip::StartupTrace::Scope timed(sip::StartupTrace::Part::Fonts);
        if (std::string fontsError = ui::Fonts::Load(ContentDir() + "/settings/fonts.json");
            !fontsError.empty())
            return fontsError;
    }
    // Runs last, once the texts are loaded. With LANG unset, Choose receives a null pointer for
    // it.
    ui::Texts::SetCurrent(ui::LanguageSwitch::Choose(sip::LaunchOptions::Current().language,
                                                     sip::PreferenceStore::Current(), std::getenv("LANG")));
    return {};
}

const ArtManifest& ShippedArt() {
    return sip::PerRunOrDefaults<ShippedArtData>().manifest;
}

const BobaArt& ShippedBobaArt() {
    return sip::PerRunOrDefaults<ShippedArtData>().boba;
}

const JuiceArt& ShippedJuiceArt() {
    return sip::PerRunOrDefaults<ShippedArtData>().juice;
}

// Call after LoadGameContent: the lists come from the shared catalogue and the locks from per-run
// storage, both filled there. The cheat switch comes from the launch options instead.
void FillDataManager(game::DataManager& dm) {
    auto& cat = game::Catalogue::Shared();
    dm.cheat = sip::LaunchOptions::Current().cheat;
    dm.dataListToppings = cat.List(game::CatalogueLists::juiceToppings);
    dm.dataListGlasses = cat.List(game::CatalogueLists::juiceGlasses);
    dm.dataListStraws = cat.List(game::CatalogueLists::juiceStraws);
    dm.dataListFruits = cat.List(game::CatalogueLists::juiceFruits);
    dm.dataListDecors = cat.List(game::CatalogueLists::juiceDecors);
    dm.lockedGlassIds = Locks().glasses;
    dm.lockedStrawIds = Locks().straws;
    dm.lockedToppingIds = Locks().toppings;
    dm.lockedFruitIds = Locks().fruits;
    dm.lockedDecorIds = Locks().decors;
}

}  // namespace content
