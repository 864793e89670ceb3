#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace sip {

// The `drops FILE` listing of automation.md: every live liquid drop (world and screen place, speed,
// colour, whether it sleeps, its emitter) and the world box of every active object whose colliders
// are in the simulation, so a check can see where the liquid is against the solids.
class DropsDump {
  public:
    // Needs a current engine; without a physics world there are no drops.
    static nlohmann::json Build();
    static bool Write(const std::string& path, std::string& error);
};

}  // namespace sip
