#pragma once

namespace content {

// The game's part of the automation interface: the `publish TYPE ID` command (process-wide, so a
// script can be read before the engine starts)...
void RegisterGameAutomation();
// ...and the state dump's liquid, popup, button and choke fields, for the running engine.
void ContributeGameState();

}  // namespace content
