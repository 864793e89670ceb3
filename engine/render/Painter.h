#pragma once
#include <SDL2/SDL.h>

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Display.h"
#include "engine/render/Rect.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TurnedCopies.h"

namespace sip {

class Sprite;

// How much of a picture shows (a progress bar, a cooldown ring).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// One picture drawn into a rectangle of the screen.
struct SpriteQuad {
    Rect rect;                    // where the whole picture goes before rotation, screen pixels
    Color tint = Color::White();  // multiplies the picture's colours and alpha
    float rotation = 0.0f;        // degrees, counter-clockwise, about `pivot`
    glm::vec2 pivot{0.5f, 0.5f};  // fraction of `rect` that the rotation turns about
    bool flipX = false, flipY = false;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1 of the picture shown
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
    // 2 top, 3 left: where the filled part starts.
    int fillOrigin = 0;
    bool fillClockwise = true;  // Radial360 only
    bool operator==(const SpriteQuad&) const = default;
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 36.0f;  // line height of the font, screen pixels
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool wrap = true;  // break lines at the box width (line feeds always break)
    std::string font;  // a .ttf file; empty: the default font (DejaVu Sans)
};

// The low-level drawing API, in screen pixels with the origin at the bottom left (the same space
// as Input, Screen and Camera::WorldToScreenPoint). The render system hands one to every overlay
// (the UI draws through it after the world) and draws the world's sprites with it. Everything
// drawn blends over what is already there, in call order; nothing outside the screen's
// rectangle or the current clip is touched. Calls are cheap; pictures and texts are rasterised
// at the device's resolution on first use and cached.
class Painter {
  public:
    Painter(SDL_Renderer* renderer, TextureCache& textures, TextCache& texts);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Starts drawing into the current render target, the screen landing at `target` (device pixels).
    void Begin(const Letterbox& target, glm::ivec2 screenSize);
    void End();

    // Device pixels per screen pixel (0.5 in a half-size window, 2 in a double-size capture).
    float scale() const { return target_.scale; }
    // Where the screen lands on the device, device pixels.
    const Letterbox& target() const { return target_; }
    glm::ivec2 screenSize() const { return screen_; }
    glm::vec2 ToDevice(glm::vec2 screenPoint) const {
        return {target_.x + screenPoint.x * target_.scale,
                target_.y + (float(screen_.y) - screenPoint.y) * target_.scale};
    }

    void FillRect(const Rect& rect, Color color);
    // Corners rounded with `radius` screen pixels, edges anti-aliased.
    void FillRoundedRect(const Rect& rect, float radius, Color color);
    void FillCircle(glm::vec2 center, float radius, Color color);
    void DrawLine(glm::vec2 from, glm::vec2 to, float thickness, Color color);
    void DrawSprite(const Sprite& sprite, const SpriteQuad& quad);
    // The texture DrawSprite(sprite, quad) draws with, made or fetched as drawing it would.
    TextureCache::Texture TextureFor(const Sprite& sprite, const SpriteQuad& quad);
    // True when DrawSprite(sprite, quad) would cover the whole screen with opaque pixels.
    bool CoversScreen(const Sprite& sprite, const SpriteQuad& quad);

    // `text` in UTF-8, laid out in `box` by the style's alignment.
    void DrawText(std::string_view text, const Rect& box, const TextStyle& style);
    // Size in screen pixels of `text` in this style; wrapped at `wrapWidth` when > 0.
    glm::vec2 MeasureText(std::string_view text, const TextStyle& style, float wrapWidth = 0.0f);
    // The lines DrawText draws `text` in, inside `box`.
    std::vector<std::string> TextLines(std::string_view text, const Rect& box, const TextStyle& style);

    // Limits drawing to `rect` (intersected with the current clip) until the matching PopClip.
    void PushClip(const Rect& rect);
    void PopClip();
    // Sets the clip again after the render target was switched away and back (which resets it).
    void Resume() { ApplyClip(); }

    SDL_Renderer* renderer() const { return renderer_; }
    // Turned copies kept for pictures held at an angle (software renderer only).
    size_t turnedCopies() const { return turned_ ? turned_->count() : 0; }
    // True when the current clip leaves nothing to draw in.
    bool clipped() const;

  private:
    void ApplyClip();
    void SetScaleMode(SDL_Texture* texture, SDL_ScaleMode mode);
    void Geometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                  const std::vector<int>& indices);

    SDL_Renderer* renderer_;
    // On the software renderer, pictures held at an angle are copied from turned textures.
    std::unique_ptr<TurnedCopies> turned_;
    TextureCache& textures_;
    TextCache& texts_;
    Letterbox target_;
    glm::ivec2 screen_{1080, 1920};
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace sip
