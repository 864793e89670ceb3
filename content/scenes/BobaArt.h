#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <vector>

#include "content/kit/ColliderShape.h"

namespace game {
class Catalogue;
}

namespace content {

class ArtManifest;

// What the bubble-tea builder takes from the art's geometry files (see content/art/README.md),
// read and checked at start so that building the mode cannot fail.
struct BobaArt {
    struct Cup {
        std::vector<glm::vec2> inner;  // the inner wall, left top to right top
        std::string front, back;
    };
    struct Straw {
        std::string picture;
        std::vector<ColliderShape> colliders;
    };
    struct Topping {
        std::string picture;
        bool ice = false;
        float density = 1.0f;  // the drinks' is 1: lighter toppings float, heavier ones sink
        ColliderShape collider;
    };
    struct Tap {
        std::string name, picture, tint;
        glm::vec2 position{0.0f};  // from the beam's pivot
        glm::vec2 nozzle{0.0f};    // from the tap's pivot
        ColliderShape touch;
    };
    struct Tube {
        std::string picture;
        std::vector<Tap> taps;
    };

    std::string background, counter;
    std::map<int32_t, Cup> cups;
    std::map<int32_t, Straw> straws;
    std::map<int32_t, Topping> toppings;
    Tube tubeOne, tubeTwo;

    // Reads cups, straws, toppings and dispensers under `artDir`. Every catalogue cup, straw and
    // topping must have its entry and every picture must be in `manifest`; throws ContentError.
    static BobaArt Read(const std::string& artDir, const ArtManifest& manifest,
                        const game::Catalogue& catalogue);
};

}  // namespace content
