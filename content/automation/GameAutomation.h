#pragma once

namespace content {

// The game's part of the automation interface: the `publish TYPE ID` command and the state dump's
// liquid, popup, button and choke fields.
void RegisterGameAutomation();

}  // namespace content
