#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// A local notification the game could schedule: day, time and texts. Nothing schedules them.
struct PushInfor {
    int32_t Day = 0;
    int32_t Hour = 0;
    int32_t Minutes = 0;
    std::string Title;
    std::string Description;
};

struct NotificationConfigSO {
    std::vector<PushInfor> pushInfors;
};

}  // namespace game
