/*
 * Connects the three menu buttons and logs each tap. The play handler asks for an interstitial,
 * opens its popups and then hides the menu, while fruit juice is handed to GameManager. Each
 * singleton is checked for null, so a missing one skips only the steps that need it.
 */
#include "game/ui/UIMenuController.h"

#include "game/ads/AdsManager.h"
#include "game/core/StringCollection.h"
#include "game/data/DataManager.h"
#include "game/shell/GameManager.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIPopupController.h"
#include "game/ui/TapEvent.h"

namespace game {
void UIMenuController::Awake() {
    if (sip::Button* b = buttonPlay.get())
        b->onClick.AddListener([this] { OnButtonPlayClickHandler(); }, this);
    if (sip::Button* b = buttonBuffet.get())
        b->onClick.AddListener([this] { OnButtonBuffetClickHandler(); }, this);
    if (sip::Button* b = buttonFruitJuice.get())
        b->onClick.AddListener([this] { OnButtonFruitJuiceClickHandler(); }, this);
}

void UIMenuController::OnButtonPlayClickHandler() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial(false);
    LogTapEvent(StringCollection::GAMEPLAY_BTN_PLAY_TAP);
    UIPopupController* popups = UIPopupController::Instance();
    if (popups) popups->OpenPopup(PopupType::ChooseBoba);
    ++bobaSceneOpenedCount;
    DataManager* data = DataManager::Instance();
    // The test is for equality, so presses 1 to 3 and 5 onwards offer nothing. If the popups or
    // the data are missing at press 4, the offer does not come back in this run.
    if (bobaSceneOpenedCount == kRateUsPress && data && !data->isRated() && popups)
        popups->OpenPopup(PopupType::RateUs);
    if (UIManager* ui = UIManager::Instance()) ui->OpenMenuPanel(false);
}

void UIMenuController::OnButtonBuffetClickHandler() {
    LogTapEvent(StringCollection::GAMEPLAY_BTN_BUFFET_TAP);
}

void UIMenuController::OnButtonFruitJuiceClickHandler() {
    LogTapEvent(StringCollection::GAMEPLAY_BTN_FRUITJUICE_TAP);
    if (GameManager* gm = GameManager::Instance()) gm->PrepareJuiceGame(true);
}

}  // namespace game
