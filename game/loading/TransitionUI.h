#pragma once
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/core/SceneSingleton.h"
#include "game/loading/ETransitionState.h"

namespace game {

// The iris that hides a scene switch: Show closes it over the screen, Hide opens it again. Either
// may be called at any moment; each restarts from its own start scale and cuts a running one short.
class TransitionUI : public SceneSingleton<TransitionUI> {
    SIP_COMPONENT(TransitionUI)
  public:
    using Action = std::function<void()>;

    // Scale at which the opening shows the whole screen; at 0 the screen is covered.
    static constexpr float kOpenScale = 30.0f;

    sip::Handle<sip::GameObject> mask;
    sip::Handle<sip::Canvas> canvas;  // enabled only while a transition shows
    float scaleTime = 0.25f;          // seconds of one closing or opening
    ETransitionState transitionState = ETransitionState::Out;
    sip::Tween tween;

    // Closes the iris, then runs `action` (required) and counts as In.
    void Show(Action action);
    // Opens the iris, then runs `action` if given, disables the cover and counts as Out.
    void Hide(Action action = nullptr);
    ETransitionState TransitionState() const { return transitionState; }

  private:
    void Scale(float from, float to, std::function<void()> done);
};

}  // namespace game
