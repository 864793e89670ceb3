/*
 * Loads a content file and hands out strict, typed views of its values. Read fetches the text and
 * passes it to Parse, which insists on a JSON object and wraps its root. Each step down makes a
 * child with a raw pointer into the same document, a share in owning it, and the dotted path
 * walked so far, so a child may outlive its parent. The typed readers check the kind before
 * converting, and complaints about a value go through Fail, which adds that path.
 */
#include "content/kit/ContentJson.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/kit/ContentError.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace content {

using nlohmann::json;

ContentJson::ContentJson(std::shared_ptr<const json> doc, const json* value, std::string file,
                         std::string field)
    : doc_(std::move(doc)), value_(value), file_(std::move(file)), field_(std::move(field)) {}

ContentJson ContentJson::Read(const std::string& path) {
    std::string text, error;
    switch (sip::TextFile::Read(path, kMaxBytes, text, error)) {
        case sip::TextFile::Outcome::NotFound:
            throw ContentError("content error: " + path + ": field '-': the file is missing or unreadable");
        // The path is already named, so the error's own start is cut off by length; std::min keeps
        // substr from throwing when the error is shorter than that.
        case sip::TextFile::Outcome::Failed:
            // "cannot read PATH: why"
            throw ContentError("content error: " + path + ": field '-': " +
                               error.substr(std::min(error.size(), ("cannot read " + path + ": ").size())));
        case sip::TextFile::Outcome::Read:
            break;
    }
    return Parse(path, text);
}

ContentJson ContentJson::Parse(const std::string& path, const std::string& text) {
    std::string problem;
    std::vector<std::string> repeated;
    auto doc = std::make_shared<json>(sip::JsonRead::Parse(text, problem, repeated));
    if (doc->is_discarded())
        throw ContentError("content error: " + path + ": field '-': the file is " + problem);
    if (!doc->is_object())
        throw ContentError("content error: " + path + ": field '-': the file is not a JSON object");
    for (const std::string& field : repeated)
        sip::Log::Warning("content: " + path + ": field '" + field + "' is given more than once; the last is kept");
    // The address is taken before the call because std::move empties doc, and the order in which
    // arguments are evaluated is not fixed.
    const json* root = doc.get();
    return ContentJson(std::move(doc), root, path, "-");
}

void ContentJson::Fail(const std::string& problem) const {
    throw ContentError("content error: " + file_ + ": field '" + field_ + "': " + problem);
}

ContentJson ContentJson::Child(const json* value, std::string_view name) const {
    // Under the root "-", "cups" stays "cups"; under that, "1" gives "cups.1".
    std::string field = field_ == "-" ? std::string(name) : field_ + "." + std::string(name);
    return ContentJson(doc_, value, file_, std::move(field));
}

const json& ContentJson::Object() const {
    if (!value_->is_object()) Fail("not an object");
    return *value_;
}

// Asking a value that is not an object answers false instead of failing; a member set to null
// counts as there.
bool ContentJson::Has(std::string_view key) const {
    return value_->is_object() && value_->contains(key);
}

ContentJson ContentJson::operator[](std::string_view key) const {
    const json& object = Object();
    auto it = object.find(key);
    // A missing key still gets a child, with a null value, so that the error names the member's
    // path and not the parent's. Fail throws before anyone can read through that pointer.
    ContentJson child = Child(it == object.end() ? nullptr : &*it, key);
    if (it == object.end()) child.Fail("missing");
    return child;
}

std::vector<ContentJson> ContentJson::Items() const {
    if (!value_->is_array()) Fail("not a list");
    std::vector<ContentJson> items;
    for (size_t i = 0; i < value_->size(); ++i) items.push_back(Child(&(*value_)[i], std::to_string(i)));
    return items;
}

std::vector<std::pair<std::string, ContentJson>> ContentJson::Members() const {
    std::vector<std::pair<std::string, ContentJson>> members;
    for (auto& [key, value] : Object().items()) members.emplace_back(key, Child(&value, key));
    return members;
}

std::string ContentJson::Text() const {
    if (!value_->is_string()) Fail("not a text");
    return value_->get<std::string>();
}

float ContentJson::Number() const {
    if (!value_->is_number()) Fail("not a number");
    // Checked as a double before narrowing: 1e39 is finite here but past the largest float, about
    // 3.4e38, and casting it would be undefined.
    double v = value_->get<double>();
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) Fail("out of range");
    return static_cast<float>(v);
}

float ContentJson::Positive() const {
    float v = Number();
    // This tests the narrowed float, so 1e-60, which becomes 0, is refused too.
    if (!(v > 0.0f)) Fail("not above 0");
    return v;
}

float ContentJson::Within(float lo, float hi) const {
    float v = Number();
    if (v < lo || v > hi) {
        std::ostringstream range;
        range << "not between " << lo << " and " << hi;
        Fail(range.str());
    }
    return v;
}

bool ContentJson::Flag() const {
    if (!value_->is_boolean()) Fail("not true or false");
    return value_->get<bool>();
}

glm::vec2 ContentJson::Vec2() const {
    std::vector<ContentJson> xy = Items();
    // A wrong count is reported on the pair itself, a bad coordinate on its own path, such as
    // "center.1".
    if (xy.size() != 2) Fail("not a pair [x, y]");
    return {xy[0].Number(), xy[1].Number()};
}

std::vector<glm::vec2> ContentJson::Points() const {
    std::vector<glm::vec2> points;
    for (const ContentJson& p : Items()) points.push_back(p.Vec2());
    return points;
}

}  // namespace content
