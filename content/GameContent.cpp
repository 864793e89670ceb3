#include "content/GameContent.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/ui/Texts.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/PerRun.h"
#include "engine/core/RandomSeeds.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Sprite.h"
#include "game/core/Helper.h"
#include "game/data/Catalogue.h"
#include "game/data/DataManager.h"

namespace content {
namespace {

struct ShippedLocks {
    std::string glasses, straws, toppings, fruits, decors;
};

ShippedLocks& Locks() {
    return sip::PerRun<ShippedLocks>();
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
    std::string err = game::Catalogue::Shared().Load(ContentDir() + "/catalogue");
    if (!err.empty()) return err;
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
    return ui::Texts::Load(ContentDir() + "/data/texts.json");
}

void FillDataManager(game::DataManager& dm) {
    auto& cat = game::Catalogue::Shared();
    dm.cheat = sip::LaunchOptions::Current().cheat;
    dm.dataListToppings = cat.List("juiceToppings");
    dm.dataListGlasses = cat.List("juiceGlasses");
    dm.dataListStraws = cat.List("juiceStraws");
    dm.dataListFruits = cat.List("juiceFruits");
    dm.dataListDecors = cat.List("juiceDecors");
    dm.lockedGlassIds = Locks().glasses;
    dm.lockedStrawIds = Locks().straws;
    dm.lockedToppingIds = Locks().toppings;
    dm.lockedFruitIds = Locks().fruits;
    dm.lockedDecorIds = Locks().decors;
}

}  // namespace content
