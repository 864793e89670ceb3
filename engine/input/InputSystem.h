#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/AccelerationSource.h"
#include "engine/input/Input.h"

namespace sip {

// Turns the raw state that a back end (SDL events, a script, a test) reports into the frame's
// touches, pointer and keys. A finger pressed and lifted between two frames still shows Began in
// one frame and Ended in the next, so no tap is lost.
class InputSystem final : public EngineSystem {
  public:
    InputSystem();
    static InputSystem* Current();

    // Raw reports, applied at the start of the next frame. Positions: screen pixels, bottom-left origin.
    void FingerDown(int fingerId, glm::vec2 position);
    void FingerMove(int fingerId, glm::vec2 position);
    void FingerUp(int fingerId);
    void FingerCancel(int fingerId);
    void PointerButton(int button, bool down);
    void PointerMove(glm::vec2 position);
    void KeyDown(const std::string& name);
    void KeyUp(const std::string& name);
    void ReleaseAll();

    void SetAccelerationSource(std::unique_ptr<AccelerationSource> source) { accel_ = std::move(source); }
    AccelerationSource* accelerationSource() const { return accel_.get(); }
    // Shorthand: a fixed acceleration from now on (scripts, tests).
    void SetAcceleration(glm::vec3 value);

    void BeginFrame() override;

    // Frame state, read through Input.
    const std::vector<Touch>& touches() const { return touches_; }
    bool buttonHeld(int b) const;
    bool buttonDown(int b) const;
    bool buttonUp(int b) const;
    glm::vec2 pointerPosition() const { return pointer_; }
    bool keyHeld(const std::string& k) const { return keysHeld_.count(k) != 0; }
    bool keyDown(const std::string& k) const { return keysDown_.count(k) != 0; }
    bool keyUp(const std::string& k) const { return keysUp_.count(k) != 0; }
    glm::vec3 acceleration() const { return acceleration_; }
    // Fingers currently held (raw), for the state dump and the tilt indicator.
    bool fingerHeld(int id) const;
    // Keys held right now (raw), by name.
    const std::set<std::string>& heldKeys() const { return rawKeys_; }

  private:
    struct Finger {
        bool down = false;  // raw: held right now
        bool cancelled = false;
        bool began = false;     // Began has been reported
        bool finished = false;  // Ended or Canceled has been reported; dropped next frame
        glm::vec2 position{0.0f};
        glm::vec2 reported{0.0f};
    };
    struct Event {
        enum Kind { Down, Move, Up, Cancel, ButtonDown, ButtonUp, PointerMove, KeyDown, KeyUp } kind;
        int id = 0;
        glm::vec2 position{0.0f};
        std::string key;
    };

    std::vector<Event> events_;
    std::map<int, Finger> fingers_;
    std::vector<Touch> touches_;
    bool rawButtons_[3] = {false, false, false};
    bool buttons_[3] = {false, false, false};
    bool prevButtons_[3] = {false, false, false};
    std::vector<int> deferredButtonUps_;
    glm::vec2 rawPointer_{0.0f};
    glm::vec2 pointer_{0.0f};
    std::set<std::string> rawKeys_, keysHeld_, keysDown_, keysUp_;
    std::unique_ptr<AccelerationSource> accel_;
    glm::vec3 acceleration_{0.0f, -1.0f, 0.0f};
};

}  // namespace sip
