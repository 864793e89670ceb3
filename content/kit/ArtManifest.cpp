#include "content/kit/ArtManifest.h"

#include <filesystem>
#include <sstream>

#include "content/kit/ContentError.h"
#include "content/kit/ContentJson.h"
#include "engine/core/TextFile.h"
#include "engine/render/Sprite.h"
#include "engine/render/SvgRaster.h"

namespace content {

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
// The largest picture file read (the shipped ones are well under 100 KiB).
constexpr size_t kMaxPictureBytes = 8u << 20;

// The picture's own idea of its size must be the art list's, give or take a factor of two: a picture
// that declares itself 40000 pixels wide would take gigabytes to draw, and one that declares no size
// or is no SVG at all is broken content, found at start rather than shown as a placeholder.
void CheckDeclaredSize(const std::filesystem::path& file, const ContentJson& box, glm::vec2 listed) {
    std::string text, error;
    if (!sip::TextFile::ReadExisting(file.string(), kMaxPictureBytes, text, error)) box.Fail(error);
    glm::vec2 declared{};
    if (!sip::SvgRaster::DeclaredSize(text, &declared, &error)) box.Fail(file.string() + ": " + error);
    const glm::vec2 ratio = declared / listed;
    if (ratio.x > 2.0f || ratio.x < 0.5f || ratio.y > 2.0f || ratio.y < 0.5f || declared.x > sip::SvgRaster::kMaxSide ||
        declared.y > sip::SvgRaster::kMaxSide) {
        std::ostringstream why;
        why << file.string() << " declares " << declared.x << "x" << declared.y << " pixels, far from the view box's "
            << listed.x << "x" << listed.y;
        box.Fail(why.str());
    }
}

// A picture is a file under the art folder, named from there: never an absolute path or one that
// climbs out with "..", never a file that is not there; its sizes, when given, are above 0.
void CheckPicture(const std::filesystem::path& root, const std::string& path, const ContentJson& info) {
    const std::filesystem::path p(path);
    bool inside = !path.empty() && p.is_relative();
    for (const auto& part : p) inside = inside && part != "..";
    if (!inside) info.Fail("a picture is named from the art folder down, without '..'");
    std::error_code ec;
    if (sip::Sprite::artSource() == sip::ArtSource::Png) {
        // Pre-rendered: the SVG files stay behind, the PNG folder's manifest lists what came.
        if (std::string error; !sip::Sprite::InPngBuild(path, &error)) info.Fail("no picture: " + error);
    } else if (!std::filesystem::is_regular_file(root / p, ec)) {
        info.Fail("no picture file " + (root / p).string());
    }
    if (info.Has("size")) {
        const ContentJson size = info["size"];
        const glm::vec2 v = size.Vec2();
        if (!(v.x > 0.0f && v.y > 0.0f)) size.Fail("a picture's size must be above 0");
    }
    if (info.Has("viewBox")) {
        const ContentJson box = info["viewBox"];
        const auto numbers = box.Items();
        if (numbers.size() != 4) box.Fail("not [x, y, width, height]");
        if (!(numbers[2].Number() > 0.0f && numbers[3].Number() > 0.0f))
            box.Fail("a view box's width and height must be above 0");
        if (sip::Sprite::artSource() != sip::ArtSource::Png) CheckDeclaredSize(root / p, box, {numbers[2].Number(), numbers[3].Number()});
    }
}

}  // namespace

ArtManifest ArtManifest::Read(const ContentJson& artJson) {
    ArtManifest m;
    m.file_ = artJson.file();
    // Pictures are looked up from the folder that holds the manifest itself.
    const std::filesystem::path root = std::filesystem::path(artJson.file()).parent_path();
    for (auto& [path, info] : artJson["pictures"].Members()) {
        CheckPicture(root, path, info);
        const std::string kind = info["kind"].Text();
        // A world picture must state its pivot, since reading a missing member fails; a UI picture
        // may leave it out and gets the centre.
        if (kind == "world")
            m.pivots_[path] = info["pivot"].Vec2();
        else if (kind == "ui")
            m.pivots_[path] = info.Has("pivot") ? info["pivot"].Vec2() : kCentre;
        else
            info["kind"].Fail("unknown kind '" + kind + "' (world or ui)");
    }
    return m;
}

// A picture that is not listed also gets the centre, without an error, so code that needs it to be
// listed checks with Has, Picture or Require.
glm::vec2 ArtManifest::Pivot(const std::string& picture) const {
    auto it = pivots_.find(picture);
    return it == pivots_.end() ? kCentre : it->second;
}

// The error names the field that asked for the picture, not the manifest's entry.
std::string ArtManifest::Picture(const ContentJson& field) const {
    std::string picture = field.Text();
    if (!Has(picture)) field.Fail("no picture '" + picture + "' in art.json");
    return picture;
}

}  // namespace content

namespace content {

void ArtManifest::Require(const std::string& picture) const {
    // There is no JSON value here to call Fail on, so the message is put together in the same
    // form, with the file name kept by Read.
    if (!Has(picture))
        throw ContentError("content error: " + file_ + ": field 'pictures." + picture + "': missing");
}

}  // namespace content
