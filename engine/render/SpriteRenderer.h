#pragma once
#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace sip {

// Draws a Sprite at its object's position, rotation and scale. Renderers draw by sortingLayer,
// then sortingOrder (lower first, so higher values cover lower ones), then farther z first, then
// hierarchy order. The liquid surface takes part in the same order (RenderSystem::SetLiquidSorting).
class SpriteRenderer : public Component {
    SIP_COMPONENT(SpriteRenderer)
  public:
    std::shared_ptr<const Sprite> sprite;
    Color color = Color::White();  // tint, multiplies the picture (alpha fades it)
    bool flipX = false;
    bool flipY = false;
    int sortingLayer = 0;
    int sortingOrder = 0;

    // The picture's world-space box as it is now (rotation included); empty without a sprite.
    Bounds bounds() const;

    // Renderers join the engine's list of what to draw while enabled on an active object.
    void OnEnable() final;
    void OnDisable() final;
};

}  // namespace sip
