#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "content/kit/ContentJson.h"
#include "game/data/Catalogue.h"

namespace content {

// The entry of each item of catalogue list `list` in `entries` (keyed by the item's id), read by
// `read`; an item without its entry fails naming it.
template <class T, class Read>
std::map<int32_t, T> PerItem(const ContentJson& entries, const game::Catalogue& catalogue, const char* list,
                             Read read) {
    std::map<int32_t, T> out;
    for (const game::ItemData* item : catalogue.List(list))
        out[item->itemId] = read(entries[std::to_string(item->itemId)]);
    return out;
}

}  // namespace content
