// Colour: touching drops blend their colours (LiquidColorMixer.h) along the pairs of the step's last
// substep, every few steps.
#include <algorithm>

#include "engine/liquid/LiquidSolver.h"

namespace sip {

void LiquidSolver::SetMixing(int owner, float perSecond) {
    if (owner < 0 || owner >= static_cast<int>(owners_.size())) return;
    owners_[size_t(owner)].mixing = std::max(perSecond, 0.0f);
}

namespace {
// Colours change slowly: moving drops blend every fourth step, by four steps' share at once, which
// looks the same and costs a quarter. Resting drops blend with each other every eighth step, half
// way between, as their search costs as much as a step's own pair search.
constexpr uint32_t kMovingPeriod = 4, kRestingPeriod = 8;
}  // namespace

void LiquidSolver::MixColors(float dt) {
    const uint32_t step = mixSteps_++;
    const bool moving = step % kMovingPeriod == 0, resting = step % kRestingPeriod == kMovingPeriod / 2;
    if (!moving && !resting) return;
    const uint32_t period = moving ? kMovingPeriod : kRestingPeriod;
    ownerShare_.resize(owners_.size());
    for (size_t o = 0; o < owners_.size(); ++o)
        ownerShare_[o] = color_mixer::StepShare(owners_[o].mixing, dt * static_cast<float>(period));
    if (moving)
        color_mixer::Exchange<Group>(groups_, pairJ_, owner_, ownerShare_, amount_, color_, mixChanged_);
    else
        color_mixer::ExchangeResting(position_, h_, flags_, kAsleep, owner_, ownerShare_, amount_,
                                     color_, mixChanged_, restingScratch_);
}

}  // namespace sip
