#include "game/core/Helper.h"

#include "engine/core/PerRun.h"

namespace game {

namespace {
struct HelperRandom {
    std::mt19937 generator{std::random_device{}()};
};
}  // namespace

std::mt19937& Helper::random() {
    return sip::PerRun<HelperRandom>().generator;
}

void Helper::Seed(uint64_t seed) {
    random().seed(static_cast<std::mt19937::result_type>(seed));
}

double Helper::NextDouble() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random());
}

}  // namespace game
