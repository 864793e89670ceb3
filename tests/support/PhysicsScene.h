/*
 * Gives physics tests a ready engine, world and empty scene, with helpers that place bodies and
 * advance time. Ball and Box both start from Inactive, set up their components and switch the
 * object on last, so activation sees the final values.
 */
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace sip::test {

// A headless engine with a physics world and an empty scene, plus shorthands for bodies.
class PhysicsScene {
  public:
    explicit PhysicsScene(PhysicsSettings settings = {}) {
        world_ = &h.engine().AddSystem<PhysicsWorld>(settings);
        h.Boot("Physics", [](Scene&) {});
    }

    PhysicsWorld& world() { return *world_; }

    // Runs frames until `n` more physics steps have happened.
    void Steps(int n) {
        // The loop counts physics steps, not frames, because a frame need not bring exactly one
        // step. If a frame brings several, the count can end past the target.
        uint64_t target = world_->stepCount() + static_cast<uint64_t>(n);
        while (world_->stepCount() < target) h.Step();
    }

    GameObject* Ball(const std::string& name, glm::vec2 at, float radius = 0.5f, int layer = 0) {
        GameObject* go = Inactive(name, at, layer);
        go->AddComponent<Rigidbody2D>();
        go->AddComponent<CircleCollider2D>()->radius = radius;
        go->SetActive(true);
        return go;
    }

    // A static box (no rigidbody), solid or a trigger area.
    GameObject* Box(const std::string& name, glm::vec2 at, glm::vec2 size, bool trigger = false,
                    int layer = 0) {
        GameObject* go = Inactive(name, at, layer);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = size;
        box->isTrigger = trigger;
        go->SetActive(true);
        return go;
    }

    // The object comes back switched off, with its layer and position set. A caller adds its
    // components and must then call SetActive(true) itself.
    GameObject* Inactive(const std::string& name, glm::vec2 at, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->SetLayer(layer);
        go->transform().SetPosition({at.x, at.y, 0.0f});
        return go;
    }

    HeadlessHarness h;

  private:
    // Borrowed from the engine inside h, so it is valid for as long as this object lives.
    PhysicsWorld* world_ = nullptr;
};

}  // namespace sip::test
