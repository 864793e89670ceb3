/*
 * Formats each message as one line and sends it to standard error, the log file and the registered
 * sinks, as far as each is set. All of it shares one process-wide state, which has no lock.
 * LogCapture is itself a sink that stores formatted lines for as long as it lives.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace sip {
namespace {

struct LogState {
    FILE* file = nullptr;
    bool toStderr = true;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
};

LogState& State() {
    // Built on first use, so logging works even from the initializers of other static objects.
    static LogState s;
    return s;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "debug";
}

std::string Log::FormatLine(LogLevel level, std::string_view message) {
    std::string line = "[";
    line += LevelName(level);
    line += "] ";
    for (char c : message) {
        if (c == '\n')
            line += "\\n";
        else if (c == '\0')
            line += "\\0";  // would end the line early wherever it is written as C text
        else
            line += c;
    }
    return line;
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::string line = FormatLine(level, message);
    if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        // Flushed per line, so what was logged before a crash of the process is already out of its
        // buffer.
        std::fflush(s.file);
    }
    // A sink may add or remove sinks; walk a copy of the keys.
    std::vector<int> ids;
    for (auto& [id, sink] : s.sinks) ids.push_back(id);
    for (int id : ids) {
        auto it = s.sinks.find(id);
        // Sinks get the raw message, without level prefix or escapes. One removed by an earlier
        // sink is skipped; one added now waits for the next message.
        if (it != s.sinks.end()) it->second(level, message);
    }
}

bool Log::SetFile(const std::string& path) {
    auto& s = State();
    // The old file is closed first, so a failed open leaves no file set and returns false.
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "w");
    return s.file != nullptr;
}

void Log::SetStderr(bool enabled) {
    State().toStderr = enabled;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    // Ids only count up, so removing an old id again cannot hit a newer sink.
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}

LogCapture::LogCapture()
    : sink_(
          Log::AddSink([this](LogLevel l, std::string_view m) { lines_.push_back(Log::FormatLine(l, m)); })) {
}
LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
}

bool LogCapture::Contains(std::string_view line) const {
    return Count(line) > 0;
}

size_t LogCapture::Count(std::string_view line) const {
    // Compares whole lines: "[error] disk full" matches, "disk full" alone does not.
    return std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) { return l == line; });
}

}  // namespace sip
