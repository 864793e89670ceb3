/*
 * Turns each message into one escaped line and sends it to standard error and the open log file,
 * then hands the level and the raw message to the registered sinks. All of it shares one
 * process-wide state, which is used without a lock. LogCapture is itself such a sink and formats
 * what it receives, so its lines match those in the file.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/DataFile.h"

namespace sip {
namespace {

struct LogState {
    int file = -1;
    std::string filePath;
    bool fileFailed = false;  // said once on standard error; the file cannot say it
    bool toStderr = true;
    int nextSink = 1;
    std::map<int, Log::Sink> sinks;
};

// Built on the first call, so logging from another file's static initialiser already finds it
// ready.
LogState& State() {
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
    if (s.file >= 0) {
        bool ok = DataFile::Append(s.file, line + "\n");
        // The file stays open and later messages still try it; only the report is limited to one
        // until SetFile clears the flag.
        if (!ok && !s.fileFailed) {
            s.fileFailed = true;
            std::fprintf(stderr, "%s\n",
                         FormatLine(LogLevel::Error, "cannot write " + s.filePath + ": " + std::strerror(errno) +
                                                         "; the log goes on here only")
                             .c_str());
        }
    }
    // A sink may add or remove sinks; walk a copy of the keys.
    std::vector<int> ids;
    for (auto& [id, sink] : s.sinks) ids.push_back(id);
    // A sink removed by an earlier one is skipped here, and one added during the walk first hears
    // the next message.
    for (int id : ids) {
        auto it = s.sinks.find(id);
        if (it != s.sinks.end()) it->second(level, message);
    }
}

bool Log::SetFile(const std::string& path, std::string* error) {
    auto& s = State();
    // The old file is closed first, so a failed open leaves no log file at all.
    if (s.file >= 0) ::close(s.file);
    s.file = -1;
    s.filePath = path;
    s.fileFailed = false;
    if (path.empty()) return true;
    std::string why;
    s.file = DataFile::Open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, why);
    if (s.file < 0 && error) *error = why;
    return s.file >= 0;
}

void Log::SetStderr(bool enabled) {
    State().toStderr = enabled;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    // Ids count up from 1 and are not reused, so removing a stale id does nothing.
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

// Matches whole lines, level included: "[error] x" counts, "x" alone does not.
size_t LogCapture::Count(std::string_view line) const {
    return std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) { return l == line; });
}

}  // namespace sip
