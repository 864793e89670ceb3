#pragma once
#include <string>

namespace game {
class DataManager;
}

namespace content {

// The folder holding art, sounds, the catalogue and data files: $SIP_CONTENT_DIR, or the source tree's.
std::string ContentDir();

// Loads the catalogue and the shipped lock strings. Returns an empty text, or one line naming the
// file, the item and the field at fault; the game must not start then.
std::string LoadGameContent();

// Sets DataManager's content fields: the developer switch, the juice lists and the shipped locks.
void FillDataManager(game::DataManager& dataManager);

}  // namespace content
