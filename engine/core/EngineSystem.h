#pragma once

namespace sip {

// A module that plugs into the frame loop (input, physics, tweens, rendering, audio...). The engine
// calls the hooks in this order each frame; a system never has to call anything itself.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}  // before any component runs: poll input
    virtual void FixedStep() {}   // after FixedUpdate of the step: simulate, then deliver callbacks
    virtual void Update() {}      // after Update and routines: tweens, timers
    virtual void LateUpdate() {}  // after LateUpdate
    virtual void Render() {}      // draw the frame
    virtual void EndFrame() {}    // after destruction at the end of the frame
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}
};

}  // namespace sip
