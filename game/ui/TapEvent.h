#pragma once
#include "game/analytics/HandleFireBase.h"

namespace game {

// A simple tap's analytics event: the name with an empty key and value.
inline void LogTapEvent(const char* eventName) {
    if (HandleFireBase* fb = HandleFireBase::Instance()) fb->LogEventWithParameterString(eventName, "", "");
}

}  // namespace game
