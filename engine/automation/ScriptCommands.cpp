/*
 * Holds the process-wide table of commands by name and the strict number readers that commands use
 * on their arguments. Script parsing and playback both look commands up here.
 */
#include "engine/automation/ScriptCommands.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/automation/BuiltinCommands.h"

namespace sip {
namespace {

std::map<std::string, CommandSpec>& Table() {
    // Filled on first use, so the built-ins are in place before any Register call can replace one.
    static std::map<std::string, CommandSpec> table = [] {
        std::map<std::string, CommandSpec> t;
        for (CommandSpec& spec : BuiltinCommands()) t[spec.name] = std::move(spec);
        return t;
    }();
    return table;
}

}  // namespace

void ScriptCommands::Register(CommandSpec spec) {
    std::string name = spec.name;
    Table()[name] = std::move(spec);
}

void ScriptCommands::Unregister(const std::string& name) {
    Table().erase(name);
}

const CommandSpec* ScriptCommands::Find(const std::string& name) {
    auto& t = Table();
    auto it = t.find(name);
    // The pointer leads into the map: adding other commands leaves it valid, erasing this name
    // does not.
    return it == t.end() ? nullptr : &it->second;
}

std::vector<std::string> ScriptCommands::Names() {
    std::vector<std::string> names;
    for (auto& [name, spec] : Table()) names.push_back(name);
    return names;
}

namespace script_args {

bool ToInt(const std::string& w, int& out) {
    const char* end = w.data() + w.size();
    auto [p, ec] = std::from_chars(w.data(), end, out);
    // The whole word must be used: "12px" stops at the p and is refused, though `out` already
    // holds 12.
    return ec == std::errc() && p == end && !w.empty();
}

bool ToFloat(const std::string& w, float& out) {
    if (w.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(w.c_str(), &end);
    // The finite test refuses "inf", "nan" and overflow such as "1e50".
    if (end != w.c_str() + w.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ToNonNegativeInt(const std::string& w, int& out) {
    return ToInt(w, out) && out >= 0;
}
bool ToNonNegativeFloat(const std::string& w, float& out) {
    return ToFloat(w, out) && out >= 0.0f;
}

}  // namespace script_args
}  // namespace sip
