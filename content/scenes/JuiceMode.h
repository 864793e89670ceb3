#pragma once

namespace sip {
class Scene;
class GameObject;
}  // namespace sip

namespace content {

// Builds the fruit-juice mode's world group ("GameplayJuice", inactive until the mode is entered):
// the blender with its jar, blade, lid and spout emitter, the fruit spawn point above it, the glasses
// below it on the counter with the topping spawner, the decoration sweep and the drinking boundary
// around them, and GameManagerJuice. Also makes the fruit, topping and decoration templates and
// binds them to the catalogue.
sip::GameObject* BuildJuiceMode(sip::Scene& scene);

}  // namespace content
