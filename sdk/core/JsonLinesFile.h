#pragma once
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace sdk {

// One JSON object per line, written and flushed as each record arrives so that nothing is lost when
// the run ends abruptly. The file is started afresh when opened, like the game's log.
class JsonLinesFile {
  public:
    JsonLinesFile() = default;
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;
    ~JsonLinesFile();

    // An empty path writes nowhere. Returns false (and logs a warning) when the file cannot be opened.
    bool Open(const std::string& path);
    void Append(const nlohmann::ordered_json& record);
    bool isOpen() const { return file_ != nullptr; }

  private:
    FILE* file_ = nullptr;
};

}  // namespace sdk
