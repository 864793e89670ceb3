#pragma once
#include <memory>
#include <string>

#include "engine/render/Sprite.h"

namespace content {

// A picture of content/art with the pivot that art.json records for it (as LoadGameContent read
// it), so a sprite sits on its object exactly as the art was drawn (cups on their bottom centre,
// taps on the nozzle).
std::shared_ptr<const sip::Sprite> Art(const std::string& path);

}  // namespace content
