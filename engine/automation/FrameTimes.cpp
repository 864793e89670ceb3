/*
 * Times each frame from BeginFrame to EndFrame and keeps the latest kKept results in a ring. The
 * state dump lists them through last(), and a key toggles an overlay showing their mean and worst.
 * EndFrame writes the overlay's text and Draw only paints it, so the two meet in text_.
 */
#include "engine/automation/FrameTimes.h"

#include <algorithm>
#include <cstdio>

#include "engine/automation/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"

namespace sip {
namespace {
constexpr int kOverlayOrder = 1 << 24;  // over the UI, the touches and the test ads
constexpr int kTextEvery = 30;          // frames between counter updates, so it stays readable
}  // namespace

FrameTimes::FrameTimes() {
    // Captures no `this`: the instance is looked up when the dump is made, and the list is empty
    // if there is none.
    StateDump::Contribute("frameTimes", [](nlohmann::json& dump) {
        Engine* engine = Engine::Current();
        FrameTimes* self = engine ? engine->GetSystem<FrameTimes>() : nullptr;
        dump["frameTimes"] = self ? self->last() : std::vector<double>{};
    });
}

FrameTimes::~FrameTimes() {
    StateDump::Withdraw("frameTimes");
}

void FrameTimes::BeginFrame() {
    start_ = std::chrono::steady_clock::now();
    started_ = true;
}

void FrameTimes::Update() {
    if (Input::GetKeyDown(kToggleKey)) ShowCounter(!shown_);
}

void FrameTimes::EndFrame() {
    // An end without a begin records nothing, so a stale start time is never measured.
    if (!started_) return;
    started_ = false;
    ms_[size_t(next_)] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    next_ = (next_ + 1) % kKept;
    count_ = std::min(count_ + 1, kKept);
    // The frame count advances only while the counter is shown, as || stops at the first true
    // test.
    if (!shown_ || ++sinceText_ < kTextEvery) return;
    sinceText_ = 0;
    double sum = 0.0, worst = 0.0;
    // Slots 0 to count_ - 1 are filled whether or not the ring has wrapped, and order does not
    // matter here. count_ is at least 1 by now, so the mean can be divided.
    for (int i = 0; i < count_; ++i) {
        sum += ms_[size_t(i)];
        worst = std::max(worst, ms_[size_t(i)]);
    }
    char line[64];
    std::snprintf(line, sizeof line, "%.1f ms  max %.1f ms", sum / count_, worst);
    text_ = line;
}

std::vector<double> FrameTimes::last() const {
    std::vector<double> out;
    out.reserve(size_t(count_));
    // Oldest first. Were kKept 4, with next_ 1 and a full ring, the slots read are 1, 2, 3, 0;
    // adding kKept keeps the index from going negative.
    for (int i = 0; i < count_; ++i) out.push_back(ms_[size_t((next_ - count_ + i + kKept) % kKept)]);
    return out;
}

void FrameTimes::ShowCounter(bool show) {
    shown_ = show;
    sinceText_ = kTextEvery;  // the next frame writes the text
    if (!show) {
        overlay_.Disconnect();
        renderer_ = nullptr;
        return;
    }
    RenderSystem* render = RenderSystem::Current();
    // Showing it twice on the same render system adds no second overlay; hiding clears renderer_,
    // so the next show connects again.
    if (!render || render == renderer_) return;
    renderer_ = render;
    overlay_ = render->AddOverlay(kOverlayOrder, [this](Painter& p) { Draw(p); });
}

void FrameTimes::Draw(Painter& painter) {
    if (text_.empty()) return;
    const glm::ivec2 screen = painter.screenSize();
    const Rect box{16.0f, float(screen.y) - 16.0f - 56.0f, 420.0f, 56.0f};
    painter.FillRoundedRect(box, 12.0f, {0.0f, 0.0f, 0.0f, 0.6f});
    TextStyle style;
    style.size = 34.0f;
    style.wrap = false;
    painter.DrawText(text_, box, style);
}

}  // namespace sip
