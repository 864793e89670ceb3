#pragma once

namespace sip {
class GameObject;
class Transform;
}  // namespace sip

namespace content {

// Builds the fruit-juice play panel ("panelGameplayJuice", inactive) under a canvas: the four option
// rows with their buttons, the Next, Back and Again buttons, the hold, tap and enjoy hints, and the
// flow and row controllers on the panel itself.
sip::GameObject* BuildJuicePanel(sip::Transform& canvas);

}  // namespace content
