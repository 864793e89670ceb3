#include "engine/render/LineBreaker.h"

#include <algorithm>
#include <cstdint>

namespace sip {
namespace {

struct Char {
    char32_t c;
    size_t at;   // first byte
    size_t end;  // one past its last byte
};

// UTF-8 to code points with their byte ranges; a broken byte stands for itself.
std::vector<Char> Decode(std::string_view s) {
    std::vector<Char> out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
        size_t n = 1;
        bool ok = extra >= 0;
        for (int k = 1; k <= extra && ok; ++k) {
            const size_t j = i + static_cast<size_t>(k);
            ok = j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80;
            if (ok) c = (c << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
        }
        if (ok)
            n = static_cast<size_t>(extra) + 1;
        else
            c = b;
        out.push_back({c, i, i + n});
        i += n;
    }
    return out;
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Text set without spaces between words: each character may stand at a line's end.
bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}

bool In(char32_t c, std::u32string_view set) {
    return set.find(c) != std::u32string_view::npos;
}

}  // namespace

bool NeverStartsALine(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U")]},.:;!?%"
        U"、。，．・：；？！ー」』）】〕〉》〙〗］｝”’ゝゞヽヾ々〻‐–〜～…‥"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
        U"｡｣､･ｰｧｨｩｪｫｬｭｮｯ";
    return In(c, kClosing) || (c >= 0x31F0 && c <= 0x31FF);  // small katakana extensions
}

bool NeverEndsALine(char32_t c) {
    static constexpr std::u32string_view kOpening = U"([{「『（【〔〈《〘〖［｛“‘｢";
    return In(c, kOpening);
}

std::vector<std::string> BreakLines(std::string_view utf8, int maxWidth,
                                    const std::function<int(std::string_view)>& width) {
    std::vector<std::string> lines;
    const std::vector<Char> chars = Decode(utf8);
    // The line made of chars [a, b), without the spaces it ends in.
    auto slice = [&](size_t a, size_t b) {
        while (b > a && IsSpace(chars[b - 1].c)) --b;
        return b > a ? utf8.substr(chars[a].at, chars[b - 1].end - chars[a].at) : std::string_view();
    };
    auto canBreakBefore = [&](size_t i) {
        const char32_t prev = chars[i - 1].c, cur = chars[i].c;
        if (IsSpace(cur) || NeverStartsALine(cur)) return false;
        if (IsSpace(prev)) return true;
        return (IsWide(prev) || IsWide(cur)) && !NeverEndsALine(prev);
    };

    size_t paragraph = 0;
    while (paragraph <= chars.size()) {
        size_t stop = paragraph;
        while (stop < chars.size() && chars[stop].c != U'\n') ++stop;
        size_t start = paragraph;
        if (maxWidth > 0) {
            while (start < stop) {
                size_t lastBreak = start, cut = stop;
                for (size_t k = start + 1; k <= stop; ++k) {
                    if (k - 1 > start && width(slice(start, k)) > maxWidth) {
                        if (lastBreak > start) {
                            cut = lastBreak;
                        } else {
                            // Nowhere to break: cut between characters, keeping the line-start and
                            // line-end rules where the line leaves room for it.
                            auto barred = [&](size_t at) {
                                return NeverStartsALine(chars[at].c) || NeverEndsALine(chars[at - 1].c);
                            };
                            cut = k - 1;
                            while (cut > start + 1 && barred(cut)) --cut;
                            // No room behind: the line runs over rather than break the rule.
                            while (cut < stop && barred(cut)) ++cut;
                        }
                        break;
                    }
                    if (k < stop && canBreakBefore(k)) lastBreak = k;
                }
                if (cut == stop) break;
                lines.emplace_back(slice(start, cut));
                start = cut;
                while (start < stop && IsSpace(chars[start].c)) ++start;
            }
        }
        lines.emplace_back(slice(start, stop));
        paragraph = stop + 1;
    }
    // A text that ends in a line feed has no empty line after it.
    if (!utf8.empty() && utf8.back() == '\n') lines.pop_back();
    return lines;
}

}  // namespace sip
