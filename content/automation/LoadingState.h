#pragma once

namespace content {

// Adds the boot's state to the dump: "loading" (while the loading screen exists: the bar's fill, its
// frame's scale, and the game time its sequence began) and "iris" (the transition's state, the
// mask's scale and whether the cover is enabled).
void ContributeLoadingState();

}  // namespace content
