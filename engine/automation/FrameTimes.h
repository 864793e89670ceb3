#pragma once
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/ScopedConnection.h"

namespace sip {

class Painter;

// How long the last frames took to run (from the first system's BeginFrame to its EndFrame, the
// wait for the next frame left out), for players and testers: the state dump's "frameTimes" lists
// them, and a key (kToggleKey) shows an on-screen counter over everything. Add it as the first
// system, so its frame spans every other system's work.
class FrameTimes final : public EngineSystem {
  public:
    static constexpr int kKept = 120;  // a second at the target frame rate
    static constexpr const char* kToggleKey = "F3";

    FrameTimes();
    ~FrameTimes() override;

    void BeginFrame() override;
    void Update() override;
    void EndFrame() override;

    // Oldest first, milliseconds.
    std::vector<double> last() const;
    bool counterShown() const { return shown_; }
    void ShowCounter(bool show);
    // What the counter reads now ("" before any frame).
    const std::string& counterText() const { return text_; }

  private:
    void Draw(Painter& painter);

    std::array<double, kKept> ms_{};
    int count_ = 0, next_ = 0;
    std::chrono::steady_clock::time_point start_{};
    bool started_ = false;
    bool shown_ = false;
    int sinceText_ = 0;
    std::string text_;
    void* renderer_ = nullptr;
    ScopedConnection overlay_;
};

}  // namespace sip
