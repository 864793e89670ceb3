#pragma once

namespace game {

// Where the iris cover is: closing, closed, opening or gone.
enum class ETransitionState { GoingIn = 0, In = 1, GoingOut = 2, Out = 3 };

}  // namespace game
