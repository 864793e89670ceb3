#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace Utils {

// A short while after it is enabled, pulls the particles of an effect towards a target, each frame a
// fixed fraction of the way (particleSpeed x the physics step); those within 0.1 stay put.
class ParticleMove : public sip::Component {
    SIP_COMPONENT(ParticleMove)
  public:
    sip::Handle<sip::ParticleSystem> system;
    sip::Handle<sip::GameObject> target;
    float particleSpeed = 5.0f;
    float delayMoveTime = 1.0f;  // seconds of real time
    std::vector<sip::ParticleSystem::Particle> particles;
    bool showFx = false;

    void OnEnable() override;
    void Update() override;

  private:
    sip::Routine IEDelayMove();
};

}  // namespace Utils
