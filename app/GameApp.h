#pragma once
#include "engine/platform/LaunchOptions.h"

namespace app {

// Exit statuses of sipstudio.
constexpr int kExitOk = 0;
constexpr int kExitScriptFailed = 1;
constexpr int kExitBadArguments = 2;
constexpr int kExitNoDisplay = 3;
// A scripted run during which the preference store could not be written (a full disk, a read-only
// folder): what it played was not all saved.
constexpr int kExitStoreNotSaved = 4;

// SIGINT, SIGTERM and SIGHUP end the game through the save from now on (main's program installs it
// before its other constructors run). Main and RunGame call it too.
void CatchEndingSignalsFromTheStart();

// The whole program: reads the command line, runs the game, returns the exit status.
int Main(int argc, const char* const* argv);

// Runs the game with checked options until it quits; returns the exit status.
int RunGame(const sip::LaunchOptions& options);

// Script commands that game code and the service stand-ins add ("publish", "ads"). Called before
// the script is read.
void RegisterGameScriptCommands();

}  // namespace app
