#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/ui/Image.h"

namespace game {

// A short burst of sparkles over a UI element with a cheerful sound: the picture on this object pops
// up from small, turns a little and fades, then hides again. Plays for a finished drink, the juice
// mode's ending card and an unlocked item. Tweens run in real time.
class UICelebration : public sip::Component {
    SIP_COMPONENT(UICelebration)
  public:
    std::shared_ptr<sip::AudioClip> sound;  // through the sound switch; none: silent
    float seconds = 0.9f;

    void Awake() override;
    // Starts over when already playing. The object is shown for the burst and hidden after it.
    void Play();
    bool playing() const { return playing_; }

  private:
    sip::Handle<sip::Image> image_;
    float restAlpha_ = 1.0f;
    bool playing_ = false;
};

}  // namespace game
