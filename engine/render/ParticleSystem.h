#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/NotCopied.h"
#include "engine/core/ScopedConnection.h"
#include "engine/render/Sprite.h"

namespace sip {

// A small effect of short-lived pictures: a burst of particles leaves the object's position in random
// directions, slows down, shrinks and fades, and is drawn by the cameras that show the object's layer.
// Game code may read and move the live particles (an attraction towards a target).
class ParticleSystem : public Component {
    SIP_COMPONENT(ParticleSystem)
  public:
    struct Particle {
        glm::vec3 position{0.0f};  // world units
        glm::vec3 velocity{0.0f};  // world units per second
        float size = 0.3f;         // world units, at birth
        float age = 0.0f;          // seconds
        float lifetime = 1.0f;     // seconds
        float rotation = 0.0f;     // degrees
    };

    std::shared_ptr<const Sprite> sprite;  // none: round dots of `color`
    Color color = Color::White();
    int burstCount = 24;  // particles of a burst
    bool burstOnEnable = true;
    float minSpeed = 2.0f, maxSpeed = 6.0f;  // world units per second at birth
    float minSize = 0.2f, maxSize = 0.5f;
    float lifetime = 2.5f;  // seconds
    float damping = 2.0f;   // fraction of the speed lost per second
    int sortingOrder = 50;

    void Emit(int count);
    int particleCount() const { return particles_.get() ? static_cast<int>(particles_.get()->size()) : 0; }
    // Copies the live particles into `out` (resized to their number); SetParticles writes them back.
    int GetParticles(std::vector<Particle>& out) const;
    void SetParticles(const std::vector<Particle>& in);
    void Clear() { Live().clear(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    std::vector<Particle>& Live();
    // Shared with the drawer the render system calls, which reads them only while they exist.
    NotCopied<std::shared_ptr<std::vector<Particle>>> particles_;
    ScopedConnection drawer_;  // a copy draws through its own
};

}  // namespace sip
