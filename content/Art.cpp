/*
 * Joins sprite loading to the manifest: the path naming a picture also finds its pivot.
 */
#include "content/Art.h"

#include "content/GameContent.h"
#include "content/kit/ArtManifest.h"

namespace content {

std::shared_ptr<const sip::Sprite> Art(const std::string& path) {
    return sip::Sprite::Load(path, 100.0f, ShippedArt().Pivot(path));
}

}  // namespace content
