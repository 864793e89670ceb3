/*
 * Turns the safe area from pixels into anchor fractions and stretches the object's rectangle over
 * it.
 */
#include "game/ui/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"

namespace Utils {

void SafeArea::Awake() {
    rectArea = gameObject()->GetComponent<sip::RectTransform>();
    safeArea = sip::Screen::safeArea();
    glm::vec2 screen(static_cast<float>(sip::Screen::width()), static_cast<float>(sip::Screen::height()));
    sip::RectTransform* rt = rectArea.get();
    if (!rt || screen.x <= 0.0f || screen.y <= 0.0f) return;
    // On a 1000 x 2000 screen, an area at (0, 100) of 1000 x 1800 gives anchors (0, 0.05) and (1,
    // 0.95).
    minAnchor = glm::vec2(safeArea.x, safeArea.y) / screen;
    maxAnchor = glm::vec2(safeArea.x + safeArea.z, safeArea.y + safeArea.w) / screen;
    rt->SetAnchors(minAnchor, maxAnchor);
    rt->SetSizeDelta({0.0f, 0.0f});
    rt->SetAnchoredPosition({0.0f, 0.0f});
}

}  // namespace Utils
