#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace sip {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are screen pixels, origin at the bottom left.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// The input of the current frame, as game code reads it. Values change once per frame, when the
// InputSystem turns what the back end reported into touches with phases.
class Input {
  public:
    // The world's touches: a finger that landed on a full-screen ad, a banner or a UI element that
    // takes input is not listed, for as long as it stays down.
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // The primary pointer: mouse button 0 or the first finger. Other buttons are mouse buttons.
    // It reports every press, wherever it landed; code that acts on it for the world asks
    // UI::IsPointerOverUI() in the frame it went down.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 mousePosition();

    // Keys by SDL key name: "Space", "Left", "Right", "Up", "Down", "Escape", "A", "1"...
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);

    // Device acceleration in units of Earth's gravity; (0, -1, 0) is a phone held upright.
    static glm::vec3 acceleration();
};

}  // namespace sip
