/*
 * Converts points between world units, screen pixels and viewport fractions for an orthographic
 * view, and keeps the enabled cameras sorted for drawing. The conversions read the transform and
 * Screen afresh on each call, so there is nothing to invalidate when either changes. Viewport
 * conversions go through the screen ones, and main() picks from the list that allCameras()
 * rebuilds in storage held by the engine's context.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EnabledComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InsertionSort.h"
#include "engine/platform/Screen.h"

namespace sip {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// A size of zero would make pixelsPerUnit() divide by zero; the floor keeps the scale finite, and
// a negative size acts like its positive twin.
float SafeSize(float size) {
    return std::max(std::abs(size), 1e-4f);
}
// The drawing order of one engine's cameras, kept so that asking for it every frame allocates nothing.
struct CamerasInDrawingOrder {
    std::vector<Camera*> list;
};
}  // namespace

void Camera::OnEnable() {
    EnabledComponents<Camera>::Of(Engine::Get()).Add(*this);
}

void Camera::OnDisable() {
    EnabledComponents<Camera>::Of(Engine::Get()).Remove(*this);
}

const std::vector<Camera*>& Camera::allCameras() {
    static const std::vector<Camera*> none;
    Engine* engine = Engine::Current();
    if (!engine) return none;
    std::vector<Camera*>& out = engine->context().Get<CamerasInDrawingOrder>().list;
    out = EnabledComponents<Camera>::Of(*engine).InHierarchyOrder(*engine);
    // The list arrives in hierarchy order, and the strict comparison leaves cameras of equal depth
    // in that order.
    InsertionSort(out, [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    const std::vector<Camera*>& cameras = allCameras();
    for (Camera* c : cameras)
        if (c->gameObject()->CompareTag(kMainTag)) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

float Camera::aspect() const {
    return float(Screen::width()) / float(std::max(1, Screen::height()));
}

float Camera::pixelsPerUnit() const {
    // A screen 1920 pixels high with size 5 shows 10 units, so one unit is 192 pixels.
    return float(Screen::height()) / (2.0f * SafeSize(orthographicSize));
}

glm::mat3 Camera::worldToScreenMatrix() const {
    const Transform& t = transform();
    glm::vec3 p = t.position();
    // Negated because turning the camera one way turns the picture the other way.
    float a = -t.rotation() * kDegToRad;
    float k = pixelsPerUnit();
    float c = std::cos(a) * k, s = std::sin(a) * k;
    float ox = float(Screen::width()) * 0.5f, oy = float(Screen::height()) * 0.5f;
    // screen = k * R(-rot) * (world - p) + screen centre; glm is column-major.
    glm::mat3 m(1.0f);
    m[0] = {c, s, 0.0f};
    m[1] = {-s, c, 0.0f};
    // This offset makes the camera's own position land exactly on the screen centre.
    m[2] = {ox - (c * p.x - s * p.y), oy - (s * p.x + c * p.y), 1.0f};
    return m;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    glm::vec3 s = worldToScreenMatrix() * glm::vec3(world.x, world.y, 1.0f);
    return {s.x, s.y, world.z - transform().position().z};
}

// Undoes worldToScreenMatrix() step by step: centre, scale, then rotation with the opposite sign.
// On a 1080x1920 screen with size 5 and no rotation, (732, 960) is 192 pixels right of the centre,
// so one unit right of the camera.
glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    const Transform& t = transform();
    glm::vec3 p = t.position();
    float k = pixelsPerUnit();
    float rx = (screen.x - float(Screen::width()) * 0.5f) / k;
    float ry = (screen.y - float(Screen::height()) * 0.5f) / k;
    float a = t.rotation() * kDegToRad;
    float c = std::cos(a), s = std::sin(a);
    return {p.x + c * rx - s * ry, p.y + s * rx + c * ry, p.z + screen.z};
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    glm::vec3 s = WorldToScreenPoint(world);
    return {s.x / float(std::max(1, Screen::width())), s.y / float(std::max(1, Screen::height())), s.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 v) const {
    return ScreenToWorldPoint({v.x * float(Screen::width()), v.y * float(Screen::height()), v.z});
}

}  // namespace sip
