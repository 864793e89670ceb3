#pragma once

namespace content {

// Registers every scene of the game in the build list, in build order. Safe to call twice.
void RegisterBuildList();

}  // namespace content
