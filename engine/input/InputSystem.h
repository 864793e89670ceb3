#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/AccelerationSource.h"
#include "engine/input/Input.h"
#include "engine/input/InputLayer.h"

namespace sip {

// Turns the raw state that a back end (SDL events, a script, a test) reports into the frame's
// touches, pointer and keys. A finger pressed and lifted between two frames still shows Began in
// one frame and Ended in the next, so no tap is lost.
//
// A finger is offered, in the frame it lands, to the overlay's takers, then the UI's; one that
// nobody takes is the world's. It stays with its layer until it lifts, wherever it slides. The
// mouse's button 0 is offered the same way when it goes down. Input (the game's view) lists only the
// world's fingers.
class InputSystem final : public EngineSystem {
  public:
    // Whether a finger landing at a screen point (pixels, origin bottom left) is the layer's.
    using Taker = std::function<bool(glm::vec2 screenPoint)>;

    InputSystem();
    static InputSystem* Current();

    // Offers landing fingers to `take` while the returned token lives. Takers are asked by layer
    // (Overlay, then UI; a World taker is never asked) and within a layer in the order added.
    [[nodiscard]] std::shared_ptr<void> AddTaker(InputLayer layer, Taker take);

    // Raw reports, applied at the start of the next frame. Positions: screen pixels, bottom-left origin.
    void FingerDown(int fingerId, glm::vec2 position);
    void FingerMove(int fingerId, glm::vec2 position);
    void FingerUp(int fingerId);
    void FingerCancel(int fingerId);
    void PointerButton(int button, bool down);
    void PointerMove(glm::vec2 position);
    void KeyDown(const std::string& name);
    void KeyUp(const std::string& name);
    // Mouse wheel notches (x right, y away from the player), summed until the next frame.
    void Wheel(glm::vec2 notches);
    void ReleaseAll();

    void SetAccelerationSource(std::unique_ptr<AccelerationSource> source) { accel_ = std::move(source); }
    AccelerationSource* accelerationSource() const { return accel_.get(); }
    // Shorthand: a fixed acceleration from now on (scripts, tests).
    void SetAcceleration(glm::vec3 value);

    void BeginFrame() override;

    // Frame state, read through Input. touches() are every layer's.
    const std::vector<Touch>& touches() const { return touches_; }
    const std::vector<Touch>& touchesOf(InputLayer layer) const { return byLayer_[int(layer)]; }
    // The layer holding a finger of this frame's touches; World for one that is not listed.
    InputLayer layerOf(int fingerId) const;
    // The layer holding the mouse's button 0: its press now, else its last one.
    InputLayer mouseLayer() const { return mouseLayer_; }
    // The layer holding the primary pointer: finger 0 while it is listed, else the mouse.
    InputLayer pointerLayer() const;
    // Where `layer` was pressed this frame: its first finger that began, else, with no finger on
    // the screen, the mouse's button 0 going down.
    std::optional<glm::vec2> PressBegan(InputLayer layer) const;
    bool buttonHeld(int b) const;
    bool buttonDown(int b) const;
    bool buttonUp(int b) const;
    glm::vec2 pointerPosition() const { return pointer_; }
    bool keyHeld(const std::string& k) const { return keysHeld_.count(k) != 0; }
    bool keyDown(const std::string& k) const { return keysDown_.count(k) != 0; }
    bool keyUp(const std::string& k) const { return keysUp_.count(k) != 0; }
    glm::vec3 acceleration() const { return acceleration_; }
    // This frame's wheel notches.
    glm::vec2 wheel() const { return wheel_; }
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
        InputLayer layer = InputLayer::World;
    };
    struct TakerEntry {
        InputLayer layer;
        std::weak_ptr<void> alive;
        Taker take;
    };
    struct Event {
        enum Kind { Down, Move, Up, Cancel, ButtonDown, ButtonUp, PointerMove, KeyDown, KeyUp } kind;
        int id = 0;
        glm::vec2 position{0.0f};
        std::string key;
    };

    InputLayer Offer(glm::vec2 position);

    std::vector<TakerEntry> takers_;
    std::vector<Event> events_;
    std::map<int, Finger> fingers_;
    std::vector<Touch> touches_;
    std::array<std::vector<Touch>, 3> byLayer_;
    InputLayer mouseLayer_ = InputLayer::World;
    bool mouseWasDown_ = false;
    bool rawButtons_[3] = {false, false, false};
    bool buttons_[3] = {false, false, false};
    bool prevButtons_[3] = {false, false, false};
    std::vector<int> deferredButtonUps_;
    glm::vec2 rawPointer_{0.0f};
    glm::vec2 pointer_{0.0f};
    glm::vec2 rawWheel_{0.0f}, wheel_{0.0f};
    std::set<std::string> rawKeys_, keysHeld_, keysDown_, keysUp_;
    std::unique_ptr<AccelerationSource> accel_;
    glm::vec3 acceleration_{0.0f, -1.0f, 0.0f};
};

}  // namespace sip
