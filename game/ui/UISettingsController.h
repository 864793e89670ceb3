#pragma once
#include "engine/ui/Button.h"
#include "game/ui/UISpriteChanger.h"

namespace game {

// The menu's settings area: the sound switch (sound effects and music together), the vibration
// switch and the language button, each icon a UISpriteChanger.
class UISettingsController : public sip::Component {
    SIP_COMPONENT(UISettingsController)
  public:
    sip::Handle<UISpriteChanger> buttonSound;
    sip::Handle<UISpriteChanger> buttonVibration;
    sip::Handle<UISpriteChanger> buttonLanguage;

    bool hasSound() const;
    bool hasMusic() const;
    bool hasVibration() const;

    void Awake() override;
    void Start() override { Initialized(); }
    void Initialized();

    void OnSoundButtonClick();
    void OnVibrateButtonClick();
    void OnLanguageButtonClick();

    // The button on the icon's object or its nearest ancestor.
    static sip::Button* ButtonOf(UISpriteChanger* icon);
};

}  // namespace game
