#pragma once

namespace sip {
class Scene;
}

namespace content {

// The shell's scene objects: "CameraManager" at the origin with the main camera ("Main Camera") and
// the effect camera ("EffectCamera", drawing the Effect layer over the world) at the close zoom, then
// "BackgroundController", the stretched background picture with the default and the random choices.
// Call after PhysicsLayers::Define and before anything that asks for the main camera.
void AddCamerasAndBackground(sip::Scene& scene);

}  // namespace content
