#pragma once
#include <functional>

#include "engine/render/Camera.h"
#include "game/core/Singleton.h"
#include "game/shell/ZoomType.h"

namespace game {

// Keeps the main and the effect camera at the same zoom and switches both between the close and the
// wide preset, at once or eased in real time.
class CameraManager : public Singleton<CameraManager> {
    SIP_COMPONENT(CameraManager)
  public:
    sip::Handle<sip::Camera> cameraMain;
    sip::Handle<sip::Camera> cameraEffect;
    float zoomDuration = 1.0f;  // seconds of a timed zoom
    float zoomInValue = 10.0f;  // orthographic size of the close view
    float zoomOutValue = 15.0f;

    // Always starts from the other preset. Timed zooms run in real time, so a paused game still zooms;
    // a later zoom does not stop an earlier one.
    void Zoom(ZoomType zoomType, bool instant, std::function<void()> onCompleteAction);

  private:
    void SetSize(float size);
};

}  // namespace game
