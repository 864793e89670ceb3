#pragma once

namespace content {

// Build indexes of the game's scenes.
inline constexpr int kBootBuildIndex = 0;
inline constexpr int kLoadingBuildIndex = 1;
inline constexpr int kHomeBuildIndex = 2;

// Registers every scene of the game in the build list, in build order: boot, loading, home. Safe to
// call twice.
void RegisterBuildList();

}  // namespace content
