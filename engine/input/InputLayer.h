#pragma once

namespace sip {

// The layers of the screen that take fingers, in the order a landing finger is offered to them: a
// full-screen overlay (the test ads, banners included) first, then the UI, then the world (the
// scene's components). A finger belongs to the layer that took it until it lifts.
enum class InputLayer { Overlay, UI, World };

}  // namespace sip
