/*
 * Draws two independent aids over the game: a gravity dial while keyboard tilt is the active
 * source and off upright, and finger markers on request. Install hooks Draw into the renderer, and
 * Draw looks up the current InputSystem on each call, so it keeps no state between frames.
 */
#include "engine/input/InputOverlay.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/input/DeviceAcceleration.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"

namespace sip {
namespace {

const Color kFingerColors[] = {
    {1.0f, 0.25f, 0.63f, 0.85f}, {0.2f, 0.8f, 1.0f, 0.85f}, {1.0f, 0.85f, 0.2f, 0.85f}};

// Keyboard tilt can be the source itself or the fallback inside DeviceAcceleration; the latter
// counts only if the last sample came from the keyboard.
const KeyboardTilt* ActiveKeyboardTilt() {
    InputSystem* in = InputSystem::Current();
    if (!in) return nullptr;
    if (auto* device = dynamic_cast<DeviceAcceleration*>(in->accelerationSource()))
        return device->kind() == DeviceAcceleration::Kind::Keyboard ? &device->keyboard() : nullptr;
    return dynamic_cast<KeyboardTilt*>(in->accelerationSource());
}

void DrawTiltDial(Painter& p, glm::vec3 a) {
    const glm::vec4 safe = Screen::safeArea();
    // Sizes are set for a 1920-pixel-high screen and never shrink below that: height 2400 gives
    // 1.25 and a radius of 70.
    const float scale = std::max(1.0f, float(Screen::height()) / 1920.0f);
    const float radius = 56.0f * scale;
    const glm::vec2 centre{safe.x + safe.z - radius - 24.0f * scale,
                           safe.y + safe.w - radius - 24.0f * scale};
    // A light rim and a dark face read on any background.
    p.FillCircle(centre, radius, {1.0f, 1.0f, 1.0f, 0.6f});
    p.FillCircle(centre, radius - 4.0f * scale, {0.0f, 0.0f, 0.0f, 0.6f});
    p.FillCircle(centre, radius * 0.08f, {1.0f, 1.0f, 1.0f, 0.8f});
    // Gravity in the screen's plane; its length shrinks as the phone lies flatter.
    glm::vec2 g{a.x, a.y};
    // A unit vector in the plane ends at 0.8 of the radius, inside the rim; a roll of 90 degrees
    // points it right.
    glm::vec2 tip = centre + g * (radius * 0.8f);
    p.DrawLine(centre, tip, 6.0f * scale, {1.0f, 0.8f, 0.2f, 1.0f});
    p.FillCircle(tip, 10.0f * scale, {1.0f, 0.8f, 0.2f, 1.0f});
}

}  // namespace

Connection InputOverlay::Install(RenderSystem& render, bool showTouches) {
    return render.AddOverlay(kOrder, [showTouches](Painter& p) { Draw(p, showTouches); });
}

void InputOverlay::Draw(Painter& p, bool showTouches) {
    if (const KeyboardTilt* tilt = ActiveKeyboardTilt(); tilt && !tilt->upright())
        DrawTiltDial(p, Input::acceleration());
    InputSystem* in = InputSystem::Current();
    if (!showTouches || !in) return;
    const float scale = std::max(1.0f, float(Screen::height()) / 1920.0f);
    // Every finger, whichever layer holds it.
    for (const Touch& t : in->touches()) {
        // A lifted finger stays listed for one more frame to report its end; its marker goes at
        // once.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        // Ids from 2 up share the last colour.
        const Color& c = kFingerColors[std::clamp(t.fingerId, 0, 2)];
        p.FillCircle(t.position, 44.0f * scale, {1.0f, 1.0f, 1.0f, 0.5f});
        p.FillCircle(t.position, 36.0f * scale, c);
    }
}

}  // namespace sip
