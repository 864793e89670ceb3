#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace sdk {

// One JSON object per line, written and flushed as each record arrives so that nothing is lost when
// the run ends abruptly. Records are added after what earlier launches wrote; with a launch number
// each record carries it as "launch", so launches can be told apart in one file.
class JsonLinesFile {
  public:
    JsonLinesFile() = default;
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;
    ~JsonLinesFile();

    // An empty path writes nowhere. Returns false (and logs an error) when the file cannot be opened
    // (a link is refused). A record that cannot be written is logged, once per file.
    bool Open(const std::string& path, std::optional<int> launch = std::nullopt);
    void Append(const nlohmann::ordered_json& record);
    bool isOpen() const { return file_ >= 0; }

  private:
    int file_ = -1;
    std::string path_;
    bool failed_ = false;
    std::optional<int> launch_;
};

}  // namespace sdk
