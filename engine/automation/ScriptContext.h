#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <set>
#include <string>

#include "engine/automation/ScriptLine.h"

namespace sip {

class Engine;
class InputSystem;
class ScriptRunner;

// What a running command may use: the engine, the input, the script's own fingers, coordinate and
// file helpers. Coordinates in scripts are screen pixels with the origin at the top left; the
// engine's are at the bottom left.
class ScriptContext {
  public:
    ScriptContext(ScriptRunner& runner, Engine& engine) : runner_(runner), engine_(engine) {}

    Engine& engine() { return engine_; }
    // The engine's InputSystem; null when it has none.
    InputSystem* input() const;
    const ScriptLine& line() const { return *line_; }
    void SetLine(const ScriptLine* line) { line_ = line; }

    // Real seconds since start and the frame number, as the engine's clock counts them.
    double now() const;
    uint64_t frame() const;

    // A script point to engine screen pixels.
    static glm::vec2 FromScript(float x, float y);
    // The centre of the first active object named (or path-suffixed) `name`, in engine screen pixels;
    // nullopt with `error` when nothing matches or the object has no place on the screen.
    std::optional<glm::vec2> Locate(const std::string& name, std::string& error) const;
    // A file of the script: relative paths are in the data folder.
    std::string DataPath(const std::string& file) const;
    // DataPath of a file a command writes, whose folder must already exist (no command makes
    // folders); nullopt with `error` naming the folder otherwise.
    std::optional<std::string> OutputPath(const std::string& file, std::string& error) const;

    // Fingers the script holds down, so `up` of a finger that is not down is caught.
    std::set<int>& fingers() { return fingers_; }
    // Ends the run now, successfully.
    void Quit();

  private:
    ScriptRunner& runner_;
    Engine& engine_;
    const ScriptLine* line_ = nullptr;
    std::set<int> fingers_;
};

}  // namespace sip
