#pragma once
#include <string>

#include "game/ui/ELangguage.h"

namespace content::ui {

// What a label is: a title or button caption (the friendly rounded face) or running text.
enum class FontRole { Display, Text };

// The font files of this run, found by family (content/settings/fonts.json) when the content loads.
struct Fonts {
    // Reads the settings and looks every family up. A family that is not installed (or lacks a
    // character its language needs) gives way to the next one listed, then to the fallback family,
    // with a warning naming what is missing; an empty result means the text cache's default font.
    // Returns an empty text, or one line naming the file and the field.
    static std::string Load(const std::string& file);
    static const std::string& File(FontRole role, game::ELangguage language);
    // How much larger or smaller the texts of `language` are drawn than the layout's sizes: a face
    // whose glyphs are all full width needs less room per letter to fit the same boxes.
    static float Scale(game::ELangguage language);
};

}  // namespace content::ui
