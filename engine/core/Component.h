#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace sip {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

// Base of every behaviour. The engine calls each hook itself, in this order over a component's life:
// Awake (created, on first activation), OnEnable, Start (before its first Update), Update /
// FixedUpdate / LateUpdate, OnDisable, OnDestroy. A subclass overrides the hooks it needs and never
// calls the base version. Trigger and contact hooks arrive after each physics step.
class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    virtual const char* TypeName() const = 0;
    // The per-frame hooks (FixedUpdate, Update, LateUpdate) this class overrides, as kHook* bits, so
    // the frame loop passes over components that have nothing to do. SIP_COMPONENT provides it.
    static constexpr uint8_t kHookFixedUpdate = 1, kHookUpdate = 2, kHookLateUpdate = 4, kHookAll = 7;
    virtual uint8_t FrameHooks() const { return kHookAll; }
    // The physics callbacks this class overrides, as kHook* bits, so the liquid only reports what
    // somebody hears. SIP_COMPONENT provides it.
    static constexpr uint8_t kHookTriggerEnter = 1, kHookTriggerExit = 2, kHookCollisionEnter = 4;
    virtual uint8_t PhysicsHooks() const {
        return kHookTriggerEnter | kHookTriggerExit | kHookCollisionEnter;
    }
    // A copy with the same field values, used by Instantiate. SIP_COMPONENT provides it through the
    // class's copy constructor: keep that implicit (run-time state goes in NotCopied members), and
    // hold references as handles, which the engine points at the copies.
    virtual std::unique_ptr<Component> Clone() const = 0;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an active object, and OnEnable delivered.
    bool isActiveAndEnabled() const { return enableDelivered_; }

    // Routines: run until their first wait right away; they end with their owner's destruction or
    // the deactivation of its object.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Delayed calls by operation name, in game time. Names are registered with RegisterOperation and
    // call through member pointers, so virtual overrides are reached.
    void Invoke(const std::string& operation, float delaySeconds);
    void InvokeRepeating(const std::string& operation, float delaySeconds, float repeatSeconds);
    void CancelInvoke(const std::string& operation);
    void CancelInvoke();
    bool IsInvoking(const std::string& operation) const;
    void CallOperation(const std::string& operation);
    bool HasOperation(const std::string& operation) const { return operations_.count(operation) != 0; }

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}

  protected:
    // Steps of engine-side base classes (singleton bases) that run before Awake and OnDestroy,
    // whatever a subclass overrides. Game components leave them alone.
    virtual void BaseAwake() {}
    virtual void BaseOnDestroy() {}

    template <class T>
    void RegisterOperation(const std::string& name, void (T::*op)()) {
        operations_[name] = [op](Component& c) { (static_cast<T&>(c).*op)(); };
    }

  private:
    friend class GameObject;
    friend class Engine;
    friend class Lifecycle;
    friend class ObjectCloner;

    void ScheduleCall(const std::string& operation, double delaySeconds, double repeatSeconds);

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    size_t engineIndex_ = static_cast<size_t>(-1);
    std::map<std::string, std::function<void(Component&)>> operations_;
};

// Declares TypeName, Clone and FrameHooks for a component class. Every concrete component class
// uses it, subclasses of other components included.
#define SIP_COMPONENT(Type)                                                                              \
  public:                                                                                                \
    const char* TypeName() const override {                                                              \
        return #Type;                                                                                    \
    }                                                                                                    \
    std::unique_ptr<::sip::Component> Clone() const override {                                           \
        return std::make_unique<Type>(*this);                                                            \
    }                                                                                                    \
    uint8_t FrameHooks() const override {                                                                \
        using Hook = void (::sip::Component::*)();                                                       \
        return (std::is_same_v<decltype(&Type::FixedUpdate), Hook> ? 0 : kHookFixedUpdate) |             \
               (std::is_same_v<decltype(&Type::Update), Hook> ? 0 : kHookUpdate) |                       \
               (std::is_same_v<decltype(&Type::LateUpdate), Hook> ? 0 : kHookLateUpdate);                \
    }                                                                                                    \
    uint8_t PhysicsHooks() const override {                                                              \
        using Trigger = void (::sip::Component::*)(::sip::Collider2D&);                                  \
        using Contact = void (::sip::Component::*)(const ::sip::Collision2D&);                           \
        return (std::is_same_v<decltype(&Type::OnTriggerEnter2D), Trigger> ? 0 : kHookTriggerEnter) |    \
               (std::is_same_v<decltype(&Type::OnTriggerExit2D), Trigger> ? 0 : kHookTriggerExit) |      \
               (std::is_same_v<decltype(&Type::OnCollisionEnter2D), Contact> ? 0 : kHookCollisionEnter); \
    }

}  // namespace sip
