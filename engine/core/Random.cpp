/*
 * Draws from one generator kept in the current engine's slot, so integers and floats share a
 * sequence and each draw shifts those after it.
 */
#include "engine/core/Random.h"

#include "engine/core/PerRun.h"

namespace sip {

namespace {
struct RandomState {
    std::mt19937_64 generator{std::random_device{}()};
};
}  // namespace

std::mt19937_64& Random::Generator() {
    return PerRun<RandomState>().generator;
}

void Random::Seed(uint64_t seed) {
    Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range consumes no draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Generator());
}

float Random::Value() {
    // 24 bits give every float step in [0, 1], including 1 itself.
    return static_cast<float>(Generator()() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace sip
