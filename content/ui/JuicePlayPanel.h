#pragma once

namespace sip {
class GameObject;
class Transform;
}  // namespace sip

namespace content::ui {

struct ScreenLayout;

// The fruit-juice play panel ("panelGameplayJuice", hidden): the four option rows at the top with
// their buttons, Back, Next above the banner, Again, the hold, tap and enjoy hints, and the flow and
// row controllers on the panel itself.
sip::GameObject* BuildJuicePlayPanel(sip::Transform& parent, const ScreenLayout& layout);

}  // namespace content::ui
