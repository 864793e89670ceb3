#pragma once
#include "engine/ui/CanvasScaler.h"

namespace game {

// Blends the UI scaler towards matching the screen width on screens much taller than the design.
class AdaptiveUiScaler : public sip::Component {
    SIP_COMPONENT(AdaptiveUiScaler)
  public:
    sip::Handle<sip::CanvasScaler> uiScaler;  // on this object, found on the first frame
    float referenceRatio = 16.0f / 9.0f;      // height over width the design fits exactly

    void Start() override;
    // The width-or-height match for a screen: min(referenceRatio / q, 1) with q = height / width in
    // whole numbers; 1 when q is 0 (wider than tall).
    static float MatchFor(int width, int height, float referenceRatio);
};

}  // namespace game
