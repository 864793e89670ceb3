#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace sip {

// Seeds every random source of the game at once (--seed), so a run repeats exactly. The engine's
// Random is always seeded; other generators (the game's helpers) register under a key. A generator
// registered after the seed was given is seeded at once. Seed and generators belong to the running
// engine: a new engine starts unseeded, with none registered.
class RandomSeeds {
  public:
    using Seeder = std::function<void(uint64_t seed)>;
    static void Register(const std::string& key, Seeder seeder);
    static void Unregister(const std::string& key);
    static void SeedAll(uint64_t seed);
    // The seed given, if any.
    static std::optional<uint64_t> seed();
    // Forgets the seed (tests).
    static void Reset();
};

}  // namespace sip
