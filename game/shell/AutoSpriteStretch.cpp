/*
 * Sizes a sprite to the camera's view through its local scale. Awake measures the view once and
 * keeps the resulting scale; Stretch multiplies that kept scale by the current zoom, so Awake has
 * to come first.
 */
#include "game/shell/AutoSpriteStretch.h"

#include <algorithm>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void AutoSpriteStretch::Awake() {
    sip::Camera* camera = sip::Camera::main();
    auto* renderer = gameObject()->GetComponent<sip::SpriteRenderer>();
    if (!camera || !renderer) return;
    glm::vec3 corner = camera->ScreenToWorldPoint(
        {static_cast<float>(sip::Screen::width()), static_cast<float>(sip::Screen::height()), 0.0f});
    glm::vec3 size = renderer->bounds().size;
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    float margin = KeepAspectRatio ? 0.3f : 0.0f;
    float sx = (2.0f * corner.x - margin) / size.x;
    float sy = (2.0f * corner.y - margin) / size.y;
    // The smaller factor wins: a 20 by 30 view and a 10 by 10 sprite give 1.97 and 2.97, so both
    // become 1.97.
    if (KeepAspectRatio) sx = sy = std::min(sx, sy);
    defaultScale = {sx, sy, 1.0f};
    transform().SetLocalScale(defaultScale);
}

void AutoSpriteStretch::Stretch() {
    sip::Camera* camera = sip::Camera::main();
    if (!camera) return;
    transform().SetLocalScale(defaultScale * camera->orthographicSize * scaleFactor);
}

}  // namespace game
