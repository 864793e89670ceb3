#pragma once
#include <string>
#include <vector>

namespace sip {

// One command of a script: where it was written and its words (the command name first).
struct ScriptLine {
    std::string file;
    int line = 0;
    std::vector<std::string> words;

    const std::string& command() const { return words.front(); }
    std::vector<std::string> args() const { return {words.begin() + 1, words.end()}; }
    // "file:line: " in front of a message about this command.
    std::string Where() const { return file + ":" + std::to_string(line) + ": "; }
};

}  // namespace sip
