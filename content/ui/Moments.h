#pragma once

namespace sip {
class GameObject;
class Transform;
}  // namespace sip

namespace game {
class UICelebration;
}

namespace content::ui {

struct ScreenLayout;

// The game's moments beyond making a drink: sparkles with a cheer, the banner of a drink drunk to the
// end, the note that no video can be shown, and the hints for a first pour and a first drink.

// A burst of sparkles named "Sparkles" over `parent`, `size` canvas units, hidden until played.
game::UICelebration* Sparkles(sip::Transform& parent, float size, const char* sound);
// On the bubble-tea play panel: "FinishedBanner" (the recipe's line, "buttonAgain",
// "buttonRecipes") and "FirstTimeHints" ("hintPour" over the taps, "hintTilt").
void BuildBobaMoments(sip::GameObject& panel, const ScreenLayout& layout);
// On a canvas over the popups: "NoVideoNotice".
void BuildNoVideoNotice(sip::Transform& canvas);

}  // namespace content::ui
