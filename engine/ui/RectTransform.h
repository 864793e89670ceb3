#pragma once
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectMath.h"

namespace sip {

// The rectangle of a UI element inside its parent's rectangle, in canvas units (the canvas scaler's
// reference pixels). Anchors are fractions of the parent's rectangle: with anchorMin == anchorMax
// the element keeps `sizeDelta` as its size; with them apart it stretches, and `sizeDelta` is added
// to the anchored span. The pivot (fractions of the element's own size) is the point that the
// anchored position places, relative to the anchor point, and the point that scale and rotation
// turn about.
//
// The GameObject's Transform stays the truth for position, rotation and scale (tweens move UI
// elements like any object): its local position is the pivot relative to the parent's pivot. When the
// parent's rectangle changes (screen size, new parent) the element keeps its anchored position.
class RectTransform : public Component {
    SIP_COMPONENT(RectTransform)
  public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    // These keep the anchored position.
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 pivot);
    void SetSizeDelta(glm::vec2 sizeDelta) { sizeDelta_ = sizeDelta; }
    // The size the element should have, whatever its anchors (sets sizeDelta from the parent's size).
    void SetSize(glm::vec2 size);

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);

    // Shorthands for scene builders: a fixed-size element at one anchor point...
    void Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f});
    // ...or one stretched over the parent with margins from each edge.
    void Stretch(float left = 0, float right = 0, float top = 0, float bottom = 0);
    // Anchors this element (a child of the canvas) to the screen's safe area.
    void FitToSafeArea();

    // The element's rectangle in its own space (origin at the pivot) and its size, as of the last
    // layout (the UI lays out before input and before drawing).
    const Rect& rect() const { return rect_; }
    glm::vec2 size() const { return rect_.size(); }
    // From the element's space to screen pixels (origin bottom left), as of the last layout.
    const glm::mat3& screenMatrix() const { return screen_; }
    glm::vec2 LocalToScreen(glm::vec2 local) const;
    bool ScreenToLocal(glm::vec2 screen, glm::vec2& local) const;
    // The screen-pixel box around the four corners.
    Rect screenBounds() const;
    bool ContainsScreenPoint(glm::vec2 screen) const;

    // Layout, called by the UI system: fit into the parent's rectangle (in the parent's space)...
    void Fit(const Rect& parentRect);
    // ...or take a place chosen by a layout group or a paged view: `place` in the parent's space.
    void PlaceInLayout(const Rect& parentRect, const Rect& place);
    void SetScreenMatrix(const glm::mat3& m) { screen_ = m; }
    const Rect& parentRect() const { return parentRect_; }
    // The size this element takes inside a parent rectangle.
    glm::vec2 SizeFor(const Rect& parent) const { return SizeIn(parent); }

  private:
    glm::vec2 AnchorReference(const Rect& parent) const;
    glm::vec2 SizeIn(const Rect& parent) const;
    void UpdateRect(const Rect& parent);

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    Rect parentRect_;
    Rect rect_;
    glm::mat3 screen_{1.0f};
};

}  // namespace sip
