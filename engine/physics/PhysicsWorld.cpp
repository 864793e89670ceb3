/*
 * Runs a Box2D world for the engine's objects: it keeps one body record per object, builds
 * fixtures from colliders, steps the simulation and answers queries. Each step takes over what the
 * game changed in transforms and layers, lets Box2D solve, writes the moved bodies back and then
 * hands out callbacks. Contacts are only recorded as events while Box2D works, and DeliverPending
 * sends them once the world can be changed again. Components leaving an active object lose their
 * fixtures, while an inactive object is parked with its body kept. Box2D works in metres, so
 * lengths are multiplied by mpu_ going in and divided coming out.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactBridge.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/Rigidbody2D.h"

namespace sip {
namespace {

constexpr float kRadPerDeg = 3.14159265358979f / 180.0f;
// Gravity may drift this far (world units/s^2) before sleeping bodies are woken to follow it, so
// sensor noise does not keep a resting liquid awake forever.
constexpr float kGravityWakeThreshold = 0.05f;
// Ray casts of unlimited length stop here (world units).
constexpr float kLongestRay = 1e5f;

// The pointer is the one FixtureSink stores in the fixture. It is followed in contact callbacks
// too, so a collider must outlive its fixtures, including the contact ends that destroying them
// reports.
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    // Reached only by a value outside the enumerators, which is then treated as static.
    return b2_staticBody;
}

// Turns a collider's local shapes into fixtures on its body.
class FixtureSink final : public ShapeSink {
  public:
    // The collider must already be linked to its body, because the layer is read from the body
    // record. The fixture definition filled here is shared by every shape the collider emits.
    FixtureSink(Collider2D& c, b2Body& body, glm::vec2 scale, float mpu)
        : c_(c), body_(body), scale_(scale), mpu_(mpu) {
        // Area grows with the square of the scale factor. A 1 by 1 unit box of density 1 at 4
        // metres per unit covers 16 square metres, and 1/16 kg on each still makes 1 kg.
        def_.density = c.density / (mpu * mpu);  // keeps mass in world terms
        def_.friction = c.material.friction;
        def_.restitution = c.material.bounciness;
        def_.isSensor = c.isTrigger;
        // The layer rides in the fixture itself, so the contact filter reads it without a lookup.
        def_.filter.groupIndex = static_cast<int16_t>(c.physicsBody()->layer);
        def_.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    }

    void Circle(glm::vec2 center, float radius) override {
        // A Box2D circle cannot become an ellipse, so the larger scale wins: radius 0.5 with scale
        // (2, -3) at 4 metres per unit gives 0.5 * 3 * 4 = 6.
        float r = radius * std::max(std::abs(scale_.x), std::abs(scale_.y)) * mpu_;
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // radii.
        if (!(r > 0.0f) || !std::isfinite(r)) return Reject();
        b2CircleShape s;
        s.m_p = Map(center);
        s.m_radius = r;
        Add(s);
    }

    void ConvexPolygon(const std::vector<glm::vec2>& points) override {
        if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return Reject();
        b2Vec2 v[b2_maxPolygonVertices];
        int n = static_cast<int>(points.size());
        for (int i = 0; i < n; ++i) v[i] = Map(points[i]);
        // Box2D asserts on slivers and welded points; refuse them here instead.
        float area = 0.0f;
        for (int i = 0; i < n; ++i) {
            const b2Vec2& a = v[i];
            const b2Vec2& b = v[(i + 1) % n];
            if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) return Reject();
            // The cross products sum to twice the signed area, negative for clockwise points,
            // hence the absolute value and the half below.
            area += a.x * b.y - b.x * a.y;
        }
        if (std::abs(area) * 0.5f < b2_linearSlop * b2_linearSlop) return Reject();
        b2PolygonShape s;
        s.Set(v, n);
        Add(s);
    }

    // Two-sided edges collide from both directions but have no inside, so Box2D's TestPoint is
    // false for them and point queries do not find them.
    void Segment(glm::vec2 a, glm::vec2 b) override {
        b2Vec2 p = Map(a), q = Map(b);
        if (b2DistanceSquared(p, q) < b2_linearSlop * b2_linearSlop) return Reject();
        b2EdgeShape s;
        s.SetTwoSided(p, q);
        Add(s);
    }

    int rejected() const { return rejected_; }

  private:
    // The offset is added before scaling, so it grows with the object: offset 1 plus point 0.5, at
    // scale 2 and 4 metres per unit, lands at 12.
    b2Vec2 Map(glm::vec2 p) const {
        glm::vec2 q = (c_.offset + p) * scale_ * mpu_;
        return b2Vec2(q.x, q.y);
    }
    // CreateFixture clones the shape, so pointing the definition at a caller's local is enough for
    // the length of this call.
    void Add(const b2Shape& s) {
        def_.shape = &s;
        c_.fixtures().push_back(body_.CreateFixture(&def_));
    }
    void Reject() { ++rejected_; }

    Collider2D& c_;
    b2Body& body_;
    glm::vec2 scale_;
    float mpu_;
    b2FixtureDef def_;
    int rejected_ = 0;
};

// A fingerprint of what a collider's fixtures are built from, cheap enough to take on every enable.
class SignatureSink final : public ShapeSink {
  public:
    // Covers the fields FixtureSink takes from the collider itself. Scale and layer are left out
    // because SyncFromTransform follows those through the body record. A new field that affects
    // fixtures must be mixed in here too, or SettleAdded will not notice it being set after
    // AddComponent.
    explicit SignatureSink(const Collider2D& c) {
        Mix(c.offset.x);
        Mix(c.offset.y);
        Mix(c.isTrigger ? 1.0f : 0.0f);
        Mix(c.density);
        Mix(c.material.friction);
        Mix(c.material.bounciness);
        c.BuildShapes(*this);
    }
    void Circle(glm::vec2 center, float radius) override {
        Tag(1);
        Mix(center);
        Mix(radius);
    }
    void ConvexPolygon(const std::vector<glm::vec2>& points) override {
        Tag(2);
        for (glm::vec2 p : points) Mix(p);
    }
    void Segment(glm::vec2 a, glm::vec2 b) override {
        Tag(3);
        Mix(a);
        Mix(b);
    }
    uint64_t value() const { return hash_; }

  private:
    // Marks the kind of shape, so that different kinds do not hash alike merely because their
    // numbers match.
    void Tag(uint32_t t) { Bits(t); }
    void Mix(glm::vec2 v) {
        Mix(v.x);
        Mix(v.y);
    }
    // Hashes the bit pattern rather than the value. 0.0 and -0.0 therefore differ, which costs at
    // most a needless rebuild.
    void Mix(float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        Bits(u);
    }
    void Bits(uint32_t u) {  // FNV-1a
        for (int i = 0; i < 4; ++i) hash_ = (hash_ ^ ((u >> (8 * i)) & 0xffu)) * 0x100000001b3ull;
    }
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Gathers one hit per collider along a ray. Box2D reports fixtures in no fixed order, so the
// nearest hit of a collider with several shapes is kept by comparing fractions, and the caller
// sorts the result.
class CollectRay final : public b2RayCastCallback {
  public:
    template <class Accept>
    explicit CollectRay(Accept accept) : accept_(accept) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = ColliderOf(f);
        // To Box2D, -1 means to ignore this fixture and go on. The 1 returned below keeps the ray
        // at full length, so colliders further away are reported as well.
        if (!accept_(c)) return -1.0f;
        for (auto& h : hits)
            if (h.collider == c) {
                if (fraction < h.fraction) h = {c, point, normal, fraction};
                return 1.0f;
            }
        hits.push_back({c, point, normal, fraction});
        return 1.0f;
    }
    struct Hit {
        Collider2D* collider;
        b2Vec2 point, normal;
        float fraction;
    };
    std::vector<Hit> hits;

  private:
    std::function<bool(Collider2D*)> accept_;
};

}  // namespace

// ---- setup ------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : settings_(settings), mpu_(settings.metersPerUnit > 0.0f ? settings.metersPerUnit : 1.0f) {
    // Stored back so that settings_ holds the factor really used: zero, negative and NaN values
    // have been replaced by 1.
    settings_.metersPerUnit = mpu_;
    world_ = std::make_unique<b2World>(b2Vec2(settings_.gravity.x * mpu_, settings_.gravity.y * mpu_));
    world_->SetAllowSleeping(settings_.allowSleeping);
    world_->SetContinuousPhysics(settings_.continuousPhysics);
    bridge_ = std::make_unique<ContactBridge>(*this);
    world_->SetContactListener(bridge_.get());
    world_->SetContactFilter(bridge_.get());
    gravityAtLastWake_ = settings_.gravity;
}

PhysicsWorld::~PhysicsWorld() {
    // Objects normally go before systems; whatever is left forgets its body.
    for (auto& pb : bodies_) {
        // Components that outlive the world must not reach back into it. With the link cleared,
        // their later disable or destroy finds no body and returns.
        if (pb->rigidbody) pb->rigidbody->SetPhysicsBody(nullptr);
        for (Collider2D* c : pb->colliders) {
            c->SetPhysicsBody(nullptr);
            c->fixtures().clear();
        }
    }
    // The companion moves against this world's bodies, so it goes while the Box2D world still
    // exists.
    companion_.reset();
    world_->SetContactListener(nullptr);
    world_.reset();
}

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::SetGravity(glm::vec2 gravity) {
    settings_.gravity = gravity;
    world_->SetGravity(b2Vec2(gravity.x * mpu_, gravity.y * mpu_));
    // Drift is measured from the gravity at the last wake, not from the previous call, so small
    // changes add up. Three calls that each add 0.02 in the same direction reach 0.06, and the
    // third one wakes the bodies.
    glm::vec2 d = gravity - gravityAtLastWake_;
    if (d.x * d.x + d.y * d.y > kGravityWakeThreshold * kGravityWakeThreshold) {
        gravityAtLastWake_ = gravity;
        WakeAll();
    }
}

void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
    // Velocity passes are held to at least 1 and position passes to at least 0, so (0, -2) becomes
    // (1, 0).
    settings_.velocityIterations = std::max(1, velocityIterations);
    settings_.positionIterations = std::max(0, positionIterations);
}

void PhysicsWorld::SetAllowSleeping(bool allow) {
    settings_.allowSleeping = allow;
    world_->SetAllowSleeping(allow);
}

void PhysicsWorld::SetContinuousPhysics(bool continuous) {
    settings_.continuousPhysics = continuous;
    world_->SetContinuousPhysics(continuous);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    matrix_.Set(a, b, !ignore);
    RefilterAll();
}

void PhysicsWorld::IgnoreLayerCollision(std::string_view a, std::string_view b, bool ignore) {
    int la = Layers::NameToLayer(a), lb = Layers::NameToLayer(b);
    // An unknown name leaves the matrix as it was. If both are unknown, the warning names only the
    // first.
    if (la < 0 || lb < 0) {
        Log::Warning("Physics: unknown layer name '" + std::string(la < 0 ? a : b) + "'");
        return;
    }
    IgnoreLayerCollision(la, lb, ignore);
}

void PhysicsWorld::SetLayerCollisionMask(int layer, LayerMask mask) {
    matrix_.SetMask(layer, mask);
    RefilterAll();
}

// Contacts that already exist were filtered under the old matrix. Refilter flags them and touches
// the fixtures' proxies, so the next step drops pairs that are now ignored and finds pairs that
// are now allowed.
void PhysicsWorld::RefilterAll() {
    for (auto& pb : bodies_)
        for (Collider2D* c : pb->colliders)
            for (b2Fixture* f : c->fixtures()) f->Refilter();
}

// Parked bodies are included, since parking disables a body without destroying it.
int PhysicsWorld::bodyCount() const {
    return world_->GetBodyCount();
}

int PhysicsWorld::awakeBodyCount() const {
    int n = 0;
    for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsEnabled() && b->IsAwake()) ++n;
    return n;
}

int PhysicsWorld::contactCount() const {
    return world_->GetContactCount();
}

// ---- bodies -----------------------------------------------------------------------------------

PhysicsBody* PhysicsWorld::BodyFor(GameObject& object, Rigidbody2D* rigidbody) {
    // Looks for a body that any physics component of the object already holds, parked or not, so
    // that they all share one. The rigidbody argument is used only for a new record; with an
    // existing one the caller has to set the rigidbody itself.
    for (auto& c : object.components()) {
        if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && col->physicsBody())
            return col->physicsBody();
        if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->physicsBody()) return rb->physicsBody();
    }
    auto pb = std::make_unique<PhysicsBody>();
    pb->world = this;
    pb->object = &object;
    pb->transform = &object.transform();
    pb->rigidbody = rigidbody;
    pb->index = bodies_.size();
    PhysicsBody* raw = pb.get();
    bodies_.push_back(std::move(pb));
    CreateB2Body(*raw);
    return raw;
}

// Takes the starting state from the transform and the rigidbody. The version, scale, layer and
// angle saved at the end are the baseline SyncFromTransform compares with, and the scale is also
// what the first fixtures are built at.
void PhysicsWorld::CreateB2Body(PhysicsBody& pb) {
    Transform& t = *pb.transform;
    glm::vec3 p = t.position();
    b2BodyDef def;
    def.type = pb.rigidbody ? ToB2(pb.rigidbody->bodyType) : b2_staticBody;
    def.position.Set(p.x * mpu_, p.y * mpu_);
    def.angle = t.rotation() * kRadPerDeg;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&pb);
    if (Rigidbody2D* rb = pb.rigidbody) {
        def.linearDamping = rb->linearDamping;
        def.angularDamping = rb->angularDamping;
        def.gravityScale = rb->gravityScale;
        def.fixedRotation = rb->freezeRotation;
        def.allowSleep = rb->canSleep;
    }
    pb.body = world_->CreateBody(&def);
    pb.version = t.version();
    pb.scale = t.lossyScale();
    pb.layer = pb.object->layer();
    pb.angle = def.angle;
}

// Frees the record once neither a collider nor a rigidbody uses it, so callers must not touch pb
// afterwards.
void PhysicsWorld::ReleaseBodyIfUnused(PhysicsBody& pb) {
    if (!pb.colliders.empty() || pb.rigidbody) return;
    world_->DestroyBody(pb.body);
    size_t i = pb.index;
    // The last record moves into the gap, which keeps removal constant in time but changes the
    // list order. With five records, removing index 1 puts the former index 4 there, and its index
    // must follow.
    std::swap(bodies_[i], bodies_.back());
    bodies_[i]->index = i;
    bodies_.pop_back();  // frees pb
}

void PhysicsWorld::Park(PhysicsBody& pb) {
    // Several components of one object may ask for this as it goes inactive; only the first
    // request does the work.
    if (pb.parked) return;
    pb.parked = true;
    // Drops the old motion, so the object comes back at rest unless the game sets a velocity in
    // the meantime.
    if (pb.rigidbody) pb.rigidbody->SetVelocity({0.0f, 0.0f});
    // Out of the broad phase: every contact ends now, reported as leaving below.
    pb.body->SetEnabled(false);
    DeliverPending();
}

// Brings a parked body back in a fixed order: save pending velocities, drop parts that were
// switched off, catch up with the transform, enable the body, then restore mass and velocity.
// Enabling earlier would put shapes into the broad phase at their old place.
void PhysicsWorld::Unpark(PhysicsBody& pb) {
    // Read while still parked: a velocity set on the way in is pending, not on the body.
    glm::vec2 v = pb.rigidbody ? pb.rigidbody->velocity() : glm::vec2(0.0f);
    float w = pb.rigidbody ? pb.rigidbody->angularVelocity() : 0.0f;
    pb.parked = false;
    // Parts switched off while the object was inactive leave now.
    if (pb.rigidbody && !pb.rigidbody->enabled()) {
        pb.rigidbody->SetPhysicsBody(nullptr);
        pb.rigidbody = nullptr;
        ApplyBodyType(pb);
    }
    for (size_t i = 0; i < pb.colliders.size();) {
        Collider2D* c = pb.colliders[i];
        if (c->enabled()) {
            // The index advances only past colliders that stay; after an erase the next one has
            // moved into the same slot.
            ++i;
            continue;
        }
        DestroyFixtures(*c);
        c->SetPhysicsBody(nullptr);
        pb.colliders.erase(pb.colliders.begin() + static_cast<long>(i));
    }
    // Simulate skips parked bodies, so moves, scaling and layer changes made meanwhile are taken
    // up here. Forcing it makes the comparison run even if the version looks current.
    SyncFromTransform(pb, true);
    pb.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    pb.body->SetAngularVelocity(0.0f);
    pb.body->SetEnabled(true);
    if (pb.body->GetType() == b2_dynamicBody) {
        pb.body->SetAwake(true);
    } else {
        // A static or kinematic body appearing beside sleeping bodies does not wake them by
        // itself.
        for (Collider2D* c : pb.colliders)
            for (b2Fixture* f : c->fixtures()) WakeAround(*f);
    }
    if (pb.rigidbody) {
        // Colliders may have left above, so the mass is worked out again before the saved
        // velocities go back on.
        ApplyMass(pb);
        pb.rigidbody->SetVelocity(v);
        pb.rigidbody->SetAngularVelocity(w);
    }
}

// Links a collider to its object's body, creating the body if needed. A collider that still has a
// link was only parked, so unparking the whole object is enough and its fixtures are kept.
void PhysicsWorld::AttachCollider(Collider2D& c) {
    if (PhysicsBody* pb = c.physicsBody()) {
        if (pb->parked) Unpark(*pb);
        return;
    }
    GameObject& go = *c.gameObject();
    Rigidbody2D* rb = go.GetComponent<Rigidbody2D>();
    // A disabled rigidbody counts as absent, which leaves the collider on a static body.
    if (rb && !rb->enabled()) rb = nullptr;
    PhysicsBody* pb = BodyFor(go, rb);
    if (pb->parked) Unpark(*pb);
    if (rb && !pb->rigidbody) {
        pb->rigidbody = rb;
        ApplyBodyType(*pb);
    }
    if (rb && !rb->physicsBody()) rb->SetPhysicsBody(pb);
    // Given once and kept through later disabling, so pair keys and the order of query results
    // stay stable for the collider's lifetime. Zero means not yet numbered.
    if (c.serial() == 0) c.SetSerial(nextSerial_++);
    pb->colliders.push_back(&c);
    // The link has to be in place first: CreateFixtures finds the body, its scale and its layer
    // through the collider.
    c.SetPhysicsBody(pb);
    CreateFixtures(c);
    if (pb->rigidbody) ApplyMass(*pb);
    // Noted for SettleAdded, because the caller may still be about to set the fields these
    // fixtures were built from.
    addedColliders_.emplace_back(&c);
}

void PhysicsWorld::DetachCollider(Collider2D& c, bool park) {
    PhysicsBody* pb = c.physicsBody();
    if (!pb) return;
    if (park) {
        Park(*pb);
        return;
    }
    DestroyFixtures(c);
    auto& list = pb->colliders;
    // Taken off the list before the mass update and the release check, since the release depends
    // on the list being empty.
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    c.SetPhysicsBody(nullptr);
    if (pb->rigidbody && !pb->parked) ApplyMass(*pb);
    ReleaseBodyIfUnused(*pb);
    // Comes last, when links and lists are consistent again, because the callbacks may attach or
    // detach other components.
    DeliverPending();
}

void PhysicsWorld::AttachRigidbody(Rigidbody2D& rb) {
    if (PhysicsBody* pb = rb.physicsBody()) {
        if (pb->parked) Unpark(*pb);
        return;
    }
    GameObject& go = *rb.gameObject();
    // Read before the rigidbody is linked and written back at the end, because applying the body
    // type or fixed rotation can clear motion in Box2D.
    glm::vec2 v = rb.velocity();
    float w = rb.angularVelocity();
    PhysicsBody* pb = BodyFor(go, &rb);
    if (pb->parked) Unpark(*pb);
    rb.SetPhysicsBody(pb);
    if (pb->rigidbody != &rb) {
        pb->rigidbody = &rb;
        ApplyBodyType(*pb);
    }
    ApplyRigidbody(rb);
    rb.SetVelocity(v);
    rb.SetAngularVelocity(w);
    addedRigidbodies_.emplace_back(&rb);
}

void PhysicsWorld::DetachRigidbody(Rigidbody2D& rb, bool park) {
    PhysicsBody* pb = rb.physicsBody();
    if (!pb) return;
    if (park) {
        Park(*pb);
        return;
    }
    rb.SetPhysicsBody(nullptr);
    // The collider path may have put a rigidbody on the shared body already, so the body type is
    // changed only when the record names a different one.
    if (pb->rigidbody == &rb) {
        pb->rigidbody = nullptr;
        // Its colliders stay where they are, as static ones.
        if (!pb->colliders.empty()) {
            pb->body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            pb->body->SetAngularVelocity(0.0f);
            ApplyBodyType(*pb);
        }
    }
    ReleaseBodyIfUnused(*pb);
    DeliverPending();
}

// Changing the type makes Box2D drop the body's contacts, and turning static also clears its
// velocity. The shapes around a body that is now static are woken so that sleepers react to the
// change.
void PhysicsWorld::ApplyBodyType(PhysicsBody& pb) {
    b2BodyType type = pb.rigidbody ? ToB2(pb.rigidbody->bodyType) : b2_staticBody;
    if (pb.body->GetType() != type) pb.body->SetType(type);
    if (type == b2_staticBody && !pb.parked)
        for (Collider2D* c : pb.colliders)
            for (b2Fixture* f : c->fixtures()) WakeAround(*f);
}

void PhysicsWorld::ApplyRigidbody(Rigidbody2D& rb) {
    PhysicsBody* pb = rb.physicsBody();
    // Without a body there is nothing to write to, and a rigidbody that the record does not name
    // must not overwrite the settings of the one that it does.
    if (!pb || pb->rigidbody != &rb) return;
    b2Body& b = *pb->body;
    ApplyBodyType(*pb);
    b.SetLinearDamping(rb.linearDamping);
    b.SetAngularDamping(rb.angularDamping);
    b.SetGravityScale(rb.gravityScale);
    b.SetFixedRotation(rb.freezeRotation);
    b.SetSleepingAllowed(rb.canSleep);
    ApplyMass(*pb);
}

// Starts from the mass Box2D derives from the fixtures' densities and, for a manual mass, scales
// it to the wanted value. It has to run again whenever fixtures or the body type change, since
// both make Box2D compute its own mass.
void PhysicsWorld::ApplyMass(PhysicsBody& pb) {
    Rigidbody2D* rb = pb.rigidbody;
    if (!rb || pb.body->GetType() != b2_dynamicBody) return;
    pb.body->ResetMassData();
    if (rb->useAutoMass || !(rb->mass > 0.0f)) return;
    b2MassData md;
    pb.body->GetMassData(&md);
    if (md.mass > 0.0f) {
        // Inertia grows in proportion to mass for the same shape: if the fixtures weigh 2 and the
        // wanted mass is 6, the ratio is 3 and the inertia triples. The centre of mass stays where
        // the shapes put it.
        float ratio = rb->mass / md.mass;
        md.I *= ratio;
    } else {
        md.center.SetZero();
        // With no mass from the fixtures there is no shape to derive inertia from. Zero inertia
        // tells Box2D to give the body no rotational response.
        md.I = 0.0f;
    }
    md.mass = rb->mass;
    pb.body->SetMassData(&md);
}

void PhysicsWorld::CreateFixtures(Collider2D& c) {
    PhysicsBody& pb = *c.physicsBody();
    // Taken from the same fields the sink is about to read, so SettleAdded can tell later whether
    // they have changed since.
    c.SetBuiltFrom(SignatureSink(c).value());
    FixtureSink sink(c, *pb.body, glm::vec2(pb.scale.x, pb.scale.y), mpu_);
    c.BuildShapes(sink);
    // Rejected shapes do not stop the others. A collider can end up with some of its shapes, or
    // with none, and stays attached either way.
    if (sink.rejected() > 0)
        Log::Warning(std::string(c.TypeName()) + " on '" + c.gameObject()->name() +
                     "': " + std::to_string(sink.rejected()) + " degenerate shape(s) left out");
    // A parked body is disabled and has no shapes in the broad phase, so there is no one to wake;
    // Unpark does that later.
    if (pb.parked) return;
    if (pb.body->GetType() == b2_dynamicBody)
        pb.body->SetAwake(true);
    else
        for (b2Fixture* f : c.fixtures()) WakeAround(*f);
}

void PhysicsWorld::DestroyFixtures(Collider2D& c) {
    PhysicsBody& pb = *c.physicsBody();
    // The fixture list stays whole until every contact has ended, so compound pairs count right.
    for (b2Fixture* f : c.fixtures()) pb.body->DestroyFixture(f);
    // Box2D has freed the fixtures by now, so the pointers must go before anything walks this list
    // again.
    c.fixtures().clear();
}

// To Box2D the new fixtures are strangers: a touching trigger pair gets its exit here and, if it
// still overlaps, a new enter from the next step.
void PhysicsWorld::RebuildCollider(Collider2D& c) {
    PhysicsBody* pb = c.physicsBody();
    if (!pb) return;
    DestroyFixtures(c);
    CreateFixtures(c);
    if (pb->rigidbody) ApplyMass(*pb);
    DeliverPending();
}

void PhysicsWorld::SettleAdded() {
    // Box2D cannot have fixtures created or destroyed during its step, so additions wait until it
    // is over.
    if (stepping_) return;
    // AddComponent enables at once, before the caller sets the fields: build again from what they are
    // now, so a component added to an active object works like one that was there from the start.
    for (size_t i = 0; i < addedColliders_.size(); ++i) {
        // Read by index with the size checked on each turn, because a rebuild delivers callbacks,
        // and these may add more colliders or run a query that settles and empties this very list.
        Collider2D* c = addedColliders_[i].get();
        if (c && c->physicsBody() && SignatureSink(*c).value() != c->builtFrom()) RebuildCollider(*c);
    }
    addedColliders_.clear();
    for (size_t i = 0; i < addedRigidbodies_.size(); ++i)
        if (Rigidbody2D* rb = addedRigidbodies_[i].get()) {
            // ApplyRigidbody may change the body type or rotation lock, which can clear motion, so
            // a velocity set right after AddComponent is carried across it.
            glm::vec2 v = rb->velocity();
            float w = rb->angularVelocity();
            ApplyRigidbody(*rb);
            if (rb->physicsBody()) {
                rb->SetVelocity(v);
                rb->SetAngularVelocity(w);
            }
        }
    addedRigidbodies_.clear();
}

// Wakes dynamic bodies whose broad-phase boxes overlap the fixture's box. This is coarser than a
// real touch and may wake a near neighbour, which simply falls asleep again.
void PhysicsWorld::WakeAround(b2Fixture& fixture) {
    b2Body* owner = fixture.GetBody();
    const b2Shape* shape = fixture.GetShape();
    struct Wake final : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
            // Returning true keeps the query going; false would stop it after the first body
            // found.
            return true;
        }
    } wake;
    for (int i = 0; i < shape->GetChildCount(); ++i) {
        b2AABB box;
        shape->ComputeAABB(&box, owner->GetTransform(), i);
        world_->QueryAABB(&wake, box);
    }
}

void PhysicsWorld::WakeAll() {
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && b->IsEnabled()) b->SetAwake(true);
}

// Takes over what the game changed on the object since the body last matched it. The layer is
// compared first because a layer change does not have to show in the transform's version; force
// skips only the version check.
void PhysicsWorld::SyncFromTransform(PhysicsBody& pb, bool force) {
    int layer = pb.object->layer();
    if (layer != pb.layer) {
        pb.layer = layer;
        for (Collider2D* c : pb.colliders)
            for (b2Fixture* f : c->fixtures()) {
                b2Filter filter = f->GetFilterData();
                filter.groupIndex = static_cast<int16_t>(layer);
                f->SetFilterData(filter);  // refilters its contacts
            }
    }
    Transform& t = *pb.transform;
    uint64_t v = t.version();
    if (!force && v == pb.version) return;
    pb.version = v;
    glm::vec3 s = t.lossyScale();
    if (s != pb.scale) {
        // The scale is built into the fixtures' coordinates, so a new one means new fixtures, and
        // the new areas mean a new mass.
        pb.scale = s;
        for (Collider2D* c : pb.colliders) {
            DestroyFixtures(*c);
            CreateFixtures(*c);
        }
        if (pb.rigidbody) ApplyMass(pb);
    }
    glm::vec3 p = t.position();
    b2Vec2 target(p.x * mpu_, p.y * mpu_);
    float angle = t.rotation() * kRadPerDeg;
    const b2Vec2& now = pb.body->GetPosition();
    // A version can change without moving the body in the plane, for example when only z or the
    // scale changed. Returning here avoids a SetTransform and a wake that nothing needs.
    if (target.x == now.x && target.y == now.y && angle == pb.angle) return;
    pb.angle = angle;
    pb.body->SetTransform(target, angle);
    // A parked body takes the new place but wakes no neighbours.
    if (pb.parked) return;
    if (pb.body->GetType() == b2_dynamicBody) {
        pb.body->SetAwake(true);
    } else {
        for (Collider2D* c : pb.colliders)
            for (b2Fixture* f : c->fixtures()) WakeAround(*f);
    }
    movedByGame_ = true;
}

// ---- the step ---------------------------------------------------------------------------------

void PhysicsWorld::FixedStep() {
    Simulate(Time::fixedDeltaTime());
}

// The order matters: fields and transforms go into Box2D, the step runs, results come back into
// the transforms, the companion moves against the new positions, and only then do callbacks run,
// so that they see a finished step.
void PhysicsWorld::Simulate(float dt) {
    SettleAdded();
    // Game code may have moved bodies, changed layers or scales since the last step.
    movedByGame_ = false;
    // Layers change rarely: they are compared only when some object's layer changed.
    bool layersChanged = GameObject::layerChangeCount() != layerChangesSeen_;
    layerChangesSeen_ = GameObject::layerChangeCount();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        PhysicsBody& pb = *bodies_[i];
        // A parked body is left as it is until Unpark forces its sync.
        if (pb.parked) continue;
        if (pb.transform->version() != pb.version || (layersChanged && pb.object->layer() != pb.layer))
            SyncFromTransform(pb, false);
    }
    // Moved proxies otherwise find their new contacts only at the end of the step.
    if (movedByGame_) const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();

    // While set, SettleAdded and DeliverPending return at once, so no fixture is rebuilt and no
    // callback runs inside Box2D's step.
    stepping_ = true;
    auto solveStart = std::chrono::steady_clock::now();
    world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
    // Measures Box2D's step alone, without the transform sync, the companion or the callbacks.
    lastSolverMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - solveStart).count();
    stepping_ = false;
    ++stepCount_;

    for (auto& owned : bodies_) {
        PhysicsBody& pb = *owned;
        b2Body& b = *pb.body;
        // Sleeping and static bodies are skipped because the solver does not move them, which
        // keeps a large resting scene cheap.
        if (pb.parked || b.GetType() == b2_staticBody || !b.IsAwake()) continue;
        const b2Vec2& p = b.GetPosition();
        float angle = b.GetAngle();
        Transform& t = *pb.transform;
        if (!t.parent()) {
            glm::vec3 lp = t.localPosition();
            // Without a parent, local and world positions are the same, so the local setter is
            // enough. Box2D knows no depth, so z is kept from the transform in both branches.
            t.SetLocalPosition({p.x / mpu_, p.y / mpu_, lp.z});
            if (angle != pb.angle) t.SetLocalRotation(angle / kRadPerDeg);
        } else {
            t.SetPosition({p.x / mpu_, p.y / mpu_, t.position().z});
            if (angle != pb.angle) t.SetRotation(angle / kRadPerDeg);
        }
        pb.angle = angle;
        // Saved after writing, so that the next step does not mistake this update for a move made
        // by the game.
        pb.version = t.version();
    }
    // The liquid moves against the bodies where they are now; its push reaches them next step.
    if (companion_) companion_->Step(dt);

    DeliverPending();
    if (companion_) companion_->Deliver();
}

// ---- events -----------------------------------------------------------------------------------

uint64_t PhysicsWorld::PairKey(const Collider2D& a, const Collider2D& b) {
    uint64_t x = a.serial(), y = b.serial();
    return x < y ? (x << 32) | y : (y << 32) | x;
}

bool PhysicsWorld::InSimulation(const Collider2D* c) const {
    return c && c->physicsBody() && !c->physicsBody()->parked;
}

// Reads the layer that FixtureSink stored as the group index; Box2D's own meaning of positive and
// negative groups plays no part here. The same matrix decides for triggers and solid colliders.
bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) const {
    return matrix_.Collides(fa->GetFilterData().groupIndex, fb->GetFilterData().groupIndex);
}

// Turns a Box2D contact into an event without calling any component, since the step is still
// running. The event keeps handles rather than bare pointers, because a collider may be gone by
// the time it is dispatched.
void PhysicsWorld::OnBegin(b2Fixture* fa, b2Fixture* fb, const b2Contact& contact) {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    uint64_t key = PairKey(*a, *b);
    if (fa->IsSensor() || fb->IsSensor()) {
        // Counts touching fixture pairs per collider pair. If a body with two shapes enters an
        // area, the count goes 1, 2 and only the 1 queues an enter; on the way out only the return
        // to 0 queues an exit.
        TriggerPair& p = triggerPairs_[key];
        if (++p.touching == 1) events_.push_back(Event{EventKind::TriggerEnter, 0, a, b, key});
        return;
    }
    // A body of several fixtures touches another through several contacts; one enter per pair.
    if (a->fixtures().size() > 1 || b->fixtures().size() > 1)
        if (++compoundPairs_[key] != 1) return;
    Event e{EventKind::CollisionEnter, contact.GetManifold()->pointCount, a, b, key};
    b2WorldManifold wm;
    contact.GetWorldManifold(&wm);
    // With two manifold points, (0, 0) and (2, 0) are reported as (1, 0).
    b2Vec2 p = e.points == 2 ? 0.5f * (wm.points[0] + wm.points[1]) : wm.points[0];
    // Taken as the contact begins, before its impulse acts, so these are the approach speeds at
    // the touching point, spin included.
    b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
    b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(p);
    e.point = {p.x / mpu_, p.y / mpu_};
    e.normal = {wm.normal.x, wm.normal.y};
    e.velocityA = {va.x / mpu_, va.y / mpu_};
    e.velocityB = {vb.x / mpu_, vb.y / mpu_};
    events_.push_back(e);
}

void PhysicsWorld::OnEnd(b2Fixture* fa, b2Fixture* fb) {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    uint64_t key = PairKey(*a, *b);
    if (fa->IsSensor() || fb->IsSensor()) {
        auto it = triggerPairs_.find(key);
        if (it == triggerPairs_.end()) return;
        // The entry stays in the map at 0 until the exit is dispatched, because its reported flag
        // decides whether anyone is told.
        if (--it->second.touching == 0) events_.push_back(Event{EventKind::TriggerExit, 0, a, b, key});
        return;
    }
    if (a->fixtures().size() > 1 || b->fixtures().size() > 1) {
        // A collision has no exit callback, so this only keeps the count right for the next enter
        // and drops the entry at zero.
        auto it = compoundPairs_.find(key);
        if (it != compoundPairs_.end() && --it->second <= 0) compoundPairs_.erase(it);
    }
}

void PhysicsWorld::DeliverPending() {
    // A call made from inside a callback returns here, and the outer loop picks up whatever events
    // it added.
    if (delivering_ > 0 || stepping_) return;
    Engine* engine = Engine::Current();
    if (!engine || engine->tearingDown()) {
        // During teardown or without an engine the events are dropped, so no component is called
        // while its scene is going away.
        events_.clear();
        return;
    }
    ++delivering_;
    // Callbacks may add events (a deactivated object leaves other triggers): they are handed out
    // in the same pass.
    for (size_t i = 0; i < events_.size(); ++i) {
        // Copied out, because a callback can append to events_ and move its storage.
        Event e = events_[i];
        Dispatch(e);
    }
    events_.clear();
    --delivering_;
}

// Calls each active component of an object from a snapshot taken at the start, so components added
// during the walk are not called. A nested walk appends behind this one's range and cuts the list
// back to its own base, which leaves the outer range intact.
template <class F>
void PhysicsWorld::ForEachListener(GameObject* object, F call) {
    if (!object || !object->activeInHierarchy()) return;
    // Handles, because a callback may destroy its neighbours; the scratch list nests.
    size_t base = listenerScratch_.size();
    for (auto& c : object->components()) listenerScratch_.emplace_back(c.get());
    size_t end = listenerScratch_.size();
    for (size_t i = base; i < end; ++i) {
        // Looked up by index each time, since a nested walk may have moved the list. Activity is
        // checked just before each call because an earlier callback may have switched this
        // component off.
        Component* c = listenerScratch_[i].get();
        if (c && c->isActiveAndEnabled()) call(*c);
    }
    listenerScratch_.resize(base);
}

void PhysicsWorld::CallListeners(GameObject* object, const std::function<void(Component&)>& call) {
    ForEachListener(object, call);
}

void PhysicsWorld::Dispatch(const Event& e) {
    switch (e.kind) {
        case EventKind::TriggerEnter: {
            auto it = triggerPairs_.find(e.pair);
            // The pair may have parted before delivery. If a body enters and leaves within one
            // batch, the count is already 0, so this enter is skipped, and the exit that follows
            // finds reported unset and stays silent too.
            if (it == triggerPairs_.end() || it->second.touching <= 0 || it->second.reported) return;
            Collider2D* a = e.a.get();
            Collider2D* b = e.b.get();
            if (!InSimulation(a) || !InSimulation(b)) return;
            // Marked before the callbacks, so that an exit they cause, handled later in the same
            // pass, finds the enter on record.
            it->second.reported = true;
            ForEachListener(a->gameObject(), [&](Component& c) {
                if (Collider2D* other = e.b.get()) c.OnTriggerEnter2D(*other);
            });
            // Fetched again because the callbacks on the first side may have destroyed the second
            // collider.
            if (Collider2D* bb = e.b.get())
                ForEachListener(bb->gameObject(), [&](Component& c) {
                    if (Collider2D* other = e.a.get()) c.OnTriggerEnter2D(*other);
                });
            return;
        }
        case EventKind::TriggerExit: {
            auto it = triggerPairs_.find(e.pair);
            if (it == triggerPairs_.end()) return;
            bool reported = it->second.reported;
            it->second.reported = false;
            // The pair may be touching again by now, with a new enter queued behind this event;
            // the entry is then kept for it.
            if (it->second.touching <= 0) triggerPairs_.erase(it);
            if (!reported) return;
            // Unlike an enter, an exit does not require the colliders to be in the simulation: one
            // that was just switched off or parked is often the very reason for it.
            if (Collider2D* a = e.a.get())
                ForEachListener(a->gameObject(), [&](Component& c) {
                    if (Collider2D* other = e.b.get()) c.OnTriggerExit2D(*other);
                });
            if (Collider2D* b = e.b.get())
                ForEachListener(b->gameObject(), [&](Component& c) {
                    if (Collider2D* other = e.a.get()) c.OnTriggerExit2D(*other);
                });
            return;
        }
        case EventKind::CollisionEnter: {
            Collider2D* a = e.a.get();
            Collider2D* b = e.b.get();
            if (!InSimulation(a) || !InSimulation(b)) return;
            auto side = [&](const Handle<Collider2D>& self, const Handle<Collider2D>& other, bool isA) {
                Collider2D* me = self.get();
                if (!me) return;
                ForEachListener(me->gameObject(), [&](Component& c) {
                    Collider2D* mine = self.get();
                    Collider2D* theirs = other.get();
                    if (!mine || !theirs) return;
                    Collision2D col;
                    col.collider = theirs;
                    col.otherCollider = mine;
                    col.rigidbody = theirs->attachedRigidbody();
                    col.gameObject = theirs->gameObject();
                    col.point = e.point;
                    col.contactCount = e.points;
                    // Box2D's normal points from A to B, while each listener expects it pointing
                    // from the other collider towards its own. If A falls at (0, -5) onto a
                    // resting B, A gets normal (0, 1) and relative velocity (0, 5), and B gets the
                    // opposite of both.
                    col.normal = isA ? -e.normal : e.normal;
                    col.relativeVelocity = isA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
                    c.OnCollisionEnter2D(col);
                });
            };
            side(e.a, e.b, true);
            side(e.b, e.a, false);
            return;
        }
    }
}

// ---- queries ----------------------------------------------------------------------------------

namespace {

// Lowest z first, then the earlier serial, so results do not depend on the order in which Box2D's
// tree visits fixtures.
void SortByDepth(std::vector<Collider2D*>& list) {
    std::stable_sort(list.begin(), list.end(), [](Collider2D* a, Collider2D* b) {
        float za = a->transform().position().z, zb = b->transform().position().z;
        if (za != zb) return za < zb;
        return a->serial() < b->serial();
    });
}

}  // namespace

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(glm::vec2 point, LayerMask mask) const {
    const_cast<PhysicsWorld*>(this)->SettleAdded();  // a query sees fields set since adding
    b2Vec2 p(point.x * mpu_, point.y * mpu_);
    struct Query final : b2QueryCallback {
        const PhysicsWorld* world;
        LayerMask mask;
        b2Vec2 p;
        std::vector<Collider2D*> found;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if (!world->InSimulation(c) || !mask.Contains(c->physicsBody()->layer)) return true;
            if (c->isTrigger && !world->settings_.queriesHitTriggers) return true;
            // A collider with several shapes is listed once, and the exact point test is skipped
            // once it has been found.
            if (std::find(found.begin(), found.end(), c) == found.end() && f->TestPoint(p))
                found.push_back(c);
            return true;
        }
    } q;
    q.world = this;
    q.mask = mask;
    q.p = p;
    b2AABB box;
    // The tree query needs a box, so the point gets a margin of one slop on each side; TestPoint
    // then decides exactly.
    box.lowerBound = p - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = p + b2Vec2(b2_linearSlop, b2_linearSlop);
    world_->QueryAABB(&q, box);
    SortByDepth(q.found);
    return q.found;
}

// Returns the first by depth, that is the collider with the lowest z, or null when nothing is hit.
Collider2D* PhysicsWorld::OverlapPoint(glm::vec2 point, LayerMask mask) const {
    auto all = OverlapPointAll(point, mask);
    return all.empty() ? nullptr : all.front();
}

Collider2D* PhysicsWorld::OverlapCircle(glm::vec2 center, float radius, LayerMask mask,
                                        bool hitTriggers) const {
    const_cast<PhysicsWorld*>(this)->SettleAdded();  // a query sees fields set since adding
    b2CircleShape circle;
    // A negative radius is treated as zero.
    circle.m_radius = std::max(radius, 0.0f) * mpu_;
    b2Transform at(b2Vec2(center.x * mpu_, center.y * mpu_), b2Rot(0.0f));
    struct Query final : b2QueryCallback {
        const PhysicsWorld* world;
        LayerMask mask;
        const b2CircleShape* circle;
        b2Transform at;
        bool hitTriggers;
        std::vector<Collider2D*> found;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = ColliderOf(f);
            if (!world->InSimulation(c) || !mask.Contains(c->physicsBody()->layer)) return true;
            // Triggers follow the caller's argument here, not the queriesHitTriggers setting that
            // the point and ray queries use.
            if (c->isTrigger && !hitTriggers) return true;
            if (std::find(found.begin(), found.end(), c) != found.end()) return true;
            const b2Shape* s = f->GetShape();
            for (int i = 0; i < s->GetChildCount(); ++i)
                if (b2TestOverlap(circle, 0, s, i, at, f->GetBody()->GetTransform())) {
                    found.push_back(c);
                    break;
                }
            return true;
        }
    } q;
    q.world = this;
    q.mask = mask;
    q.circle = &circle;
    q.at = at;
    q.hitTriggers = hitTriggers;
    b2AABB box;
    circle.ComputeAABB(&box, at, 0);
    world_->QueryAABB(&q, box);
    if (q.found.empty()) return nullptr;
    SortByDepth(q.found);
    return q.found.front();
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance,
                                                   LayerMask mask) const {
    std::vector<RaycastHit2D> out;
    const_cast<PhysicsWorld*>(this)->SettleAdded();  // a query sees fields set since adding
    float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Without a usable direction the cast becomes a point query, with a zero normal, distance and
    // fraction for each hit.
    if (len < 1e-6f) {
        for (Collider2D* c : OverlapPointAll(origin, mask))
            out.push_back(RaycastHit2D{c, origin, {0.0f, 0.0f}, 0.0f, 0.0f});
        return out;
    }
    glm::vec2 d = direction / len;
    // Negative distances become 0 and an unlimited one is cut to the longest ray, which keeps the
    // end point finite.
    float reach = std::min(std::max(distance, 0.0f), kLongestRay);
    auto accept = [this, mask](Collider2D* c) {
        if (!InSimulation(c) || !mask.Contains(c->physicsBody()->layer)) return false;
        return !c->isTrigger || settings_.queriesHitTriggers;
    };
    CollectRay ray(accept);
    // Box2D asserts on a ray of zero length, so for reach 0 only the check at the origin below can
    // give hits.
    if (reach > 0.0f) {
        glm::vec2 end = origin + d * reach;
        world_->RayCast(&ray, b2Vec2(origin.x * mpu_, origin.y * mpu_), b2Vec2(end.x * mpu_, end.y * mpu_));
    }
    if (settings_.queriesStartInColliders)
        for (Collider2D* c : OverlapPointAll(origin, mask)) {
            auto it =
                std::find_if(ray.hits.begin(), ray.hits.end(), [c](auto& h) { return h.collider == c; });
            // Box2D reports no hit for a solid shape that the ray starts in, so one is made at the
            // origin, facing back along the ray. It replaces a hit the same collider may have from
            // another of its shapes.
            CollectRay::Hit inside{c, b2Vec2(origin.x * mpu_, origin.y * mpu_), b2Vec2(-d.x, -d.y), 0.0f};
            if (it != ray.hits.end())
                *it = inside;
            else
                ray.hits.push_back(inside);
        }
    // Nearest first, with equal fractions settled by serial; hits made at the origin have fraction
    // 0 and so lead the list.
    std::stable_sort(ray.hits.begin(), ray.hits.end(), [](const auto& a, const auto& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->serial() < b.collider->serial();
    });
    // Fractions refer to the clamped and normalised ray: direction (0, 2) with distance 10 and a
    // hit at fraction 0.25 gives a distance of 2.5 world units.
    for (auto& h : ray.hits)
        out.push_back(RaycastHit2D{h.collider,
                                   {h.point.x / mpu_, h.point.y / mpu_},
                                   {h.normal.x, h.normal.y},
                                   h.fraction * reach,
                                   h.fraction});
    return out;
}

RaycastHit2D PhysicsWorld::Raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                                   LayerMask mask) const {
    auto all = RaycastAll(origin, direction, distance, mask);
    // A miss gives a default-constructed hit.
    return all.empty() ? RaycastHit2D{} : all.front();
}

}  // namespace sip
