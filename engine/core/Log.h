#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sip {

enum class LogLevel { Debug, Info, Warning, Error };

// The game's logs. Every message goes to standard error and, once a file is set, to game.log as
// "[level] message" with line feeds written as \n and NUL bytes as \0. Tests may add sinks to read what was
// logged.
class Log {
  public:
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Appends to this file from now on (truncated when opened; never through a link); empty closes
    // it. False with the reason in `error` when it cannot be opened. A write that fails later is
    // said once on standard error.
    static bool SetFile(const std::string& path, std::string* error = nullptr);
    static void SetStderr(bool enabled);
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static const char* LevelName(LogLevel level);
    // "[level] message" with line feeds escaped, as written to game.log.
    static std::string FormatLine(LogLevel level, std::string_view message);
};

// Collects log lines while alive; for tests.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view line) const;
    size_t Count(std::string_view line) const;
    void Clear() { lines_.clear(); }

  private:
    int sink_;
    std::vector<std::string> lines_;
};

}  // namespace sip
