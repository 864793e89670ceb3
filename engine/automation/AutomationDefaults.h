#pragma once

namespace sip {

// Connects the automation interface to the engine's modules: `screenshot` captures through the
// current RenderSystem; `press NAME` finds UI elements by their screen rectangle and other objects
// through the main camera; the state dump shows the physics gravity and the cameras. Safe to call
// more than once; everything is looked up when used.
class AutomationDefaults {
  public:
    static void Install();
};

}  // namespace sip
