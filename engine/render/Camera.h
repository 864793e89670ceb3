#pragma once
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"

namespace sip {

enum class CameraClearFlags { SolidColor, Nothing };

// An orthographic camera looking along +z at its object's position (rotation about z turns the
// view). It fills the whole Screen; cameras draw in order of `depth`, lowest first, so a second
// camera with a higher depth and CameraClearFlags::Nothing draws its layers over the first.
//
// Screen points are pixels of the game's screen, origin at the bottom left; their z is the
// distance along the view axis from the camera.
class Camera : public Component {
    SIP_COMPONENT(Camera)
  public:
    // Half the visible height in world units (10 shows 20 units of height).
    float orthographicSize = 5.0f;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Layers this camera draws (sprites and the liquid by their object's layer).
    LayerMask cullingMask = LayerMask::All();

    // The tag that marks the main camera's object.
    static constexpr const char* kMainTag = "MainCamera";
    // The enabled camera on an active object tagged kMainTag, else the enabled one with the lowest
    // depth; nullptr when there is none.
    static Camera* main();
    // Enabled cameras on active objects, in drawing order (depth, then hierarchy order); valid until
    // the next call.
    static const std::vector<Camera*>& allCameras();

    // Cameras join the engine's list of cameras while enabled on an active object.
    void OnEnable() final;
    void OnDisable() final;

    // Screen width / height.
    float aspect() const;
    // Screen pixels per world unit.
    float pixelsPerUnit() const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    // Viewport points: (0, 0) bottom-left of the screen, (1, 1) top-right.
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    // The 2D affine map world (x, y, 1) -> screen pixels, for drawing many points.
    glm::mat3 worldToScreenMatrix() const;
};

}  // namespace sip
