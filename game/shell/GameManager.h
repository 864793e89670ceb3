#pragma once
#include <functional>
#include <glm/vec3.hpp>

#include "engine/core/ScopedConnection.h"
#include "game/core/CallBackObserver.h"
#include "game/core/Singleton.h"
#include "game/shell/Gamemode.h"

namespace game {

// Owns the scene-object group of each mode, prepares the modes (and leaves them back to the menu) and
// starts the bubble-tea mode when a recipe is tapped. Its creation opens the menu, so DataManager,
// UIManager and the ad orchestrator must exist before it.
class GameManager : public Singleton<GameManager> {
    SIP_COMPONENT(GameManager)
  public:
    sip::Handle<sip::GameObject> GameplayNormal;
    sip::Handle<sip::GameObject> GameplayJuice;
    sip::Handle<sip::GameObject> GameplayBuffet;

    void Awake() override;

    void OpenGameplayObject(Gamemode mode, bool state);
    void PrepareNormalGame(bool state);
    void PrepareJuiceGame(bool state);
    void MoveToPosition(sip::GameObject* target, glm::vec3 targetPosition, float Duration,
                        std::function<void()> onCompleteAction);
    void OnItemButtonClickHandler(const Payload& data);

  private:
    // The play panel of `shown` follows `state`; every other play panel is hidden.
    void OpenAllPanels(Gamemode shown, bool state);
    void CentreCameraAndBackground();
    sip::ScopedConnection itemClicks_;  // ends with this controller
};

}  // namespace game
