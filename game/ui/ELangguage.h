#pragma once
#include <cstdint>

namespace game {

// The languages of the game's texts. Nothing switches the language yet.
enum class ELangguage : int32_t { EN = 0, JA = 1 };

struct LanguageAndContent {
    ELangguage code = ELangguage::EN;
};

}  // namespace game
