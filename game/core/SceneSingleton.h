#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PerRun.h"
#include "game/core/TypeName.h"

namespace game {

// Base of a component that registers itself from the scene and is never created on demand.
template <class T>
class SceneSingleton : public sip::Component {
  public:
    bool keepAcrossScenes = false;

    static T* Instance() {
        auto& s = State();
        if (!s.instance) s.instance = sip::Engine::Get().FindObjectOfType<T>();
        if (!s.instance)
            sip::Log::Warning("[SINGLETON] The class " + ClassNameOf<T>() +
                              " could not be found in the scene!");
        return s.instance.get();
    }

  protected:
    // Registration: the first one stays, a later duplicate removes its whole object.
    void BaseAwake() override {
        auto& s = State();
        if (!s.instance) {
            if (keepAcrossScenes) sip::Engine::Get().DontDestroyOnLoad(gameObject());
            s.instance = static_cast<T*>(this);
        } else if (s.instance.get() != this) {
            sip::Log::Warning("[SINGLETON] There is more than one instance of class " + ClassNameOf<T>() +
                              " in the scene!");
            sip::Engine::Get().Destroy(gameObject());
        }
    }
    void BaseOnDestroy() override { State().instance.reset(); }

  private:
    struct StaticState {
        sip::Handle<T> instance;
    };
    // One copy per T in the running engine's context.
    static StaticState& State() { return sip::PerRun<StaticState>(); }
};

}  // namespace game
