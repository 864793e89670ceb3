/*
 * Pours liquid as pooled physics drops: each fixed step adds to a budget, and each whole unit of
 * it places one drop in a clear slot across the nozzle. Drops come from the free list first and
 * are built only while the pool is below its limit. Taken and Returned keep the live count, and
 * Returned also refills the free list. The lists hold handles, so entries of destroyed drops read
 * as null and are skipped.
 */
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

// Positive angles turn anticlockwise: (1, 0) by 90 degrees gives (0, 1).
glm::vec2 Rotate(glm::vec2 v, float degrees) {
    float c = std::cos(degrees * kRadPerDeg), s = std::sin(degrees * kRadPerDeg);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void LiquidEmitter::StartEmitting() {
    run_->emitting = true;
}

void LiquidEmitter::StopEmitting() {
    run_->emitting = false;
    // A leftover fraction would otherwise count towards the next start.
    run_->budget = 0.0f;
}

void LiquidEmitter::Restore() {
    StopEmitting();
    // Deactivating hands each drop back through Returned(); the pool itself does not change.
    for (size_t i = 0; i < run_->pool.size(); ++i)
        if (LiquidParticle* p = run_->pool[i].get(); p && p->gameObject()->activeSelf()) {
            // Marked before deactivation, so the mark is already there when the drop is handed
            // back.
            p->MarkTakenBack();
            p->gameObject()->SetActive(false);
        }
    // A non-looping emitter may pour its full count again. The live count is not reset here,
    // because Returned lowers it drop by drop.
    run_->emitted = 0;
    run_->nextSlot = 0;
}

int LiquidEmitter::SlotCount() const {
    float d = 2.0f * particleRadius * kSlotSpacing;
    if (!(d > 0.0f)) return 1;
    // A radius of 0.1 gives a pitch of 0.22, so a nozzle 1.0 wide has 1 + 4 = 5 slots.
    return 1 + static_cast<int>(std::max(0.0f, nozzleWidth) / d);
}

void LiquidEmitter::FixedUpdate() {
    if (!run_->emitting) return;
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return;
    int slots = SlotCount();
    // A blocked nozzle does not save up a burst.
    run_->budget = std::min(run_->budget + std::max(0.0f, emissionRate) * Time::fixedDeltaTime(),
                            static_cast<float>(slots));
    // At 120 drops a second and a 0.02 s step, five slots gain 2.4: two drops leave and 0.4
    // carries over.
    while (run_->budget >= 1.0f) {
        // Without looping the limit is on drops poured in total; with it, only on drops live at
        // once.
        if (!looping && run_->emitted >= particleCount) {
            StopEmitting();
            return;
        }
        // A failed attempt costs no budget, so the next step tries again.
        if (run_->live >= particleCount || !EmitOne(*world)) return;
        run_->budget -= 1.0f;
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
        int slot = run_->nextSlot;
        // The turn is kept between calls, so successive drops move along the nozzle, and a blocked
        // slot is passed over.
        run_->nextSlot = (run_->nextSlot + 1) % slots;
        // Centres the row on the emitter: three slots lie at -1, 0 and +1 spacings, a single one
        // at 0.
        float along = (static_cast<float>(slot) - 0.5f * static_cast<float>(slots - 1)) * spacing;
        glm::vec2 at = glm::vec2(origin.x, origin.y) + right * along;
        // Tested before a drop is fetched, so a blocked slot takes nothing from the free list.
        if (world.OverlapCircle(at, particleRadius * kClearance, solid, false)) continue;

        LiquidParticle* p = NextFree();
        if (!p) p = MakeParticle();
        if (!p) return false;
        GameObject* go = p->gameObject();
        go->SetLayer(layer);
        // A reused drop still has its last position and colour, so these are set while it is
        // inactive.
        go->transform().SetPosition({at.x, at.y, origin.z});
        p->color = fillColor;
        p->radius = particleRadius;
        go->SetActive(true);
        // `spread` is the full angle: 20 turns the velocity by at most 10 degrees either way.
        float turn = spread > 0.0f ? Random::Range(-0.5f * spread, 0.5f * spread) : 0.0f;
        if (auto* rb = go->GetComponent<Rigidbody2D>())
            rb->SetVelocity(Rotate(initialVelocity, angle + turn));
        ++run_->emitted;
        return true;
    }
    return false;
}

LiquidParticle* LiquidEmitter::NextFree() {
    while (!run_->free.empty()) {
        LiquidParticle* p = run_->free.back().get();
        run_->free.pop_back();
        if (!p) continue;
        // Cleared on leaving the list, or Returned would not list this drop again. An entry that
        // is already active is dropped from the list too.
        p->inFreeList = false;
        if (!p->gameObject()->activeSelf()) return p;
    }
    return nullptr;
}

LiquidParticle* LiquidEmitter::MakeParticle() {
    // The pool counts idle and live drops together, so this caps how many bodies exist.
    if (static_cast<int>(run_->pool.size()) >= particleCount || !gameObject()->scene()) return nullptr;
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
    // This is the index the drop is about to take, so it must be read before the append. Forget
    // relies on it.
    p->poolIndex = run_->pool.size();
    run_->pool.emplace_back(p);
    return p;
}

void LiquidEmitter::Taken(LiquidParticle&) {
    ++run_->live;
}

void LiquidEmitter::Returned(LiquidParticle& p) {
    --run_->live;
    // The flag keeps a drop returned twice from being listed twice.
    if (!p.inFreeList) {
        p.inFreeList = true;
        run_->free.emplace_back(&p);
    }
}

void LiquidEmitter::Forget(LiquidParticle& p) {
    size_t i = p.poolIndex;
    // Makes a repeated call, or one after OnDestroy has emptied the pool, do nothing.
    if (i >= run_->pool.size() || run_->pool[i].get() != &p) return;
    // Fills the gap with the last entry instead of shifting the rest: forgetting index 1 of 4
    // moves entry 3 to 1. Pool order is therefore not stable.
    run_->pool[i] = run_->pool.back();
    if (LiquidParticle* moved = run_->pool[i].get()) moved->poolIndex = i;
    run_->pool.pop_back();
    p.poolIndex = static_cast<size_t>(-1);
    // Its entry in the free list reads empty once it is gone and is skipped there.
}

void LiquidEmitter::OnDestroy() {
    Engine& engine = Engine::Get();
    if (engine.tearingDown()) return;
    // The drops belong to the emitter; they go with it.
    std::vector<Handle<LiquidParticle>> drops = std::move(run_->pool);
    // The drops are walked from a local list, so a Forget during destruction cannot alter the list
    // being walked.
    run_->pool.clear();
    run_->free.clear();
    for (auto& h : drops)
        if (LiquidParticle* p = h.get()) {
            // Detached first, so the drop no longer points at this emitter when it is destroyed.
            p->SetEmitter(nullptr);
            p->MarkTakenBack();
            engine.Destroy(p->gameObject());
        }
}

}  // namespace sip
