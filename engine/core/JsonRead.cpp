/*
 * Parses JSON text while watching the parser's events, so that keys repeated within one object are
 * reported by path as well as the parsed value. A stack of open objects and lists follows the
 * events and supplies those paths. A parse failure comes back as a discarded value with a one-line
 * problem.
 */
#include "engine/core/JsonRead.h"

#include <cstdio>
#include <set>

namespace sip {

std::string JsonRead::OneLine(std::string_view text) {
    std::string line;
    // Unsigned, so that UTF-8 bytes from 0x80 up pass through unchanged instead of comparing as
    // negative; a tab becomes \x09.
    for (unsigned char c : text) {
        if (c == '\n') {
            line += "\\n";
        } else if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            line += hex;
        } else {
            line += char(c);
        }
    }
    return line;
}

nlohmann::json JsonRead::Parse(const std::string& text, std::string& problem, std::vector<std::string>& repeated) {
    using json = nlohmann::json;
    // One set of keys per open object, and the path that names each level.
    struct Level {
        bool object;
        std::set<std::string> keys;
        std::string name;
        int next = 0;  // a list's next element
    };
    std::vector<Level> levels;
    std::string pendingName;
    // Level 0 is the document itself and has no name, so it is skipped: in {"a":[{"b":1,"b":2}]}
    // the second b is reported as a.0.b.
    auto path = [&](const std::string& key) {
        std::string p;
        for (size_t i = 1; i < levels.size(); ++i) p += levels[i].name + ".";
        return p + key;
    };
    json::parser_callback_t watch = [&](int, json::parse_event_t event, json& parsed) {
        const bool inList = !levels.empty() && !levels.back().object;
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                levels.push_back({event == json::parse_event_t::object_start, {},
                                  inList ? std::to_string(levels.back().next++) : pendingName});
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!levels.empty()) levels.pop_back();
                break;
            case json::parse_event_t::key:
                if (!levels.empty() && levels.back().object) {
                    pendingName = parsed.get<std::string>();
                    if (!levels.back().keys.insert(pendingName).second) repeated.push_back(path(pendingName));
                }
                break;
            case json::parse_event_t::value:
                // Nested objects and lists took their index when they opened, so only plain values
                // are counted here.
                if (inList) ++levels.back().next;
                break;
        }
        // True keeps every element: the callback observes and filters nothing.
        return true;
    };
    try {
        return json::parse(text, watch, true);
    } catch (const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 14: syntax error ...", or
        // "[json.exception.out_of_range.406] number overflow parsing '1e400'".
        std::string what = e.what();
        if (size_t end = what.find("] "); what.rfind("[json.exception.", 0) == 0 && end != std::string::npos)
            what = what.substr(end + 2);
        if (what.rfind("parse error at ", 0) == 0) what = what.substr(15);
        // The reader quotes what it last read: the problem stays one line whatever bytes that was.
        const std::string line = OneLine(what);
        problem = "not valid JSON (" + line + ")";
        // Repeats found before the failure are dropped, so a caller gets a problem or repeats, not
        // both.
        repeated.clear();
        return json(json::value_t::discarded);
    }
}

}  // namespace sip
