#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

namespace sip {

class GameObject;

// A rectangle on the screen in engine screen pixels (origin bottom left).
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 centre() const { return (min + max) * 0.5f; }
};

// Finds where an object is on the screen, for scripts that press or hold a named object. Modules
// register resolvers: the UI toolkit answers for UI elements (their screen rectangle), the renderer
// for scene objects (the main camera's view of the object's position). Resolvers are asked in
// ascending `order`; the first answer wins. Resolvers belong to the running engine and end with it.
class ScreenLocator {
  public:
    using Resolver = std::function<std::optional<ScreenRect>(const GameObject&)>;
    static constexpr int kUiOrder = 0;
    static constexpr int kSceneOrder = 100;

    // Registering a key again replaces its resolver.
    static void Register(const std::string& key, int order, Resolver resolver);
    static void Unregister(const std::string& key);
    static std::optional<ScreenRect> Rect(const GameObject& object);
    static std::optional<glm::vec2> Centre(const GameObject& object);
};

}  // namespace sip
