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

// What the fruit-juice builder takes from the content files (see content/art/README.md), read and
// checked at start so that building the mode cannot fail.
struct JuiceArt {
    struct Glass {
        std::vector<glm::vec2> inner;  // the inner wall, left top to right top
        float height = 0.0f, opening = 0.0f;
        std::string front, back;
    };
    struct Piece {
        std::string picture;
        ColliderShape collider;
    };
    // World units from the blender's origin, where fruits are drawn to.
    struct Blender {
        float jarInnerHalfWidth = 0.0f, jarFloor = 0.0f, jarTop = 0.0f, wall = 0.0f;
        glm::vec2 spout{0.0f}, blade{0.0f}, chopper{0.0f};
        std::string jarBack, jar, base, bladePicture, chopperPicture;
    };
    struct Topping {
        std::string picture;
        ColliderShape collider;
        float density = 1.0f;  // the drinks' is 1: lighter toppings float, heavier ones sink
    };

    std::string counter;
    std::map<int32_t, Glass> glasses;  // every catalogue glass but the first, which the mode never offers
    std::map<int32_t, Piece> fruits;
    std::map<int32_t, Topping> toppings;
    std::map<int32_t, std::string> decors;
    std::map<int32_t, float> fruitDurations;  // seconds of blending, from the fruit catalogue
    Blender blender;

    // Reads the juice geometry under `artDir` and the fruits' blending times from the catalogue
    // file in `catalogueDir`. Every catalogue item needs its entry, every picture must be in
    // `manifest`; throws ContentError.
    static JuiceArt Read(const std::string& artDir, const std::string& catalogueDir,
                         const ArtManifest& manifest, const game::Catalogue& catalogue);
};

}  // namespace content
