#pragma once
#include <glm/vec3.hpp>

#include "game/core/Singleton.h"

namespace game {

// While tilting is on, 2D gravity follows the device's acceleration every physics step, so the
// liquid sloshes as the phone tilts; switching it off points gravity straight down at once.
class GravityManager : public Singleton<GravityManager> {
    SIP_COMPONENT(GravityManager)
  public:
    glm::vec3 accelerometerData{0.0f};  // last acceleration read, in units of Earth's gravity
    static constexpr float g = 9.81f;   // metres per second squared
    bool isRegravity = false;

    bool IsRegravity() const { return isRegravity; }
    // The flag alone; gravity changes on the next physics step.
    void SetIsRegravity(bool value) { isRegravity = value; }
    // Sets the flag; switching off also resets gravity straight down at once.
    void AccelerateGravity(bool state);

    void FixedUpdate() override;

  private:
    void Regravity(bool state);
};

}  // namespace game
