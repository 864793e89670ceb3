// Colour: touching drops blend their colours (LiquidColorMixer.h), once a step, along the pairs of
// the step's last substep.
#include <algorithm>

#include "engine/liquid/LiquidSolver.h"

namespace sip {

void LiquidSolver::SetMixing(int owner, float perSecond) {
    if (owner < 0 || owner >= static_cast<int>(owners_.size())) return;
    owners_[size_t(owner)].mixing = std::max(perSecond, 0.0f);
}

namespace {
// Resting drops blend with each other this many steps apart, a share as large each time: their
// colours change slowly, and their search costs as much as a step's own.
constexpr int kRestingPeriod = 8;
}  // namespace

void LiquidSolver::MixColors(float dt) {
    ownerShare_.resize(owners_.size());
    for (size_t o = 0; o < owners_.size(); ++o)
        ownerShare_[o] = color_mixer::StepShare(owners_[o].mixing, dt);
    color_mixer::Exchange<Group>(groups_, pairJ_, owner_, ownerShare_, amount_, color_, mixChanged_);
    if (++mixSteps_ % kRestingPeriod != 0) return;
    for (size_t o = 0; o < owners_.size(); ++o)
        ownerShare_[o] = color_mixer::StepShare(owners_[o].mixing, dt * kRestingPeriod);
    color_mixer::ExchangeResting(position_, h_, flags_, kAsleep, owner_, ownerShare_, amount_, color_,
                                 mixChanged_, restingScratch_);
}

}  // namespace sip
