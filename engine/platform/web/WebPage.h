#pragma once

namespace sip {

class Engine;
class Display;

// The page around the game in the browser build. The page being hidden and shown again is the
// app's pause and resume (the store flushed on the way out, as on a phone); every write of the
// preference store is copied into the page's persistent storage, so a reload keeps the progress;
// the page's scripts can read the game's input and state (window.sip in page.js).
class WebPage {
  public:
    // For the engine of this launch, drawing on `display`; until Uninstall.
    static void Install(Engine& engine, Display& display);
    static void Uninstall();
    // Before the launch: whether the page is still bringing the second part of the content (the
    // pictures and the music); until it says it has arrived, the scenes that need it wait.
    static void FollowStreamedContent();
};

}  // namespace sip
