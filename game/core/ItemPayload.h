#pragma once
#include "game/core/CallBackObserver.h"
#include "game/data/ItemData.h"

namespace game {

// The catalogue item a bus message carries, or null when it carries something else or nothing.
inline const ItemData* ItemFromPayload(const Payload& p) {
    if (auto* item = std::any_cast<const ItemData*>(&p)) return *item;
    if (auto* boba = std::any_cast<const BobaItemData*>(&p)) return *boba;
    return nullptr;
}

}  // namespace game
