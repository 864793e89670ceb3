#pragma once

namespace sip {
class Scene;
}

namespace content {

// What lives for the whole run, made by the first scene of a launch (the boot scene, or the home
// scene when `--start` skips the boot): the saved state, the service objects, the connectivity
// watchdog with its cover and the iris. All of them survive scene loads.
void AddLaunchObjects(sip::Scene& scene);
// Whether an earlier scene of this run made them already.
bool LaunchObjectsExist();

// Sorting orders of the canvases that lie above the home scene's interface.
inline constexpr int kLoadingCanvasOrder = 100;
inline constexpr int kTransitionCanvasOrder = 200;
inline constexpr int kOfflineCanvasOrder = 300;
inline constexpr int kStoreNoteCanvasOrder = 400;

}  // namespace content
