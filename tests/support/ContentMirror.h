#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/ScratchDir.h"

namespace testsupport {

// A content folder that reads as the shipped one (every file a link to it) until a test breaks one
// of its files. Point SIP_CONTENT_DIR at root().
class ContentMirror {
  public:
    ContentMirror();
    const std::filesystem::path& root() const { return root_; }
    std::string File(const std::string& relative) const { return (root_ / relative).string(); }

    void Write(const std::string& relative, const std::string& text);
    void Remove(const std::string& relative);
    // The shipped JSON file with the value at `pointer` ("/cups/1/inner") replaced, or removed when
    // `value` is discarded (nlohmann::json::value_t::discarded).
    void Patch(const std::string& relative, const std::string& pointer, const nlohmann::json& value);

  private:
    ScratchDir dir_{"content"};
    std::filesystem::path root_;
};

}  // namespace testsupport
