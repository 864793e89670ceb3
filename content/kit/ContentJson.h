#pragma once
#include <cstddef>
#include <glm/vec2.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace content {

// One value of a content JSON file and the path that names it ("cups.1.inner.0"). Every read is
// strict: a missing member or a value of the wrong kind throws ContentError naming the file and
// the field, so content fails at start with one line instead of misbehaving later.
class ContentJson {
  public:
    // The largest content file read: a picture list or a text table is far smaller.
    static constexpr size_t kMaxBytes = 4u << 20;
    // The file at `path` (a full path, as errors name it): a regular file up to kMaxBytes. A key given
    // twice is a warning (the last is kept).
    static ContentJson Read(const std::string& path);
    // `text` as if it were the file `path` (tests).
    static ContentJson Parse(const std::string& path, const std::string& text);

    bool Has(std::string_view key) const;
    // A member that must be there; this value must be an object.
    ContentJson operator[](std::string_view key) const;
    // The elements of a list, the members of an object.
    std::vector<ContentJson> Items() const;
    std::vector<std::pair<std::string, ContentJson>> Members() const;

    std::string Text() const;
    float Number() const;  // finite
    float Positive() const;
    float Within(float lo, float hi) const;  // lo <= value <= hi
    bool Flag() const;
    glm::vec2 Vec2() const;  // [x, y]
    std::vector<glm::vec2> Points() const;

    // Throws "content error: FILE: field 'PATH': problem".
    [[noreturn]] void Fail(const std::string& problem) const;

    const std::string& file() const { return file_; }
    // The dotted path of this value, "-" for the whole file.
    const std::string& field() const { return field_; }

  private:
    ContentJson(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* value, std::string file,
                std::string field);
    ContentJson Child(const nlohmann::json* value, std::string_view name) const;
    const nlohmann::json& Object() const;

    std::shared_ptr<const nlohmann::json> doc_;  // keeps `value_` alive
    const nlohmann::json* value_;
    std::string file_, field_;
};

}  // namespace content
