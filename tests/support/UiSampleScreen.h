#pragma once

namespace sip {
class GameObject;
}

namespace sip::sample {

// A finished-looking portrait menu on a 1080x1920 reference canvas, built in the active scene: a
// title, a card with a paged grid of twelve recipe tiles (two pages, two pagination toggles), a
// filled progress bar and a radial timer, a play button and a row of round and pill buttons. Art
// is generated SVG, so nothing outside the code is needed. Names of interest: "SampleCanvas",
// "RecipePages", "Pagination", "Recipe_<n>", "ButtonPlay", "ButtonJuice", "ButtonSound",
// "ButtonVibrate", "ProgressFill", "TimerRing". Returns the canvas object.
GameObject* BuildUiSampleScreen();

}  // namespace sip::sample
