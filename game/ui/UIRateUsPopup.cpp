/*
 * Lights the stars and handles the two answers. The stars do not call the popup: they publish
 * their place on an Observer topic that Start subscribes to, and the handler redraws the whole
 * row.
 */
#include "game/ui/UIRateUsPopup.h"

#include "engine/platform/Application.h"
#include "game/core/Observer.h"
#include "game/core/StringCollection.h"
#include "game/data/DataManager.h"

namespace game {

void UIRateUsPopup::Start() {
    starClicks_ = Observer::Instance()->AddObserver(
        StringCollection::EVENT_STAR_BUTTON_CLICK,
        CallBackObserver::Bind(this, &UIRateUsPopup::OnEventHandlingStarButtonClick));
    linkApp = std::string(kStoreLinkPrefix) + packageName;
    ratingIconCount = static_cast<int>(starButtonList.size());
    if (sip::Button* b = buttonLater.get()) b->onClick.AddListener([this] { OnLaterButtonClick(); }, this);
    if (sip::Button* b = buttonYes.get()) b->onClick.AddListener([this] { OnYesButtonClick(); }, this);
}

void UIRateUsPopup::OnEventHandlingStarButtonClick(const Payload& data) {
    // The pointer form of any_cast gives null for a payload of another type instead of throwing.
    const int* position = std::any_cast<int>(&data);
    if (!position) return;
    // Positions count from 1 and i from 0, so a tap on star 3 lights indices 0, 1 and 2 and
    // darkens the rest. The second bound covers a list that has shrunk since Start.
    for (int i = 0; i < ratingIconCount && i < static_cast<int>(starButtonList.size()); ++i)
        if (UIStarIcon* star = starButtonList[i].get()) star->TurnOnStar(i < *position);
}

void UIRateUsPopup::OnYesButtonClick() {
    if (DataManager* data = DataManager::Instance()) data->SetIsRated(true);
    AutoClosePanel();
    sip::Application::OpenURL(linkApp);
}

void UIRateUsPopup::OnLaterButtonClick() {
    if (DataManager* data = DataManager::Instance()) data->SetIsRated(true);
    AutoClosePanel();
}

}  // namespace game
