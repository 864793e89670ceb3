/*
 * Turns script text into checked lines: a line is split into words, its first word is looked up in
 * the command table, and that command's own check sees the rest. The first problem ends the parse
 * with no script at all, so game commands must be registered before parsing.
 */
#include "engine/automation/Script.h"

#include <sstream>

#include "engine/automation/ScriptCommands.h"
#include "engine/core/TextFile.h"

namespace sip {
namespace {

bool IsBlank(char c) {
    // Carriage return counts as a blank, so a CRLF line end leaves no stray character on the last
    // word.
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Splits a line into words; false with `error` set on an unclosed quote.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "unclosed quote";
                return false;
            }
            // Nothing inside the quotes is unescaped, so a quoted word can't hold a quote itself.
            // An empty pair of quotes gives an empty word, which still counts as an argument.
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
            if (i < line.size() && !IsBlank(line[i])) {
                error = "a quoted word must end at a blank";
                return false;
            }
        } else {
            size_t start = i;
            while (i < line.size() && !IsBlank(line[i])) ++i;
            word = line.substr(start, i - start);
        }
        words.push_back(std::move(word));
    }
    return true;
}

}  // namespace

std::optional<Script> Script::Parse(const std::string& text, const std::string& fileName,
                                    std::string& error) {
    Script script;
    script.file_ = fileName;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        size_t first = 0;
        while (first < raw.size() && IsBlank(raw[first])) ++first;
        // The number has already advanced, so skipped lines count and errors match the file.
        // Skipping blank lines also guarantees at least one word, which command() and args() rely
        // on.
        if (first == raw.size() || raw[first] == '#') continue;
        ScriptLine line{fileName, number, {}};
        std::string problem;
        if (!SplitWords(raw, line.words, problem)) {
            error = line.Where() + problem;
            return std::nullopt;
        }
        const CommandSpec* spec = ScriptCommands::Find(line.command());
        if (!spec) {
            error = line.Where() + "unknown command '" + line.command() + "'";
            return std::nullopt;
        }
        // A command without a check accepts any arguments at this stage.
        if (spec->check) problem = spec->check(line.args());
        if (!problem.empty()) {
            error = line.Where() + problem + " (usage: " + spec->usage + ")";
            return std::nullopt;
        }
        script.lines_.push_back(std::move(line));
    }
    return script;
}

bool Script::ReadFile(const std::string& path, std::string& text, std::string& error) {
    return TextFile::ReadExisting(path, kMaxBytes, text, error);
}

std::optional<Script> Script::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadFile(path, text, error)) return std::nullopt;
    return Parse(text, path, error);
}

}  // namespace sip
