/*
 * Flips the sound, music and vibration settings held by DataManager and shows them on the icons.
 * Awake connects the buttons, Start draws the stored state through Initialized, and each switch's
 * handler changes the setting before it redraws the icon.
 */
#include "game/ui/UISettingsController.h"

#include "engine/core/GameObject.h"
#include "game/core/StringCollection.h"
#include "game/data/DataManager.h"
#include "game/shell/AudioManager.h"
#include "game/ui/TapEvent.h"

namespace game {
bool UISettingsController::hasSound() const {
    DataManager* d = DataManager::Instance();
    // Without a DataManager the setting reads as off; the two getters below do the same.
    return d && d->hasSound();
}

bool UISettingsController::hasMusic() const {
    DataManager* d = DataManager::Instance();
    return d && d->hasMusic();
}

bool UISettingsController::hasVibration() const {
    DataManager* d = DataManager::Instance();
    return d && d->hasVibration();
}

sip::Button* UISettingsController::ButtonOf(UISpriteChanger* icon) {
    // A null icon gives a null button, so Awake can pass in handles that were never set.
    return icon ? icon->gameObject()->GetComponentInParent<sip::Button>() : nullptr;
}

void UISettingsController::Awake() {
    if (sip::Button* b = ButtonOf(buttonSound.get()))
        b->onClick.AddListener([this] { OnSoundButtonClick(); }, this);
    if (sip::Button* b = ButtonOf(buttonVibration.get()))
        b->onClick.AddListener([this] { OnVibrateButtonClick(); }, this);
}

void UISettingsController::Initialized() {
    // The icon follows the music flag, not the sound flag, because a tap under the cheat switch
    // changes music alone.
    if (UISpriteChanger* s = buttonSound.get()) s->SetSprite(hasMusic());
    if (UISpriteChanger* v = buttonVibration.get()) v->SetSprite(hasVibration());
}

void UISettingsController::OnSoundButtonClick() {
    LogTapEvent(StringCollection::GAMEPLAY_BTN_SOUND_TAP);
    DataManager* data = DataManager::Instance();
    if (!data) return;
    // With the cheat switch on, sound effects keep their setting and only the music is toggled.
    if (!data->cheat) data->SetHasSound(!data->hasSound());
    data->SetHasMusic(!data->hasMusic());
    // Read after the flip, so the icon and the music player both get the new state.
    if (UISpriteChanger* s = buttonSound.get()) s->SetSprite(data->hasMusic());
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBackgroundMusic(data->hasMusic());
}

void UISettingsController::OnVibrateButtonClick() {
    LogTapEvent(StringCollection::GAMEPLAY_BTN_VIBRATE_TAP);
    DataManager* data = DataManager::Instance();
    if (!data) return;
    data->SetHasVibration(!data->hasVibration());
    if (UISpriteChanger* v = buttonVibration.get()) v->SetSprite(data->hasVibration());
}

void UISettingsController::OnLanguageButtonClick() {
    LogTapEvent(StringCollection::GAMEPLAY_BTN_LANGUAGE_TAP);
}

}  // namespace game
