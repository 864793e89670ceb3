#pragma once
#include <memory>

#include "engine/core/Connection.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// A preload scene's loader: loads the scene "Main" in place of every loaded scene, with a bar, a
// percentage that stops at 99 and a "Loading" caption whose dots cycle. "Main" starts no earlier
// than `loadingDuration` after the load began. When "Main" is already loaded it only unloads it.
class SceneAutoLoader : public sip::Component {
    SIP_COMPONENT(SceneAutoLoader)
  public:
    static constexpr double kStartDelaySeconds = 0.15;
    static constexpr float kBarEnd = 0.99f;
    static constexpr float kCaptionSeconds = 0.5f;

    sip::Handle<sip::Text> textLoading;
    sip::Handle<sip::Text> textPercentage;
    sip::Handle<sip::Image> loadingBar;
    sip::AnimationCurve loadingCurve = sip::AnimationCurve::Linear();
    float loadingDuration = 2.0f;
    bool isLoaded = false;

    void Start() override;
    // Stops every tween of the game, not only its own.
    void OnDestroy() override;

  private:
    void Begin();
    void AnimateBar();
    sip::Routine IELoadingCaption();
    sip::Routine IEActivation(std::shared_ptr<sip::AsyncOperation> load);

    sip::Connection timer_;
};

}  // namespace game
