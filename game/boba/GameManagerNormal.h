#pragma once
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/boba/Tapper.h"
#include "game/core/Singleton.h"

namespace sip {
class Collider2D;
}

namespace game {

// Follows up to two fingers: a finger that touches down on a dispenser starts it, with the pouring
// sound of its id and the continuous vibration; lifting that finger stops it.
class GameManagerNormal : public Singleton<GameManagerNormal> {
    SIP_COMPONENT(GameManagerNormal)
  public:
    sip::LayerMask layerMask = sip::LayerMask::All();
    sip::Handle<sip::Camera> mainCamera;
    sip::Handle<Tapper> firstTapper;
    sip::Handle<Tapper> secondTapper;
    sip::Handle<sip::Collider2D> lastHit;

    void Awake() override;
    void Update() override;

    void HandleTouchOrMouseDown(const sip::Touch& touch);
    void HandleTouchOrMouseUp(const sip::Touch& touch);
    sip::Collider2D* CastRayScreenToWorld(glm::vec2 worldPoint, sip::LayerMask mask);
};

}  // namespace game
