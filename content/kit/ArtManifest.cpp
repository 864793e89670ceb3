#include "content/kit/ArtManifest.h"

#include "content/kit/ContentError.h"
#include "content/kit/ContentJson.h"

namespace content {

namespace {
constexpr glm::vec2 kCentre{0.5f, 0.5f};
}

ArtManifest ArtManifest::Read(const ContentJson& artJson) {
    ArtManifest m;
    m.file_ = artJson.file();
    for (auto& [path, info] : artJson["pictures"].Members()) {
        const std::string kind = info["kind"].Text();
        if (kind == "world")
            m.pivots_[path] = info["pivot"].Vec2();
        else if (kind == "ui")
            m.pivots_[path] = info.Has("pivot") ? info["pivot"].Vec2() : kCentre;
        else
            info["kind"].Fail("unknown kind '" + kind + "' (world or ui)");
    }
    return m;
}

glm::vec2 ArtManifest::Pivot(const std::string& picture) const {
    auto it = pivots_.find(picture);
    return it == pivots_.end() ? kCentre : it->second;
}

std::string ArtManifest::Picture(const ContentJson& field) const {
    std::string picture = field.Text();
    if (!Has(picture)) field.Fail("no picture '" + picture + "' in art.json");
    return picture;
}

}  // namespace content

namespace content {

void ArtManifest::Require(const std::string& picture) const {
    if (!Has(picture))
        throw ContentError("content error: " + file_ + ": field 'pictures." + picture + "': missing");
}

}  // namespace content
