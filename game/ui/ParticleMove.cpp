/*
 * Copies an effect's particles into a buffer, moves them towards the target and writes them back
 * each frame. OnEnable starts a wait, and its end sets showFx, which lets Update work.
 */
#include "game/ui/ParticleMove.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Time.h"

namespace Utils {

void ParticleMove::OnEnable() {
    showFx = false;
    // One wait per enable: the attraction starts delayMoveTime after it.
    StartCoroutine(IEDelayMove());
}

sip::Routine ParticleMove::IEDelayMove() {
    co_await sip::Wait::RealSeconds(delayMoveTime);
    showFx = true;
}

void ParticleMove::Update() {
    if (!showFx) return;
    sip::ParticleSystem* fx = system.get();
    sip::GameObject* goal = target.get();
    if (!fx || !goal) return;
    fx->GetParticles(particles);
    glm::vec3 to = goal->transform().position();
    // At speed 5 and a step of 0.02 s, t is 0.1; the clamp keeps a high speed from overshooting
    // the target.
    float t = std::clamp(particleSpeed * sip::Time::fixedDeltaTime(), 0.0f, 1.0f);
    for (auto& p : particles)
        if (glm::distance(p.position, to) > 0.1f) p.position += (to - p.position) * t;
    fx->SetParticles(particles);
}

}  // namespace Utils
