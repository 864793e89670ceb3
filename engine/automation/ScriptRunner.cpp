/*
 * Steps a parsed script at the end of each frame: a call first resumes the step left pending, then
 * runs further commands until one asks for more frames, one fails or the list ends. The context is
 * created on the first such call and kept, so held fingers carry over between commands. Finishing
 * and failing both leave the Running state, after which further calls do nothing.
 */
#include "engine/automation/ScriptRunner.h"

#include <filesystem>

#include "engine/automation/ScreenLocator.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/Screen.h"

namespace sip {

// ---- context ----------------------------------------------------------------------------------

InputSystem* ScriptContext::input() const {
    return engine_.GetSystem<InputSystem>();
}
double ScriptContext::now() const {
    return engine_.clock().Now();
}
uint64_t ScriptContext::frame() const {
    return engine_.time().frameCount;
}

glm::vec2 ScriptContext::FromScript(float x, float y) {
    // With a screen height of 1920, script y 100 becomes engine y 1820.
    return {x, float(Screen::height()) - y};
}

std::optional<glm::vec2> ScriptContext::Locate(const std::string& name, std::string& error) const {
    GameObject* go = engine_.FindByPath(name);
    if (!go) {
        error = "no active object named '" + name + "'";
        return std::nullopt;
    }
    std::optional<glm::vec2> centre = ScreenLocator::Centre(*go);
    if (!centre) error = "'" + name + "' has no place on the screen";
    return centre;
}

std::string ScriptContext::DataPath(const std::string& file) const {
    std::filesystem::path p(file);
    const std::string& dir = LaunchOptions::Current().dataDir;
    // An absolute path, or any path when no data folder is set, is used as written.
    if (p.is_absolute() || dir.empty()) return p.string();
    return (std::filesystem::path(dir) / p).string();
}

std::optional<std::string> ScriptContext::OutputPath(const std::string& file, std::string& error) const {
    std::filesystem::path p(DataPath(file));
    // A path ending in a separator, such as "shots/", has no file name and is refused.
    if (file.empty() || !p.has_filename()) {
        error = "cannot write '" + file + "': it names no file";
        return std::nullopt;
    }
    std::filesystem::path folder = p.parent_path();
    std::error_code ec;
    // An empty parent means a bare name in the working directory. The error_code overload reports
    // false where the other would throw.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        error = "cannot write " + p.string() + ": there is no folder " + folder.string();
        return std::nullopt;
    }
    return p.string();
}

void ScriptContext::Quit() {
    runner_.Finish();
}

// ---- runner -----------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(Script script, bool quitWhenDone)
    : script_(std::move(script)), quitWhenDone_(quitWhenDone) {}

ScriptRunner* ScriptRunner::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<ScriptRunner>() : nullptr;
}

void ScriptRunner::Finish() {
    if (state_ != State::Running) return;
    state_ = State::Finished;
    // Moving the index to the end makes position() report completion even when a command quits
    // midway.
    next_ = script_.lines().size();
    pending_ = nullptr;
    if (quitWhenDone_) Engine::Get().RequestQuit();
}

void ScriptRunner::Fail(const ScriptLine& line, const std::string& message) {
    state_ = State::Failed;
    error_ = line.Where() + message;
    pending_ = nullptr;
    if (quitWhenDone_) Engine::Get().RequestQuit();
}

void ScriptRunner::EndFrame() {
    if (state_ != State::Running) return;
    if (!context_) context_ = std::make_unique<ScriptContext>(*this, Engine::Get());
    ScriptContext& ctx = *context_;

    // Returns true only when the script may go on to another command within this same frame.
    auto handle = [&](CommandResult r, const ScriptLine& line) {
        switch (r.kind) {
            case CommandResult::Kind::Done:
                pending_ = nullptr;
                return true;
            case CommandResult::Kind::Fail:
                Fail(line, line.command() + ": " + r.error);
                return false;
            case CommandResult::Kind::Continue:
                pending_ = std::move(r.next);
                // The pointer stays good across frames because the runner never changes the
                // script's lines.
                pendingLine_ = &line;
                return false;
        }
        return false;
    };

    if (pending_) {
        ctx.SetLine(pendingLine_);
        // Moved out before the call because the step may call Quit, and Finish clears pending_,
        // which would destroy the function while it runs.
        auto step = std::move(pending_);
        pending_ = nullptr;
        if (!handle(step(ctx), *pendingLine_)) return;
        if (state_ != State::Running) return;
    }
    while (state_ == State::Running && next_ < script_.lines().size()) {
        // The index advances before the command runs, so a command that continues is resumed
        // through pending_ and not started again.
        const ScriptLine& line = script_.lines()[next_++];
        // Looked up again because the table can change between parsing and playing.
        const CommandSpec* spec = ScriptCommands::Find(line.command());
        if (!spec) {
            Fail(line, "unknown command '" + line.command() + "'");
            return;
        }
        ctx.SetLine(&line);
        if (!handle(spec->run(ctx, line.args()), line)) return;
    }
    if (state_ == State::Running && next_ >= script_.lines().size()) Finish();
}

}  // namespace sip
