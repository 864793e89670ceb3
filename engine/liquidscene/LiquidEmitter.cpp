#include "engine/liquidscene/LiquidEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/liquid/LiquidSolver.h"
#include "engine/liquidscene/DropColor.h"
#include "engine/liquidscene/LiquidCoupling.h"
#include "engine/liquidscene/LiquidParticle.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace sip {
namespace {

constexpr float kRadPerDeg = 3.14159265358979f / 180.0f;
// Nozzle slots sit this many diameters apart, and a slot is free when no solid and no drop is
// within this margin of a new drop: a drop born inside another would be flung out of it.
constexpr float kSlotSpacing = 1.1f;
constexpr float kClearance = 1.05f;

glm::vec2 Rotate(glm::vec2 v, float degrees) {
    float c = std::cos(degrees * kRadPerDeg), s = std::sin(degrees * kRadPerDeg);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void LiquidEmitter::StartEmitting() {
    if (!run_->emitting) run_->lead = kFreshJet;
    run_->emitting = true;
}

void LiquidEmitter::StopEmitting() {
    run_->emitting = false;
    run_->budget = 0.0f;
}

void LiquidEmitter::Restore() {
    StopEmitting();
    if (run_->world && run_->owner >= 0) LiquidCoupling::Of(*run_->world).solver().RemoveAll(run_->owner);
    run_->emitted = 0;
    run_->nextSlot = 0;
}

int LiquidEmitter::liveCount() const {
    return run_->world && run_->owner >= 0 ? LiquidCoupling::Of(*run_->world).solver().liveCount(run_->owner)
                                           : 0;
}

int LiquidEmitter::SlotCount() const {
    float d = 2.0f * particleRadius * kSlotSpacing;
    if (!(d > 0.0f)) return 1;
    return 1 + static_cast<int>(std::max(0.0f, nozzleWidth) / d);
}

void LiquidEmitter::PlanRows(float apart) {
    // A fast jet travels several drops' width in one step: the drops of one step go out in rows
    // along it, `apart` behind the last row of the step before, as if they had left the nozzle
    // during the step. The remainder carries over, so the jet keeps its spacing at any speed.
    float speed = std::sqrt(initialVelocity.x * initialVelocity.x + initialVelocity.y * initialVelocity.y);
    run_->rowCount = 0;
    if (!(apart > 0.0f) || !(speed > 0.0f)) {
        run_->rows[run_->rowCount++] = 0.0f;
        return;
    }
    if (run_->lead == kFreshJet)
        run_->lead = apart;
    else
        run_->lead =
            std::min(run_->lead + speed * Time::fixedDeltaTime(), apart * static_cast<float>(kMaxRows));
    while (run_->lead >= apart && run_->rowCount < kMaxRows) {
        run_->lead -= apart;
        run_->rows[run_->rowCount++] = run_->lead;
    }
    // A slow jet still tries the nozzle itself each step: it pours as soon as the drop before it
    // has moved out of the way.
    if (run_->rowCount == 0) run_->rows[run_->rowCount++] = 0.0f;
}

float LiquidEmitter::Apart(const PhysicsWorld& world) const {
    return std::max(2.0f * particleRadius, world.settings().liquid.spacing) * kClearance;
}

bool LiquidEmitter::Join(PhysicsWorld& world) {
    if (run_->world == &world && run_->owner >= 0) return true;
    run_->world = &world;
    run_->owner = LiquidCoupling::Of(world).AddEmitter(*this, particleDensity);
    return run_->owner >= 0;
}

void LiquidEmitter::FixedUpdate() {
    if (!run_->emitting) return;
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world || !Join(*world)) return;
    PlanRows(Apart(*world));
    int slots = SlotCount() * run_->rowCount;
    // A blocked nozzle does not save up a burst.
    run_->budget = std::min(run_->budget + std::max(0.0f, emissionRate) * Time::fixedDeltaTime(),
                            static_cast<float>(slots));
    while (run_->budget >= 1.0f) {
        if (!looping && run_->emitted >= particleCount) {
            StopEmitting();
            return;
        }
        if (liveCount() >= particleCount || !EmitOne(*world)) return;
        run_->budget -= 1.0f;
    }
}

bool LiquidEmitter::EmitOne(PhysicsWorld& world) {
    Transform& t = transform();
    glm::vec3 origin = t.position();
    float angle = t.rotation();
    glm::vec2 right = Rotate({1.0f, 0.0f}, angle);
    glm::vec2 velocity = Rotate(initialVelocity, angle);
    float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    glm::vec2 ahead = speed > 0.0f ? velocity / speed : glm::vec2(0.0f);
    int slots = SlotCount();
    float spacing = 2.0f * particleRadius * kSlotSpacing;
    LayerMask solid = world.GetLayerCollisionMask(layer);
    LiquidSolver& solver = LiquidCoupling::Of(world).solver();
    float apart = Apart(world);
    int places = slots * run_->rowCount;
    if (places == 0) return false;
    for (int tries = 0; tries < places; ++tries) {
        int place = run_->nextSlot % places;
        run_->nextSlot = (place + 1) % places;
        int slot = place % slots, row = place / slots;
        float along = (static_cast<float>(slot) - 0.5f * static_cast<float>(slots - 1)) * spacing;
        glm::vec2 at = glm::vec2(origin.x, origin.y) + right * along + ahead * run_->rows[row];
        if (world.OverlapCircle(at, particleRadius * kClearance, solid, false)) continue;
        if (solver.AnyWithin(at, apart)) continue;
        float turn = spread > 0.0f ? Random::Range(-0.5f * spread, 0.5f * spread) : 0.0f;
        solver.Add(run_->owner, at, Rotate(initialVelocity, angle + turn), PackColor(fillColor),
                   particleRadius, layer);
        ++run_->emitted;
        return true;
    }
    return false;
}

LiquidParticle* LiquidEmitter::BindStandIn(uint32_t index) {
    if (!run_->world || run_->owner < 0) return nullptr;
    LiquidSolver& solver = LiquidCoupling::Of(*run_->world).solver();
    if (index >= solver.count()) return nullptr;
    GameObject* go = run_->standIn.get();
    if (!go || go->destroyPending()) {
        if (!gameObject()->scene()) return nullptr;
        go = GameObject::Create(gameObject()->name() + "_Particle", gameObject()->scene());
        go->SetActive(false);
        go->SetTag(LiquidParticle::kTag);
        // The callbacks' view of the drop; never a body of its own.
        go->AddComponent<CircleCollider2D>()->SetEnabled(false);
        go->AddComponent<LiquidParticle>()->SetEmitter(this);
        run_->standIn = go;
    }
    auto* drop = go->GetComponent<LiquidParticle>();
    auto* circle = go->GetComponent<CircleCollider2D>();
    if (!drop || !circle) return nullptr;
    glm::vec2 at = solver.positions()[index];
    go->SetLayer(solver.layer(index));
    go->transform().SetPosition({at.x, at.y, transform().position().z});
    drop->color = UnpackColor(solver.colors()[index]);
    drop->radius = solver.radii()[index];
    circle->radius = drop->radius;
    drop->Bind(&solver, index);
    go->SetActive(true);
    if (!go->activeInHierarchy()) {
        drop->Unbind();
        return nullptr;
    }
    return drop;
}

void LiquidEmitter::ReleaseStandIn() {
    GameObject* go = run_->standIn.get();
    if (!go) return;
    if (auto* drop = go->GetComponent<LiquidParticle>()) drop->Unbind();
    if (go->activeSelf()) go->SetActive(false);
}

void LiquidEmitter::OnDestroy() {
    Engine& engine = Engine::Get();
    if (engine.tearingDown()) return;
    // The drops belong to the emitter; they go with it.
    if (run_->world && run_->owner >= 0 && PhysicsWorld::Current() == run_->world)
        LiquidCoupling::Of(*run_->world).RemoveEmitter(run_->owner);
    run_->world = nullptr;
    run_->owner = -1;
    if (GameObject* go = run_->standIn.get()) engine.Destroy(go);
}

}  // namespace sip
