#pragma once

namespace sip {
class GameObject;
class Scene;
}  // namespace sip

namespace content {

// The shell's scene objects: "CameraManager" at the origin with the main camera ("Main Camera") and
// the effect camera ("EffectCamera", drawing the Effect layer over the world) at the close zoom, then
// "BackgroundController", the stretched background picture with the default and the random choices.
// Call after PhysicsLayers::Define and before anything that asks for the main camera.
void AddCamerasAndBackground(sip::Scene& scene);

// A burst of stars on the effect camera's layer ("CupSparkles") under `group`, from the top of the
// play area, that gathers into the cup a moment later; it plays each time the group is shown.
void AddCupSparkles(sip::GameObject& group);

}  // namespace content
