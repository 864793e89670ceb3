#pragma once

namespace sip {

// Connects the automation interface to the renderer: `screenshot` captures through the current
// RenderSystem, `press NAME` finds scene objects through the main camera, and the state dump lists
// the cameras. Safe to call more than once; everything is looked up when used.
class AutomationDefaults {
public:
    static void Install();
};

}  // namespace sip
