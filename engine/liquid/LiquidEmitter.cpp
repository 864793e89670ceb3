#include "engine/liquid/LiquidEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/liquid/LiquidParticle.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace sip {
namespace {

constexpr float kRadPerDeg = 3.14159265358979f / 180.0f;
// Nozzle slots sit this many diameters apart, and a slot is free when nothing solid is within this
// margin of a new drop: Box2D's broad phase degrades badly on bodies created overlapping.
constexpr float kSlotSpacing = 1.1f;
constexpr float kClearance = 1.05f;

glm::vec2 Rotate(glm::vec2 v, float degrees) {
    float c = std::cos(degrees * kRadPerDeg), s = std::sin(degrees * kRadPerDeg);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

LiquidEmitter::LiquidEmitter(const LiquidEmitter& other)
    : Component(other),
      emissionRate(other.emissionRate),
      particleCount(other.particleCount),
      looping(other.looping),
      particleRadius(other.particleRadius),
      nozzleWidth(other.nozzleWidth),
      particleMaterial(other.particleMaterial),
      particleDensity(other.particleDensity),
      particleDamping(other.particleDamping),
      initialVelocity(other.initialVelocity),
      spread(other.spread),
      layer(other.layer),
      fillColor(other.fillColor) {}

void LiquidEmitter::StartEmitting() {
    emitting_ = true;
}

void LiquidEmitter::StopEmitting() {
    emitting_ = false;
    budget_ = 0.0f;
}

void LiquidEmitter::Restore() {
    StopEmitting();
    // Deactivating hands each drop back through Returned(); the pool itself does not change.
    for (size_t i = 0; i < pool_.size(); ++i)
        if (LiquidParticle* p = pool_[i].get(); p && p->gameObject()->activeSelf()) {
            p->MarkTakenBack();
            p->gameObject()->SetActive(false);
        }
    emitted_ = 0;
    nextSlot_ = 0;
}

int LiquidEmitter::SlotCount() const {
    float d = 2.0f * particleRadius * kSlotSpacing;
    if (!(d > 0.0f)) return 1;
    return 1 + static_cast<int>(std::max(0.0f, nozzleWidth) / d);
}

void LiquidEmitter::FixedUpdate() {
    if (!emitting_) return;
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return;
    int slots = SlotCount();
    // A blocked nozzle does not save up a burst.
    budget_ =
        std::min(budget_ + std::max(0.0f, emissionRate) * Time::fixedDeltaTime(), static_cast<float>(slots));
    while (budget_ >= 1.0f) {
        if (!looping && emitted_ >= particleCount) {
            StopEmitting();
            return;
        }
        if (live_ >= particleCount || !EmitOne(*world)) return;
        budget_ -= 1.0f;
    }
}

bool LiquidEmitter::EmitOne(PhysicsWorld& world) {
    Transform& t = transform();
    glm::vec3 origin = t.position();
    float angle = t.rotation();
    glm::vec2 right = Rotate({1.0f, 0.0f}, angle);
    int slots = SlotCount();
    float spacing = 2.0f * particleRadius * kSlotSpacing;
    LayerMask solid = world.GetLayerCollisionMask(layer);
    for (int tries = 0; tries < slots; ++tries) {
        int slot = nextSlot_;
        nextSlot_ = (nextSlot_ + 1) % slots;
        float along = (static_cast<float>(slot) - 0.5f * static_cast<float>(slots - 1)) * spacing;
        glm::vec2 at = glm::vec2(origin.x, origin.y) + right * along;
        if (world.OverlapCircle(at, particleRadius * kClearance, solid, false)) continue;

        LiquidParticle* p = NextFree();
        if (!p) p = MakeParticle();
        if (!p) return false;
        GameObject* go = p->gameObject();
        go->SetLayer(layer);
        go->transform().SetPosition({at.x, at.y, origin.z});
        p->color = fillColor;
        p->radius = particleRadius;
        go->SetActive(true);
        float turn = spread > 0.0f ? Random::Range(-0.5f * spread, 0.5f * spread) : 0.0f;
        if (auto* rb = go->GetComponent<Rigidbody2D>())
            rb->SetVelocity(Rotate(initialVelocity, angle + turn));
        ++emitted_;
        return true;
    }
    return false;
}

LiquidParticle* LiquidEmitter::NextFree() {
    while (!free_.empty()) {
        LiquidParticle* p = free_.back().get();
        free_.pop_back();
        if (!p) continue;
        p->inFreeList = false;
        if (!p->gameObject()->activeSelf()) return p;
    }
    return nullptr;
}

LiquidParticle* LiquidEmitter::MakeParticle() {
    if (static_cast<int>(pool_.size()) >= particleCount || !gameObject()->scene()) return nullptr;
    GameObject* go = GameObject::Create(gameObject()->name() + "_Particle", gameObject()->scene());
    go->SetActive(false);
    go->SetTag(LiquidParticle::kTag);
    go->SetLayer(layer);
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->useAutoMass = true;
    rb->freezeRotation = true;
    rb->linearDamping = particleDamping;
    auto* circle = go->AddComponent<CircleCollider2D>();
    circle->radius = particleRadius;
    circle->density = particleDensity;
    circle->material = particleMaterial;
    auto* p = go->AddComponent<LiquidParticle>();
    p->SetEmitter(this);
    p->radius = particleRadius;
    p->poolIndex = pool_.size();
    pool_.emplace_back(p);
    return p;
}

void LiquidEmitter::Taken(LiquidParticle&) {
    ++live_;
}

void LiquidEmitter::Returned(LiquidParticle& p) {
    --live_;
    if (!p.inFreeList) {
        p.inFreeList = true;
        free_.emplace_back(&p);
    }
}

void LiquidEmitter::Forget(LiquidParticle& p) {
    size_t i = p.poolIndex;
    if (i >= pool_.size() || pool_[i].get() != &p) return;
    pool_[i] = pool_.back();
    if (LiquidParticle* moved = pool_[i].get()) moved->poolIndex = i;
    pool_.pop_back();
    p.poolIndex = static_cast<size_t>(-1);
    // Its entry in the free list reads empty once it is gone and is skipped there.
}

void LiquidEmitter::OnDestroy() {
    Engine& engine = Engine::Get();
    if (engine.tearingDown()) return;
    // The drops belong to the emitter; they go with it.
    std::vector<Handle<LiquidParticle>> drops = std::move(pool_);
    pool_.clear();
    free_.clear();
    for (auto& h : drops)
        if (LiquidParticle* p = h.get()) {
            p->SetEmitter(nullptr);
            engine.Destroy(p->gameObject());
        }
}

}  // namespace sip
