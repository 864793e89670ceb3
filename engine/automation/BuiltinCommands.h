#pragma once
#include <vector>

#include "engine/automation/ScriptCommands.h"

namespace sip {

// The commands of docs/automation.md that the engine performs itself: wait, frames, down, move, up,
// tap, press, hold, pointer, key, tilt, background, foreground, network, screenshot, dump, quit.
std::vector<CommandSpec> BuiltinCommands();

// The canonical SDL name of a key ("space" -> "Space"), or empty when SDL knows no such key.
std::string CanonicalKeyName(const std::string& name);

}  // namespace sip
