#pragma once

namespace sip {
class GameObject;
class Transform;
}  // namespace sip

namespace content::ui {

struct ScreenLayout;

struct PopupObjects {
    sip::GameObject* popRateUs = nullptr;
    sip::GameObject* popChooseBoba = nullptr;
    sip::GameObject* popPolicy = nullptr;
    sip::GameObject* popQuit = nullptr;  // the desktop's question before Escape quits; none in the browser
};

// The three popups over the menu, each an inactive panel over a dimmed screen, the popup canvas
// scaled so that they fit above the banner: the recipe choice (paged recipe list "pagedScroll", 9 per page,
// "pagination", "closeButtons_0"), the rate-us offer (stars "starButtonList_0".."_4", "buttonYes",
// "buttonLater") and the privacy policy (its text and "closeButtons_0").
PopupObjects BuildPopups(sip::Transform& canvas, const ScreenLayout& layout);

}  // namespace content::ui
