#pragma once
#include <memory>
#include <optional>

#include "app/AppServices.h"
#include "app/DataFolderLock.h"
#include "engine/automation/Script.h"
#include "engine/platform/LaunchOptions.h"
#include "sdk/core/ServiceSettings.h"

namespace sip {
class Engine;
}

namespace app {

// One launch of the game, from its checked options to its exit status, a frame at a time: the
// desktop's loop and the browser's animation frames drive the same launch.
class GameRun {
  public:
    GameRun();
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Prepares the data folder, the content, the display and the engine, and asks for the first
    // scene. False when the launch ends before its first frame (Finish gives the status).
    bool Start(const sip::LaunchOptions& options);
    // Runs one frame; false once the game has asked to quit (no frame is run then).
    bool Frame();
    // The game quits before its next frame (a signal, the page going away).
    void RequestQuit();
    // Saves (quitting every component), tears everything down and returns the exit status. Called
    // once; the destructor calls it when nobody did.
    int Finish();

    sip::Engine* engine() const { return engine_.get(); }
    sip::Display* display() const { return services_.display.get(); }

  private:
    bool Fail(int status);

    sip::LaunchOptions options_;
    DataFolderLock folderLock_;
    bool logOpen_ = false;
    bool sdlStarted_ = false;
    std::optional<sip::Script> script_;
    bool scripted_ = false;
    bool looping_ = false;  // the first scene was asked for: frames run
    AppServices services_;
    std::unique_ptr<sip::Engine> engine_;
    bool storeRead_ = false;
    bool finished_ = false;
    int status_ = 0;
};

}  // namespace app
