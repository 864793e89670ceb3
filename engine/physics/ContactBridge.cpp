/*
 * Forwards Box2D's filter and contact callbacks to the world, unpacking the two fixtures.
 * Beginning contacts also pass the contact itself, ending ones just the fixtures.
 */
#include "engine/physics/ContactBridge.h"

#include "engine/physics/PhysicsWorld.h"

namespace sip {

bool ContactBridge::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return world_.ShouldCollide(a, b);
}

void ContactBridge::BeginContact(b2Contact* contact) {
    world_.OnBegin(contact->GetFixtureA(), contact->GetFixtureB(), *contact);
}

void ContactBridge::EndContact(b2Contact* contact) {
    world_.OnEnd(contact->GetFixtureA(), contact->GetFixtureB());
}

}  // namespace sip
