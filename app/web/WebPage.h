#pragma once

namespace sip {

class Engine;
class Display;

// The page around the game in the browser build. The page being hidden and shown again is the
// app's pause and resume (the store flushed on the way out, as on a phone); every write of the
// preference store reaches the page's persistent storage within a second, and at once when the
// page is hidden or left, so a reload keeps the progress; a photo is offered to the player; the
// page's scripts can read the game's input and state (window.sip in page.js).
class WebPage {
  public:
    // For the engine of this launch, drawing on `display`; until Uninstall.
    static void Install(Engine& engine, Display& display);
    // After each frame: writes what the store holds unflushed once it has waited long enough, and
    // offers a new photo to the player.
    static void AfterFrame();
    static void Uninstall();
    // Before the launch: whether the page is still bringing the second part of the content (the
    // pictures and the music); until it says it has arrived, the scenes that need it wait.
    static void FollowStreamedContent();
};

}  // namespace sip
