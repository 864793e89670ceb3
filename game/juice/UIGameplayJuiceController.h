#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/core/CallBackObserver.h"
#include "game/core/Singleton.h"

namespace game {

// The guided juice flow of ten steps: glass, fruits, blend, fruits, blend, toppings twice, one
// decoration, drinking, done. It owns the step counter, the Next, Back and Again buttons and the hint
// overlays, and drives the other juice parts only through their operations; what may end a step
// reaches it as bus messages that show Next again.
class UIGameplayJuiceController : public Singleton<UIGameplayJuiceController> {
    SIP_COMPONENT(UIGameplayJuiceController)
  public:
    sip::Handle<sip::Button> buttonBack;
    sip::Handle<sip::Button> buttonNext;
    sip::Handle<sip::Button> buttonAgain;
    sip::Handle<sip::GameObject> objectHold;
    sip::Handle<sip::GameObject> objectTap;
    sip::Handle<sip::GameObject> objectEnjoy;
    sip::Handle<sip::GameObject> objectAgain;
    // Says the glass is full (a hint of this game's own), while fruits are chosen and blended.
    sip::Handle<sip::GameObject> objectFull;
    int32_t progressCounter = 0;                  // 0..9
    glm::vec3 targetPosition{0.0f, -5.0f, 0.0f};  // camera and background for the glass part
    // Content: how fast the juice in the glass blends in each step (`mixing`, by step; steps past
    // the list take its last value; none: the juices stay in layers).
    std::vector<float> stepMixing;

    static constexpr int32_t kLastStep = 9;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void ResetUI();
    void OpenNextButton(bool state);
    void OpenHold(bool state);
    void OpenTap(bool state);
    void OpenEnjoy(bool state);
    void OpenAgain(bool state);
    void OpenFull(bool state);

    void OnEventHandlingEnjoyHidden(const Payload& data);
    void OnEventHandlingButtonNext(const Payload& data);
    void OnEventHandlingGlassFull(const Payload& data);
    void OnNextButtonClickHandler();
    void OnButtonBackClickHandler();
    void OnAgainButtonClickHandler();

  private:
    // Camera and background to `position` at once, at the close or the wide zoom.
    void FrameView(glm::vec3 position, bool close);
    // The blender's juice blends at the current step's rate.
    void ApplyStepMixing();
};

}  // namespace game
