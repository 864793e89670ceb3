#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/render/RasterSource.h"

namespace sip {

// An SVG document drawn with librsvg and cairo. Builds made without them (SIP_ART_SOURCE=png) have
// no SVG rasteriser: Read then fails and says so.
class SvgRaster final : public RasterSource {
  public:
    static bool Available();
    // The document in `data`, and its size in SVG pixels; nullptr with `error` when it cannot be read.
    static std::unique_ptr<SvgRaster> Read(const void* data, size_t size, glm::vec2* pixelSize,
                                           std::string* error);
    // The same answer as Read, but a well-formed document whose root <svg> gives its width and height
    // in plain pixels is only checked now and drawn from its text later: librsvg reads it on first
    // draw. Anything else is read at once, so what cannot be read fails here exactly as with Read.
    static std::unique_ptr<SvgRaster> ReadOnDraw(std::string text, glm::vec2* pixelSize, std::string* error);
    // The size in pixels a document says it has (its root's width and height, else its view box),
    // found without reading the rest; false with `error` when it is no SVG document or says none.
    static bool DeclaredSize(const std::string& text, glm::vec2* size, std::string* error);
    // The most pixels on a side a picture may declare: one beyond it is refused before any memory
    // is taken for it (40000 a side would want gigabytes).
    static constexpr float kMaxSide = 16384.0f;
    ~SvgRaster() override;
    bool Draw(SDL_Surface* target, Fit fit, std::string* error) const override;
    void Prepare() const override;
    // librsvg has read the document.
    bool parsed() const { return handle_ != nullptr; }

  private:
    SvgRaster() = default;
    mutable void* handle_ = nullptr;  // RsvgHandle
    mutable std::string text_;        // until librsvg reads it
    mutable std::string parseError_;
    glm::vec2 size_{0.0f, 0.0f};
};

}  // namespace sip
