#include "engine/render/LineBreaker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using sip::BreakLines;

namespace {

// Every character one unit wide: a fixed-pitch stand-in for the font.
int Chars(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::vector<std::string> Break(const std::string& text, int width) {
    return BreakLines(text, width, Chars);
}

// The first and last code points of a line.
char32_t First(const std::string& line) {
    std::u32string u;
    for (size_t i = 0; i < line.size();) {
        unsigned char b = line[i];
        int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(line[i + k]) & 0x3F);
        u += c;
        i += n;
    }
    return u.empty() ? 0 : u.front();
}
char32_t Last(const std::string& line) {
    size_t i = line.size();
    while (i > 0 && (static_cast<unsigned char>(line[i - 1]) & 0xC0) == 0x80) --i;
    return i > 0 ? First(line.substr(i - 1)) : 0;
}

}  // namespace

TEST(LineBreaker, BreaksWhereTheRulesAllow) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Mix, pour and sip!", 0, {"Mix, pour and sip!"}},
        {"Mix, pour and sip!", 10, {"Mix, pour", "and sip!"}},
        {"Mix,  pour", 5, {"Mix,", "pour"}},                 // the spaces at a break go
        {"one\ntwo three", 20, {"one", "two three"}},          // line feeds always break
        {"a\n\nb\n", 0, {"a", "", "b"}},                       // an empty line stays, a last feed adds none
        {"Strawberries", 5, {"Straw", "berri", "es"}},        // a word too long for a line is cut
        {"あいうえお", 2, {"あい", "うえ", "お"}},             // Japanese breaks between characters
        {"あいう。えお", 3, {"あい", "う。え", "お"}},         // "。" never begins a line: it takes a friend
        {"あいうょえお", 3, {"あい", "うょえ", "お"}},          // neither does a small kana
        {"あ「いう」", 2, {"あ", "「い", "う」"}},              // "「" never ends one, "」" never begins one
        {"ぜひ、「OK」を", 4, {"ぜひ、", "「OK」", "を"}},
        {"コーヒー", 1, {"コー", "ヒー"}},                     // too narrow: the rule wins over the width
        {"星をタップ。", 5, {"星をタッ", "プ。"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Break(c.text, c.width), c.lines) << c.text << " at " << c.width;
}

// The game's own Japanese texts at every width a line of them could have: no line begins with a
// closing mark or small kana, none ends with an opening bracket, and nothing is lost.
TEST(LineBreaker, NoJapaneseTextOfTheGameBreaksAgainstTheRules) {
    std::ifstream in(std::string(SIP_SOURCE_DIR) + "/content/data/texts/ja.json");
    ASSERT_TRUE(in);
    const nlohmann::json texts = nlohmann::json::parse(in);
    int lines = 0;
    for (auto& [key, value] : texts.items()) {
        if (!value.is_string()) continue;
        const std::string text = value.get<std::string>();
        std::string without;
        for (char ch : text)
            if (ch != '\n' && ch != ' ') without += ch;
        for (int width = 3; width <= 24; ++width) {
            std::string joined;
            for (const std::string& line : Break(text, width)) {
                ++lines;
                joined += line;
                if (line.empty()) continue;
                EXPECT_FALSE(sip::NeverStartsALine(First(line))) << key << " at " << width << ": " << line;
                EXPECT_FALSE(sip::NeverEndsALine(Last(line))) << key << " at " << width << ": " << line;
                EXPECT_LE(Chars(line), width + 1) << key << " at " << width << ": " << line;
            }
            std::string kept;
            for (char ch : joined)
                if (ch != ' ') kept += ch;
            EXPECT_EQ(kept, without) << key << " at " << width;
        }
    }
    EXPECT_GT(lines, 100);
}
