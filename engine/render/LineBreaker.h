#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sip {

// Splits a paragraph into the lines it is drawn in. Lines break at line feeds and, when the text is
// wider than `maxWidth`, at the last place that may break before the width runs out: after a space
// (the spaces at the break are dropped), or between two characters of Japanese and Chinese text.
// Japanese rules hold at every break: no line begins with closing punctuation, a small kana or a
// prolonged-sound mark ("。", "」", "ょ", "ー"), none ends with an opening bracket ("「", "（"). A
// word or run wider than a line on its own is cut between characters. `width` measures a run of
// text in the same units as `maxWidth`; `maxWidth` <= 0 breaks at line feeds only.
std::vector<std::string> BreakLines(std::string_view utf8, int maxWidth,
                                    const std::function<int(std::string_view)>& width);

// Whether a character (a Unicode code point) may not begin a line, or may not end one.
bool NeverStartsALine(char32_t c);
bool NeverEndsALine(char32_t c);

}  // namespace sip
