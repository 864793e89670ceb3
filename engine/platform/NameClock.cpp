/*
 * Chooses between the simulated clock and the machine's local time by the type of the running
 * engine's clock.
 */
#include "engine/platform/NameClock.h"

#include <chrono>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace sip {

std::tm NameClock::Now() {
    std::tm out{};
    Engine* engine = Engine::Current();
    if (engine && dynamic_cast<SimulatedClock*>(&engine->clock())) {
        std::time_t simulated = static_cast<std::time_t>(engine->clock().Now());
        // UTC keeps the machine's time zone out: 90 simulated seconds give 00:01:30 everywhere.
        gmtime_r(&simulated, &out);
        return out;
    }
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    localtime_r(&now, &out);
    return out;
}

}  // namespace sip
