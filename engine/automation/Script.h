#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/ScriptLine.h"

namespace sip {

// A script read and checked: one command per line; blank lines and lines starting with '#' are
// skipped; words are separated by blanks, and a word in double quotes may hold blanks. Every
// command must be known to ScriptCommands and its arguments must pass its check.
class Script {
  public:
    // `fileName` names the script in errors. On failure: nullopt and `error` as "file:line: ...".
    static std::optional<Script> Parse(const std::string& text, const std::string& fileName,
                                       std::string& error);
    // The largest script accepted: far above any hand-written or generated one.
    static constexpr size_t kMaxBytes = 16u << 20;

    // Reads the file; an unreadable file, one that is not a regular file or one over kMaxBytes
    // gives "cannot read FILE: reason".
    static bool ReadFile(const std::string& path, std::string& text, std::string& error);
    // ReadFile, then Parse.
    static std::optional<Script> Load(const std::string& path, std::string& error);

    const std::vector<ScriptLine>& lines() const { return lines_; }
    const std::string& file() const { return file_; }

  private:
    std::string file_;
    std::vector<ScriptLine> lines_;
};

}  // namespace sip
