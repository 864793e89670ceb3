/*
 * Hands one seed to Random and to the callbacks registered under keys; the seed is kept, so
 * registering after SeedAll works as well as before it.
 */
#include "engine/core/RandomSeeds.h"

#include <map>

#include "engine/core/PerRun.h"
#include "engine/core/Random.h"

namespace sip {
namespace {
struct SeedState {
    std::map<std::string, RandomSeeds::Seeder> seeders;
    std::optional<uint64_t> seed;
};
SeedState& S() {
    return PerRun<SeedState>();
}
}  // namespace

void RandomSeeds::Register(const std::string& key, Seeder seeder) {
    auto& s = S();
    // Runs before the store below, because the move there empties the parameter.
    if (s.seed) seeder(*s.seed);
    s.seeders[key] = std::move(seeder);
}

void RandomSeeds::Unregister(const std::string& key) {
    S().seeders.erase(key);
}

void RandomSeeds::SeedAll(uint64_t seed) {
    auto& s = S();
    // Stored before the callbacks run, so a generator that one of them registers is seeded by
    // Register.
    s.seed = seed;
    Random::Seed(seed);
    auto seeders = s.seeders;  // a seeder may register another
    for (auto& [key, seeder] : seeders) seeder(seed);
}

std::optional<uint64_t> RandomSeeds::seed() {
    return PerRunOrDefaults<SeedState>().seed;
}
void RandomSeeds::Reset() {
    S().seed.reset();
}

}  // namespace sip
