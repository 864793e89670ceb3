#pragma once
#include <string>

namespace game {
class DataManager;
}

namespace content {

class ArtManifest;
struct BobaArt;
struct JuiceArt;

// The folder holding art, sounds, the catalogue and data files: $SIP_CONTENT_DIR, or the source tree's.
std::string ContentDir();

// Loads the catalogue, the shipped lock strings, the art's manifest and the geometry the scene
// builders need, and checks that they agree. Returns an empty text, or one line naming the file and
// the field at fault (and the item, for the catalogue); the game must not start then.
std::string LoadGameContent();

// What LoadGameContent read: every picture's pivot, the two modes' geometry.
const ArtManifest& ShippedArt();
const BobaArt& ShippedBobaArt();
const JuiceArt& ShippedJuiceArt();

// Sets DataManager's content fields: the developer switch, the juice lists and the shipped locks.
void FillDataManager(game::DataManager& dataManager);

}  // namespace content
