#pragma once
#include <optional>

namespace sip {

class PreferenceStore;

// Flushes what was stored without a flush soon after it was stored, for a platform that may end
// the game at any moment without a word (a browser tab closed or reloaded): the store's values
// written without a flush reach its file within `delaySeconds`. Writes that keep coming are
// written together, at most once per delay. A flush that fails is tried again after twice the
// wait, up to a minute, so a store that cannot be written does not log every frame.
class DeferredFlush {
  public:
    static constexpr double kMaxRetrySeconds = 60.0;

    DeferredFlush(PreferenceStore& store, double delaySeconds);
    // Called often (every frame) with a steady clock in seconds; true when it tried a flush now.
    bool Poll(double now);

  private:
    PreferenceStore& store_;
    double delay_;
    double wait_;
    std::optional<double> pendingSince_;
};

}  // namespace sip
