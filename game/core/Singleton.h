#pragma once
#include <mutex>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PerRun.h"
#include "game/core/TypeName.h"

namespace game {

// Base of a controller that is the one instance of its type. `Instance` finds the component in the
// loaded scenes or creates an object for it; once any instance of T has been destroyed it never
// comes back (the app is quitting) and `Instance` returns nothing.
template <class T>
class Singleton : public sip::Component {
  public:
    static bool InstanceExists() { return static_cast<bool>(State().m_Instance); }

    static T* Instance() {
        auto& s = State();
        if (s.m_IsApplicationQuitting) {
            sip::Log::Debug("[<color=red>Singleton</color>] Instance " + ClassNameOf<T>() +
                            " already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> lock(s.m_SynchronizationLock);
        sip::Engine& engine = sip::Engine::Get();
        if (T* live = s.m_Instance.get()) {
            // The home scene holds one per mode group, and only the shown group is active: an active
            // instance wins over a hidden one.
            if (live->gameObject()->activeInHierarchy()) return live;
            if (T* shown = engine.FindObjectOfType<T>()) s.m_Instance = shown;
            return s.m_Instance.get();
        }

        s.m_Instance = engine.FindObjectOfType<T>();
        if (engine.FindObjectsOfType<T>().size() > 1) {
            sip::Log::Debug(
                "[<color=red>Singleton</color>] Something went really wrong, there should never be more than "
                "1 "
                "singleton! Reopening the scene might fix it.");
            return s.m_Instance.get();
        }
        if (T* found = s.m_Instance.get()) {
            sip::Log::Debug("[<color=green>Singleton</color>] Using instance already created: " +
                            found->gameObject()->name());
            return found;
        }
        // T's creation step runs inside AddComponent; an Instance read made there finds it above.
        sip::GameObject* object = sip::GameObject::Create("New Game Object");
        T* created = object->AddComponent<T>();
        s.m_Instance = created;
        object->SetName("[RuntimeSingleton] " + ClassNameOf<T>());
        engine.DontDestroyOnLoad(object);
        sip::Log::Debug("[<color=orange>Singleton</color>] An instance of " + ClassNameOf<T>() +
                        " is needed in the scene, so '" + object->name() +
                        "' was created with DontDestroyOnLoad.");
        return s.m_Instance.get();
    }

    // Storing nothing is refused and replaced by a fresh default instance.
    static void SetInstance(T* value) {
        auto& s = State();
        if (!value) {
            sip::Log::Debug(
                "[<color=red>Singleton</color>] Something went really wrong, cannot set instance to null!, "
                "Singleton is set to default.");
            sip::GameObject* object = sip::GameObject::Create("[RuntimeSingleton] " + ClassNameOf<T>());
            s.m_Instance = object->AddComponent<T>();
            return;
        }
        s.m_Instance = value;
    }

  protected:
    void BaseOnDestroy() override { State().m_IsApplicationQuitting = true; }

  private:
    struct StaticState {
        std::recursive_mutex m_SynchronizationLock;
        bool m_IsApplicationQuitting = false;
        sip::Handle<T> m_Instance;
    };
    // One copy per T in the running engine's context: a new engine is a new app.
    static StaticState& State() { return sip::PerRun<StaticState>(); }
};

}  // namespace game
