#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/data/ItemData.h"

namespace game {

// One fruit dropped into the blender: its catalogue record (whose colour the juice takes), how long
// it takes to blend, and the path it is drawn along while blending.
class Fruit : public sip::Component {
    SIP_COMPONENT(Fruit)
  public:
    const ItemData* fruitData = nullptr;
    float duration = 2.0f;  // seconds of blending
    sip::Handle<sip::Rigidbody2D> body;
    glm::vec3 startPosition{0.0f};
    glm::vec3 startScale{1.0f};  // remembered with the start position
    bool isUpdatePosition = false;
    // The share of its size left when it reaches the blades.
    static constexpr float kBlendedScale = 0.2f;

    void Awake() override;
    // The first knock of a dropped fruit is heard.
    void OnCollisionEnter2D(const sip::Collision2D& collision) override;

    // Takes the fruit out of the simulation so it no longer falls.
    void RemovePhysicsBody();
    sip::Color GetFruitColor() const;
    float GetDuration() const { return duration; }
    // The first call remembers where blending starts; later calls do nothing.
    void UpdatePosition();
    // Places the fruit a share `t` (clamped to 0..1) of the way from its start to `targetPosition`,
    // shrunk as far: it is cut up on its way into the blades.
    void Move(glm::vec3 targetPosition, float t);

  private:
    bool landed_ = false;
};

}  // namespace game
