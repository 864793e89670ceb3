#pragma once
#include <memory>
#include <string>

#include "engine/automation/Script.h"
#include "engine/automation/ScriptCommands.h"
#include "engine/automation/ScriptContext.h"
#include "engine/core/EngineSystem.h"

namespace sip {

// Plays a script on whichever clock the engine runs: at the end of every frame it runs commands
// until one needs more frames (wait, frames, tap, hold...), so input it gives takes effect on the
// next frame and what it reads (dump, screenshot) is the frame just finished. A failing command ends
// the run with status 1 and a message naming the file and line; after the last command (or `quit`)
// the run ends with status 0. Either way it asks the engine to quit unless told otherwise.
class ScriptRunner final : public EngineSystem {
  public:
    enum class State { Running, Finished, Failed };

    explicit ScriptRunner(Script script, bool quitWhenDone = true);
    static ScriptRunner* Current();

    void EndFrame() override;

    State state() const { return state_; }
    bool finished() const { return state_ != State::Running; }
    // 0 while running or after success, 1 after a failure.
    int exitCode() const { return state_ == State::Failed ? 1 : 0; }
    // "file:line: what went wrong" after a failure.
    const std::string& error() const { return error_; }
    // Index of the command running now (lines().size() when done).
    size_t position() const { return next_; }

    // From ScriptContext::Quit.
    void Finish();

  private:
    void Fail(const ScriptLine& line, const std::string& message);

    Script script_;
    bool quitWhenDone_;
    std::unique_ptr<ScriptContext> context_;
    size_t next_ = 0;
    std::function<CommandResult(ScriptContext&)> pending_;
    const ScriptLine* pendingLine_ = nullptr;
    State state_ = State::Running;
    std::string error_;
};

}  // namespace sip
