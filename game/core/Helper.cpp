#include "game/core/Helper.h"

namespace game {

std::mt19937& Helper::random() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void Helper::Seed(uint64_t seed) {
    random().seed(static_cast<std::mt19937::result_type>(seed));
}

double Helper::NextDouble() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random());
}

}  // namespace game
