#include "content/GameContent.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/kit/ArtManifest.h"
#include "content/kit/ContentError.h"
#include "content/kit/ContentJson.h"
#include "content/scenes/BobaArt.h"
#include "content/scenes/JuiceArt.h"
#include "content/ui/Texts.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/PerRun.h"
#include "engine/core/RandomSeeds.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Sprite.h"
#include "game/core/Helper.h"
#include "game/data/Catalogue.h"
#include "game/data/CatalogueLists.h"
#include "game/data/DataManager.h"

namespace content {
namespace {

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

// Toppings in the game's ice range are the ones the art draws as ice.
void CheckIce(const BobaArt& boba, const std::string& file) {
    for (auto& [id, topping] : boba.toppings)
        if (topping.ice != game::IsIceTopping(id))
            throw ContentError("content error: " + file + ": field 'toppings." + std::to_string(id) +
                               ".ice': toppings " + std::to_string(game::kFirstIceToppingId) + " to " +
                               std::to_string(game::kLastIceToppingId) + " are ice, and only they");
}

}  // namespace

std::string ContentDir() {
    if (const char* dir = std::getenv("SIP_CONTENT_DIR"); dir && *dir) return dir;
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
    for (const char* list : game::CatalogueLists::all)
        if (!game::Catalogue::Shared().HasList(list))
            return "catalogue error: " + catalogueDir + ": no file holds the list '" + list + "'";
    std::string file = ContentDir() + "/data/locks.json";
    std::ifstream in(file);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "content error: " + file + ": not a JSON object";
    ShippedLocks& l = Locks();
    for (auto [field, target] :
         {std::pair{"lockedGlassIds", &l.glasses}, std::pair{"lockedStrawIds", &l.straws},
          std::pair{"lockedToppingIds", &l.toppings}, std::pair{"lockedFruitIds", &l.fruits},
          std::pair{"lockedDecorIds", &l.decors}}) {
        if (!j.contains(field) || !j[field].is_string())
            return "content error: " + file + ": field '" + field + "': missing or not a text";
        *target = j[field].get<std::string>();
    }
    try {
        const std::string art = ContentDir() + "/art";
        ShippedArtData loaded;
        loaded.manifest = ArtManifest::Read(ContentJson::Read(art + "/art.json"));
        loaded.boba = BobaArt::Read(art, loaded.manifest, game::Catalogue::Shared());
        CheckIce(loaded.boba, art + "/boba/toppings/toppings.json");
        loaded.juice = JuiceArt::Read(art, catalogueDir, loaded.manifest, game::Catalogue::Shared());
        ArtData() = std::move(loaded);
    } catch (const ContentError& e) {
        return e.what();
    }
    return ui::Texts::Load(ContentDir() + "/data/texts.json");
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
