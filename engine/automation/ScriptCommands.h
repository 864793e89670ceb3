#pragma once
#include <functional>
#include <string>
#include <vector>

namespace sip {

class ScriptContext;

// What a command did this frame: finished, failed (the run stops), or goes on at the end of the
// following frames through `next`.
struct CommandResult {
    enum class Kind { Done, Continue, Fail };
    Kind kind = Kind::Done;
    std::string error;
    std::function<CommandResult(ScriptContext&)> next;

    static CommandResult Done() { return {}; }
    static CommandResult Fail(std::string error) { return {Kind::Fail, std::move(error), {}}; }
    static CommandResult Continue(std::function<CommandResult(ScriptContext&)> next) {
        return {Kind::Continue, {}, std::move(next)};
    }
};

using ScriptArgs = std::vector<std::string>;

// One kind of script command, by its first word. `check` looks at the words after the name when
// the script is read and returns what is wrong with them (empty when they are fine), so a mistyped
// script stops before the game runs; `run` performs it when its turn comes.
struct CommandSpec {
    std::string name;
    std::string usage;  // "tap X Y", shown in errors
    std::function<std::string(const ScriptArgs&)> check;
    std::function<CommandResult(ScriptContext&, const ScriptArgs&)> run;
};

// The commands scripts know. The built-in ones (docs/automation.md) are always present; game code and the
// service stand-ins add theirs ("publish", "ads") before the script is read. Registering a name
// again replaces the earlier command.
class ScriptCommands {
  public:
    static void Register(CommandSpec spec);
    static void Unregister(const std::string& name);
    static const CommandSpec* Find(const std::string& name);
    static std::vector<std::string> Names();
};

// Argument readers for `check` and `run`: whole-word numbers only.
namespace script_args {
bool ToInt(const std::string& word, int& out);
bool ToFloat(const std::string& word, float& out);
bool ToNonNegativeInt(const std::string& word, int& out);
bool ToNonNegativeFloat(const std::string& word, float& out);
}  // namespace script_args

}  // namespace sip
