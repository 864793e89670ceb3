#pragma once
#include <glm/vec2.hpp>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sip {

// manifest.json of a folder of pictures pre-rendered to PNG: for every picture (by its SVG path
// under the art folder) its natural size in SVG pixels and the PNG files it was rendered to, one
// per density (device pixels per SVG pixel), each exactly round(size * density) pixels; and the
// pictures it left out ("omitted").
class PngArtManifest {
  public:
    struct Level {
        float density = 1.0f;
        std::string file;  // relative to the manifest's folder
        int width = 0, height = 0;
    };
    struct Picture {
        glm::vec2 size{0.0f, 0.0f};
        std::vector<Level> levels;  // by density, smallest first
    };

    // Reads `folder`/manifest.json; on failure an empty manifest and `error` says why.
    static PngArtManifest Read(const std::string& folder, std::string* error);
    // The same from text (`name` for errors).
    static PngArtManifest Parse(std::string_view text, const std::string& name, std::string* error);

    const Picture* Find(const std::string& picture) const;
    // A picture of the art the build left out on purpose (the game does not use it).
    bool Omits(const std::string& picture) const { return omitted_.count(picture) != 0; }
    size_t size() const { return pictures_.size(); }
    std::vector<std::string> Pictures() const;

  private:
    std::map<std::string, Picture, std::less<>> pictures_;
    std::set<std::string, std::less<>> omitted_;
};

}  // namespace sip
