/*
 * Passes a component's requests to the current engine: enabling goes to the lifecycle, routines to
 * the scheduler, named calls to the delayed-call queue. A delayed call comes back through
 * CallOperation, which finds the name in operations_ at the moment it falls due, not when it is
 * scheduled.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace sip {

// Owner, lifecycle flags and engine index keep their defaults, so a copy starts its own life. The
// copied operations take the component as an argument and therefore act on the copy.
Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), operations_(other.operations_) {}

Component::~Component() {
    // However it dies (a child freed with a parent it joined late included), the frame never
    // reaches it again.
    if (Engine* e = Engine::Current()) e->lifecycle().Unregister(*this);
}

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner only the flag is stored.
    if (owner_) Engine::Get().lifecycle().Refresh(*this);
}

RoutineId Component::StartCoroutine(Routine routine) {
    // Like a deactivated object, an inactive one cannot run routines.
    if (!owner_ || !owner_->activeInHierarchy()) {
        Log::Warning(std::string("Coroutine couldn't be started because the game object '") +
                     (owner_ ? owner_->name() : std::string()) + "' is inactive!");
        // Callers get 0 when nothing was started.
        return 0;
    }
    return Engine::Get().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    if (Engine* e = Engine::Current()) e->routines().Stop(id);
}

void Component::StopAllCoroutines() {
    if (Engine* e = Engine::Current()) e->routines().StopAll(*this);
}

void Component::ScheduleCall(const std::string& operation, double delaySeconds, double repeatSeconds) {
    Engine& e = Engine::Get();
    // The queue holds absolute game times: at time 10, a delay of 3 is due at 13, and a delay of
    // -2 is clamped to 10.
    e.delayedCalls().Schedule(*this, operation, e.time().time + std::max(0.0, delaySeconds), repeatSeconds);
}

void Component::Invoke(const std::string& operation, float delaySeconds) {
    // A repeat that is not above 0 makes the call happen once.
    ScheduleCall(operation, delaySeconds, -1.0);
}

void Component::InvokeRepeating(const std::string& operation, float delaySeconds, float repeatSeconds) {
    ScheduleCall(operation, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke(const std::string& operation) {
    Engine::Get().delayedCalls().Cancel(*this, &operation);
}

void Component::CancelInvoke() {
    Engine::Get().delayedCalls().Cancel(*this, nullptr);
}

bool Component::IsInvoking(const std::string& operation) const {
    return Engine::Get().delayedCalls().IsPending(*this, operation);
}

void Component::CallOperation(const std::string& operation) {
    auto it = operations_.find(operation);
    if (it == operations_.end()) {
        Log::Warning("Trying to Invoke method: " + std::string(TypeName()) + "." + operation +
                     " couldn't be called.");
        // An unregistered name costs a warning and nothing else.
        return;
    }
    it->second(*this);
}

}  // namespace sip
