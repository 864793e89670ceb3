#pragma once
#include "engine/core/GameObject.h"

namespace content {

// Solids that take back every drop that reaches them, so spilled liquid ends in the frame it leaves
// the play area instead of falling on, simulated and unseen: one whose top is the counter's top
// (where the cups stand, so a spill vanishes as it lands there), reaching far below it, and one
// beyond each side, `halfWidth` from the middle (past the widest screen's view and past the
// drinking boundary, which must hear drunk drops leave first), up to `top`. Only liquid meets them:
// toppings and straws fall through to the boundaries as before.
sip::GameObject* AddSpillCatcher(sip::GameObject* group, float counterTop, float halfWidth, float top);

}  // namespace content
