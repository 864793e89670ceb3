/*
 * Writes one orthographic size to two cameras, at once or eased through a tween. Each zoom first
 * jumps to the opposite preset, whatever the current size is.
 */
#include "game/shell/CameraManager.h"

#include "engine/tween/Tweens.h"

namespace game {

void CameraManager::SetSize(float size) {
    if (sip::Camera* c = cameraMain.get()) c->orthographicSize = size;
    if (sip::Camera* c = cameraEffect.get()) c->orthographicSize = size;
}

void CameraManager::Zoom(ZoomType zoomType, bool instant, std::function<void()> onCompleteAction) {
    float from = 0.0f, to = 0.0f;
    switch (zoomType) {
        case ZoomType::In:
            from = zoomOutValue;
            to = zoomInValue;
            break;
        case ZoomType::Out:
            from = zoomInValue;
            to = zoomOutValue;
            break;
        default:
            return;
    }
    SetSize(from);
    if (instant) {
        SetSize(to);
        if (onCompleteAction) onCompleteAction();
        return;
    }
    // The tween's callbacks run after this method has returned, so they share ownership of the
    // float they animate.
    auto value = std::make_shared<float>(from);
    // A handle instead of a bare pointer: an update that finds the component gone changes no
    // camera.
    sip::Handle<CameraManager> self(this);
    sip::Tween tween = sip::Tweens::Float([value] { return *value; }, [value](float v) { *value = v; }, to,
                                          zoomDuration, this);
    tween.WithEasing(sip::Easing::InOutSine).InRealTime().OnUpdate([self, value] {
        if (CameraManager* me = self.get()) me->SetSize(*value);
    });
    if (onCompleteAction) tween.OnComplete(std::move(onCompleteAction));
}

}  // namespace game
