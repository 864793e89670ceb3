#pragma once
#include <cstdint>
#include <random>

namespace sip {

// The engine's game-wide uniform random source, one per engine. `--seed` seeds it, so runs repeat
// exactly.
class Random {
  public:
    static void Seed(uint64_t seed);
    // An integer drawn uniformly from [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float drawn uniformly from [min, max] (both ends possible).
    static float Range(float min, float max);
    // A float drawn uniformly from [0, 1].
    static float Value();
    static std::mt19937_64& Generator();
};

}  // namespace sip
