#pragma once

namespace sip {

// What a looping tween does at the end of each pass.
enum class LoopMode {
    Restart,      // jump back to the start value and play again
    Yoyo,         // play backwards, then forwards again, ...
    Incremental,  // carry on from the end value by the same change (moves keep going, turns keep turning)
};

}  // namespace sip
