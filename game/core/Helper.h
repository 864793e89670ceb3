#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace game {

// The game's static toolbox: its own pseudo-random generator and the list and range helpers.
class Helper {
  public:
    // The running engine's generator, seeded from the platform on first use (or by Seed).
    static std::mt19937& random();
    static void Seed(uint64_t seed);
    // A uniform draw from [0, 1) of `random`.
    static double NextDouble();

    // Shuffles in place and returns the same list: as many swaps as elements, each of two
    // positions drawn independently from the engine's uniform integer source.
    template <class List>
    static List& DisruptiveListComponentFree(List& list) {
        for (size_t k = 0; k < list.size(); ++k) {
            int n = static_cast<int>(list.size());
            int i = sip::Random::Range(0, n);
            int j = sip::Random::Range(0, n);
            std::swap(list[i], list[j]);
        }
        return list;
    }

    static bool RandomBoolean() { return NextDouble() < 0.5; }

    static bool IsInRange(int value, int minValue, int maxValue) {
        return minValue <= value && value <= maxValue;
    }
};

struct VectorConverter {
    static glm::vec3 ToVector3(glm::vec2 v) { return {v.x, v.y, 0.0f}; }
    static glm::vec2 ToVector2(glm::vec3 v) { return {v.x, v.y}; }
};

}  // namespace game
