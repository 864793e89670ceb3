/*
 * Turns a manifest.json into a checked, in-memory table of pictures and their PNG levels. Read
 * loads the text and hands it to Parse, which validates each field as it goes and throws on the
 * first bad one. Parse catches that itself, so callers see an empty manifest and a message in the
 * error string, not an exception. Find and Pictures then look things up in the finished table.
 */
#include "engine/render/PngArtManifest.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sip {
namespace {

using nlohmann::json;

// Parse rejects a manifest whose format field differs from this.
constexpr int kFormat = 1;

// The field's number, or throws naming it.
double Number(const json& parent, const char* field, const std::string& where) {
    auto it = parent.find(field);
    if (it == parent.end() || !it->is_number())
        throw std::runtime_error(where + ": field '" + field + "': not a number");
    return it->get<double>();
}

// A pixel count: a whole number from 1 to what a texture can be.
int Pixels(const json& parent, const char* field, const std::string& where) {
    const double v = Number(parent, field, where);
    // The range is tested first, so the conversion to int is only reached for values that fit. The
    // negated form also rejects NaN. 40.0 passes; 40.5, 0 and 65537 do not.
    if (!(v >= 1.0 && v <= 65536.0) || v != double(int(v)))
        throw std::runtime_error(where + ": field '" + field + "': not a pixel count");
    return int(v);
}

}  // namespace

// The error string must not be null: it is written on failure and left untouched on success, so
// clear it beforehand if its emptiness is to be tested.
PngArtManifest PngArtManifest::Read(const std::string& folder, std::string* error) {
    const std::string file = folder + "/manifest.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = file + ": file not found";
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file, error);
}

PngArtManifest PngArtManifest::Parse(std::string_view text, const std::string& name, std::string* error) {
    PngArtManifest manifest;
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so fails the first check below with the same message as a wrong root type.
    const json root = json::parse(text, nullptr, false);
    try {
        if (!root.is_object()) throw std::runtime_error(name + ": not a JSON object");
        if (Number(root, "format", name) != kFormat)
            throw std::runtime_error(name + ": field 'format': not " + std::to_string(kFormat));
        auto pictures = root.find("pictures");
        if (pictures == root.end() || !pictures->is_object())
            throw std::runtime_error(name + ": field 'pictures': not an object");
        for (const auto& [path, entry] : pictures->items()) {
            // Prefix for the messages about this entry, so that an error names both the manifest
            // and the picture.
            const std::string where = name + ": picture '" + path + "'";
            if (!entry.is_object()) throw std::runtime_error(where + ": not an object");
            Picture picture;
            auto size = entry.find("size");
            if (size == entry.end() || !size->is_array() || size->size() != 2 || !(*size)[0].is_number() ||
                !(*size)[1].is_number())
                throw std::runtime_error(where + ": field 'size': not two numbers");
            picture.size = {(*size)[0].get<float>(), (*size)[1].get<float>()};
            if (!(picture.size.x > 0.0f && picture.size.y > 0.0f))
                throw std::runtime_error(where + ": field 'size': not positive");
            auto levels = entry.find("levels");
            // An empty list is refused because PngRaster falls back to the last level and needs at
            // least one.
            if (levels == entry.end() || !levels->is_array() || levels->empty())
                throw std::runtime_error(where + ": field 'levels': not a list of PNG files");
            for (const json& l : *levels) {
                if (!l.is_object())
                    throw std::runtime_error(where + ": field 'levels': not a list of objects");
                Level level;
                level.density = float(Number(l, "density", where));
                level.width = Pixels(l, "width", where);
                level.height = Pixels(l, "height", where);
                auto file = l.find("file");
                if (file == l.end() || !file->is_string() || file->get<std::string>().empty())
                    throw std::runtime_error(where + ": field 'file': not a file name");
                level.file = file->get<std::string>();
                // Tested after the conversion to float, which also catches a tiny positive number
                // that rounds to 0. The file name is already read by then, so the message can name
                // the level.
                if (!(level.density > 0.0f))
                    throw std::runtime_error(where + ": level '" + level.file +
                                             "': field 'density': not positive");
                picture.levels.push_back(std::move(level));
            }
            // The file may list levels in any order; PngRaster takes the first one that is large
            // enough and relies on the smallest density coming first.
            std::sort(picture.levels.begin(), picture.levels.end(),
                      [](const Level& a, const Level& b) { return a.density < b.density; });
            manifest.pictures_.emplace(path, std::move(picture));
        }
        // This list is optional: without it Omits answers false for every picture.
        if (auto omitted = root.find("omitted"); omitted != root.end()) {
            if (!omitted->is_array())
                throw std::runtime_error(name + ": field 'omitted': not a list of pictures");
            for (const json& o : *omitted) {
                if (!o.is_string())
                    throw std::runtime_error(name + ": field 'omitted': not a list of pictures");
                manifest.omitted_.insert(o.get<std::string>());
            }
        }
    } catch (const std::exception& e) {
        *error = e.what();
        // Whatever was read before the error is dropped, so a caller never gets half a manifest.
        return {};
    }
    return manifest;
}

// Paths come out in sorted order, as the map keeps them.
std::vector<std::string> PngArtManifest::Pictures() const {
    std::vector<std::string> out;
    for (const auto& [path, picture] : pictures_) out.push_back(path);
    return out;
}

// The pointer leads into this manifest's map, so it must not outlive the manifest. Null covers
// both omitted and unknown pictures; Omits tells them apart.
const PngArtManifest::Picture* PngArtManifest::Find(const std::string& picture) const {
    auto it = pictures_.find(picture);
    return it == pictures_.end() ? nullptr : &it->second;
}

}  // namespace sip
