#pragma once

namespace sip {
class Scene;
class GameObject;
}  // namespace sip

namespace content {

// Builds the bubble-tea mode's group ("GameplayNormal", inactive until a recipe is chosen): the
// background and counter, the cups with their walls, both dispenser assemblies with their taps and
// emitters, the straw and topping spots, the drinking boundary and the mode's controllers. Also
// makes the straw and topping templates and binds them to the catalogue.
sip::GameObject* BuildBobaMode(sip::Scene& scene);

}  // namespace content
