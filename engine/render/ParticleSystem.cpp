/*
 * Simulates short-lived particles and draws them as sprites or dots. Emit adds particles to one
 * shared list, Update ages, moves and removes them, and the drawer that OnEnable registers turns
 * the list into Painter calls for the camera it is given. The drawer holds only a weak pointer, so
 * it draws nothing once the list is gone.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"

namespace sip {

// Creates the list on first use. Later calls return the same vector, which the drawer's weak
// pointer relies on.
std::vector<ParticleSystem::Particle>& ParticleSystem::Live() {
    if (!particles_.get()) particles_ = std::make_shared<std::vector<Particle>>();
    return *particles_.get();
}

void ParticleSystem::Emit(int count) {
    glm::vec3 origin = transform().position();
    for (int i = 0; i < count; ++i) {
        Particle p;
        float angle = glm::radians(Random::Range(0.0f, 360.0f));
        float speed = Random::Range(minSpeed, maxSpeed);
        p.position = origin;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0.0f};
        p.size = Random::Range(minSize, maxSize);
        // Lifetimes vary so that a burst does not vanish in one frame: 2.5 gives 2.0 to 2.5
        // seconds.
        p.lifetime = lifetime * Random::Range(0.8f, 1.0f);
        p.rotation = Random::Range(0.0f, 360.0f);
        Live().push_back(p);
    }
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    // Assigned, not rebuilt, so a caller's list keeps its storage from frame to frame.
    if (const auto& live = particles_.get())
        out = *live;
    else
        out.clear();
    return static_cast<int>(out.size());
}

// Replaces the contents, not the vector, so a registered drawer sees the new particles.
void ParticleSystem::SetParticles(const std::vector<Particle>& in) {
    Live() = in;
}

void ParticleSystem::OnEnable() {
    if (burstOnEnable) Emit(burstCount);
    RenderSystem* render = RenderSystem::Current();
    if (!render) return;
    // The list must exist before the weak pointer is taken; without a burst nothing may have made
    // it yet, and an empty weak pointer would never lock.
    Live();
    std::weak_ptr<std::vector<Particle>> live = particles_.get();
    // Sprite and colour are captured by value here, so later changes to the fields show only after
    // the next OnEnable.
    std::shared_ptr<const Sprite> picture = sprite;
    Color tint = color;
    drawer_ = render->AddWorldDrawer(
        0, sortingOrder, gameObject()->layer(),
        [live, picture, tint](Painter& painter, const Camera& camera) {
            auto particles = live.lock();
            if (!particles) return;
            float ppu = camera.pixelsPerUnit();
            for (const Particle& p : *particles) {
                float left = 1.0f - std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
                glm::vec3 s = camera.WorldToScreenPoint(p.position);
                // Shrinks from full size at birth to 0.4 of it at the end; halfway through life
                // the factor is 0.7.
                float size = p.size * ppu * (0.4f + 0.6f * left);
                Color c = tint;
                c.a *= std::min(1.0f, left * 3.0f);  // fades out in the last third of its life
                if (picture) {
                    SpriteQuad q;
                    q.rect = {s.x - size / 2, s.y - size / 2, size, size};
                    q.tint = c;
                    q.rotation = p.rotation;
                    painter.DrawSprite(*picture, q);
                } else {
                    painter.FillCircle({s.x, s.y}, size / 2, c);
                }
            }
        });
}

void ParticleSystem::OnDisable() {
    drawer_.Disconnect();
    Live().clear();
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    // Clamped at 0 so that a long frame stops the particles instead of reversing them: damping 2
    // keeps 0.8 of the speed at dt 0.1, and nothing from dt 0.5 up.
    float keep = std::max(0.0f, 1.0f - damping * dt);
    std::vector<Particle>& live = Live();
    for (Particle& p : live) {
        p.age += dt;
        p.position += p.velocity * dt;
        p.velocity *= keep;
    }
    std::erase_if(live, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace sip
