#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace sip {

// Parsing the JSON files a person writes (content, tables): what is wrong is said as a person reads
// it, and a key given twice in one object (the reader keeps the last) is found, so that an edit that
// repeated a key does not silently lose the first.
struct JsonRead {
    // The document, or a discarded value with `problem` set: "not valid JSON (line L, column C:
    // what)". Each key given twice goes to `repeated` as its dotted path ("texts.menu.play").
    static nlohmann::json Parse(const std::string& text, std::string& problem, std::vector<std::string>& repeated);
    // A text from a file as one line of a message: a line feed reads "\n", another control
    // character "\xNN".
    static std::string OneLine(std::string_view text);
};

}  // namespace sip
