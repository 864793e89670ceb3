/*
 * Turns shapes, pictures and text given in y-up screen pixels into SDL draws in y-down device
 * pixels. Begin sets the mapping and the base clip that the draws between it and End rely on;
 * pushed clips only ever narrow that base. Shapes and partly filled rings are built in two scratch
 * vectors and sent as triangles, while other pictures and text are copied from cached textures.
 * Those textures keep their colour, blend and scale settings between draws, so a draw sets the
 * ones it depends on. On SDL's software renderer, rotated pictures first try a store of
 * ready-turned copies.
 */
#include "engine/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"

namespace sip {
namespace {

// Clamps before narrowing, because a bare cast would wrap: 1.2 gives 306, which is cut to 255
// instead of becoming 50. Rounding is to nearest, so 0.5 gives 128.
Uint8 To8(float c) {
    return Uint8(std::clamp(std::lround(c * 255.0f), 0L, 255L));
}
SDL_Color ToSdl(Color c) {
    return {To8(c.r), To8(c.g), To8(c.b), To8(c.a)};
}
constexpr float kPi = 3.14159265358979f;

// Counter-clockwise for y-up vectors: (1, 0) turned by 90 degrees gives (0, 1). Apply it before
// ToDevice, since the y flip there would reverse the sense.
glm::vec2 Rotate(glm::vec2 v, float degrees) {
    float a = degrees * kPi / 180.0f;
    float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Where a ray from the centre of the unit square at `degrees` leaves it.
glm::vec2 SquareEdge(float degrees) {
    // Dividing by the larger component stretches the ray to the nearest side: 0 degrees gives (1,
    // 0.5) and 45 degrees gives the corner (1, 1). For a unit direction that component is at least
    // about 0.707, so the division never meets zero.
    float a = degrees * kPi / 180.0f;
    glm::vec2 d{std::cos(a), std::sin(a)};
    float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return glm::vec2(0.5f) + d * t;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, TextureCache& textures, TextCache& texts)
    : renderer_(renderer), textures_(textures), texts_(texts) {
    SDL_RendererInfo info{};
    // A null renderer, a failed query or any other renderer name leaves turned_ empty, and
    // DrawSprite then rotates through SDL directly.
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0)
        turned_ = std::make_unique<TurnedCopies>(renderer);
}

Painter::~Painter() = default;

void Painter::Begin(const Letterbox& target, glm::ivec2 screenSize) {
    target_ = target;
    screen_ = screenSize;
    clips_.clear();
    // The base clip is rounded outwards so that partly covered edge pixels stay drawable: x 10.4
    // with width 100.2 becomes pixels 10 to 111, a width of 101.
    int x0 = int(std::floor(target.x)), y0 = int(std::floor(target.y));
    clips_.push_back(
        {x0, y0, int(std::ceil(target.x + target.w)) - x0, int(std::ceil(target.y + target.h)) - y0});
    ApplyClip();
    // Blending is the resting state between draws. Untextured triangles use this mode, so the soft
    // rims of rounded shapes depend on it; whoever changes it must put it back.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Painter::End() {
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (turned_) turned_->EndFrame();
}

void Painter::PushClip(const Rect& rect) {
    // Screen y runs up, so the rectangle's top edge is y + h. The corners are then rounded
    // outwards, as in Begin.
    glm::vec2 tl = ToDevice({rect.x, rect.y + rect.h});
    glm::vec2 br = ToDevice({rect.x + rect.w, rect.y});
    SDL_Rect r{int(std::floor(tl.x)), int(std::floor(tl.y)), 0, 0};
    r.w = int(std::ceil(br.x)) - r.x;
    r.h = int(std::ceil(br.y)) - r.y;
    SDL_Rect out{0, 0, 0, 0};
    // An empty overlap is still pushed, as a zero rectangle, so each PopClip keeps its matching
    // entry and clipped() reports that nothing can show.
    if (clips_.empty() || !SDL_IntersectRect(&clips_.back(), &r, &out)) out = {0, 0, 0, 0};
    clips_.push_back(out);
    ApplyClip();
}

// The entry pushed by Begin stays at the bottom of the stack, so a surplus pop cannot lift the
// limit to the screen's area.
void Painter::PopClip() {
    if (clips_.size() > 1) clips_.pop_back();
    ApplyClip();
}

// With an empty top entry the renderer keeps whatever clip it had before, which is why a new draw
// method must test clipped() first.
void Painter::ApplyClip() {
    // SDL treats an empty clip rectangle as "no clip"; draws check clipped() instead.
    if (!clips_.empty() && clips_.back().w > 0 && clips_.back().h > 0)
        SDL_RenderSetClipRect(renderer_, &clips_.back());
}

bool Painter::clipped() const {
    return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0);
}

void Painter::FillRect(const Rect& rect, Color color) {
    if (clipped() || rect.w <= 0.0f || rect.h <= 0.0f || color.a <= 0.0f) return;
    glm::vec2 tl = ToDevice({rect.x, rect.y + rect.h});
    SDL_FRect r{tl.x, tl.y, rect.w * target_.scale, rect.h * target_.scale};
    // Opacity is judged on the rounded value, so an alpha of 0.999 becomes 255 and takes the path
    // without blending.
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // Opaque needs no blending, and the software renderer fills ten times faster without it.
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer_, &r);
    if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Builds a fan from the centre to an inner ring, then a strip from there to an outer ring with
// alpha 0. The corners' end points are joined directly, which forms the straight sides.
void Painter::FillRoundedRect(const Rect& rect, float radius, Color color) {
    if (clipped() || rect.w <= 0.0f || rect.h <= 0.0f || color.a <= 0.0f) return;
    float s = target_.scale;
    glm::vec2 tl = ToDevice({rect.x, rect.y + rect.h});
    float L = tl.x, T = tl.y, R = tl.x + rect.w * s, B = tl.y + rect.h * s;
    // The radius is held to half the shorter side, so opposite corners cannot overlap.
    float rd = std::clamp(radius * s, 0.0f, std::min(R - L, B - T) * 0.5f);
    // Segments per corner grow with the radius in device pixels: 30 gives 12, and anything from 42
    // up gives 16.
    int n = std::clamp(int(rd / 3.0f) + 2, 2, 16);
    // Device space has y down, so these corners run clockwise on screen.
    const glm::vec2 centres[4] = {{L + rd, T + rd}, {R - rd, T + rd}, {R - rd, B - rd}, {L + rd, B - rd}};
    // With y down, 180 degrees points left and 270 points up, so the first corner runs from the
    // left side to the top. The order must match `centres`.
    const float starts[4] = {180.0f, 270.0f, 0.0f, 90.0f};
    SDL_Color inner = ToSdl(color), outer = inner;
    outer.a = 0;
    vertices_.clear();
    indices_.clear();
    vertices_.push_back({{(L + R) * 0.5f, (T + B) * 0.5f}, inner, {0, 0}});
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= n; ++i) {
            float a = (starts[corner] + 90.0f * float(i) / float(n)) * kPi / 180.0f;
            glm::vec2 d{std::cos(a), std::sin(a)};
            // The rings lie half a pixel either side of the true edge, giving a fade one device
            // pixel wide. For radii under half a pixel the inner point stays at the corner's
            // centre instead of crossing it.
            glm::vec2 in = centres[corner] + d * std::max(0.0f, rd - 0.5f);
            glm::vec2 out = centres[corner] + d * (rd + 0.5f);
            vertices_.push_back({{in.x, in.y}, inner, {0, 0}});
            vertices_.push_back({{out.x, out.y}, outer, {0, 0}});
        }
    }
    // After the centre at index 0 the vertices come in pairs, inner at odd indices and outer right
    // after. With n = 2 there are 25 vertices and 12 pairs; the modulo joins the last pair to the
    // first.
    int ring = (int(vertices_.size()) - 1) / 2;
    for (int i = 0; i < ring; ++i) {
        int a = 1 + 2 * i, b = 1 + 2 * ((i + 1) % ring);
        indices_.insert(indices_.end(), {0, a, b});                       // body
        indices_.insert(indices_.end(), {a, a + 1, b, b, a + 1, b + 1});  // soft rim
    }
    Geometry(nullptr, vertices_, indices_);
}

void Painter::FillCircle(glm::vec2 center, float radius, Color color) {
    // A square whose radius is half its side: the four corner centres coincide and the straight
    // sides shrink to nothing.
    FillRoundedRect(Rect::Centered(center, glm::vec2(radius * 2.0f)), radius, color);
}

void Painter::DrawLine(glm::vec2 from, glm::vec2 to, float thickness, Color color) {
    if (clipped() || color.a <= 0.0f) return;
    glm::vec2 a = ToDevice(from), b = ToDevice(to);
    glm::vec2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A zero-length line has no direction, and the normal below would divide by zero.
    if (len <= 0.0f) return;
    // Half the thickness to each side, never thinner than one device pixel in total: thickness 2
    // at scale 0.25 would be 0.5 and is drawn as 1.
    glm::vec2 n = glm::vec2(-d.y, d.x) / len * (std::max(thickness * target_.scale, 1.0f) * 0.5f);
    SDL_Color c = ToSdl(color);
    vertices_ = {{{a.x + n.x, a.y + n.y}, c, {0, 0}},
                 {{b.x + n.x, b.y + n.y}, c, {0, 0}},
                 {{b.x - n.x, b.y - n.y}, c, {0, 0}},
                 {{a.x - n.x, a.y - n.y}, c, {0, 0}}};
    indices_ = {0, 1, 2, 0, 2, 3};
    Geometry(nullptr, vertices_, indices_);
}

void Painter::DrawSprite(const Sprite& sprite, const SpriteQuad& q) {
    if (clipped() || q.rect.w <= 0.0f || q.rect.h <= 0.0f || q.tint.a <= 0.0f) return;
    float s = target_.scale;
    float devW = q.rect.w * s, devH = q.rect.h * s;
    float amount = std::clamp(q.fillAmount, 0.0f, 1.0f);
    if (q.fill != FillMethod::None && amount <= 0.0f) return;
    // A complete ring is just the whole picture and takes the cheaper copy below. TextureFor
    // applies the same test, and the two must agree so that the texture suits the path taken.
    const bool radial = q.fill == FillMethod::Radial360 && amount < 1.0f;
    TextureCache::Texture texture = TextureFor(sprite, q);
    SDL_Texture* tex = texture.texture;
    if (!tex) return;
    const int tw = texture.width, th = texture.height;
    SDL_Color tint = ToSdl(q.tint);
    glm::vec2 pivot{q.rect.x + q.pivot.x * q.rect.w, q.rect.y + q.pivot.y * q.rect.h};

    if (radial) {
        static const float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        float start = kOriginAngle[std::clamp(q.fillOrigin, 0, 3)];
        float sweep = amount * 360.0f;
        float dir = q.fillClockwise ? -1.0f : 1.0f;
        // Angles, measured from the start of the sweep, at which the fan's outline needs a point:
        // the start, each corner of the square passed, and the end. Without the corners, a
        // straight chord would cut them off.
        std::vector<float> steps{0.0f};
        for (int k = 0; k < 4; ++k) {
            // Distance from the start to a corner in the sweep's direction; adding 720 keeps
            // fmod's operand positive. Clockwise from the bottom (-90), the corner at 225 degrees
            // gives 405, hence 45. A quarter fill sweeps 90, so only that corner is kept and the
            // steps are 0, 45, 90.
            float t = std::fmod(dir * (45.0f + 90.0f * float(k) - start) + 720.0f, 360.0f);
            if (t > 0.0f && t < sweep) steps.push_back(t);
        }
        std::sort(steps.begin(), steps.end());
        steps.push_back(sweep);
        // Flipping mirrors only the texture coordinates, not the positions, so the fill starts and
        // turns the same way on a flipped picture.
        auto vertex = [&](glm::vec2 uv) {
            glm::vec2 p{q.rect.x + uv.x * q.rect.w, q.rect.y + uv.y * q.rect.h};
            glm::vec2 d = ToDevice(pivot + Rotate(p - pivot, q.rotation));
            SDL_FPoint t{q.flipX ? 1.0f - uv.x : uv.x, q.flipY ? uv.y : 1.0f - uv.y};
            return SDL_Vertex{{d.x, d.y}, tint, t};
        };
        vertices_.clear();
        indices_.clear();
        vertices_.push_back(vertex({0.5f, 0.5f}));
        for (float t : steps) vertices_.push_back(vertex(SquareEdge(start + dir * t)));
        for (int i = 1; i + 1 < int(vertices_.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
        // The tint travels in the vertices here, so the modulation left by an earlier draw is
        // reset to neutral.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        Geometry(tex, vertices_, indices_);
        return;
    }

    // The shown part of the rectangle, u to the right and v up, 0..1.
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (q.fill == FillMethod::Horizontal) {
        if (q.fillOrigin == 1)
            u0 = 1.0f - amount;
        else
            u1 = amount;
    } else if (q.fill == FillMethod::Vertical) {
        if (q.fillOrigin == 1)
            v0 = 1.0f - amount;
        else
            v1 = amount;
    }
    // SDL flips the source inside the destination, so a flipped axis takes the mirrored source.
    float su0 = q.flipX ? 1.0f - u1 : u0, su1 = q.flipX ? 1.0f - u0 : u1;
    // A bottom quarter, v from 0 to 0.25, reads rows 0.75 to 1 of the texture; flipped in y it
    // reads rows 0 to 0.25.
    float sv0 = q.flipY ? v0 : 1.0f - v1, sv1 = q.flipY ? v1 : 1.0f - v0;  // texture rows run down
    SDL_Rect src{int(std::lround(su0 * tw)), int(std::lround(sv0 * th)), 0, 0};
    src.w = std::max(1, int(std::lround(su1 * tw)) - src.x);
    src.h = std::max(1, int(std::lround(sv1 * th)) - src.y);
    glm::vec2 tl = ToDevice({q.rect.x + u0 * q.rect.w, q.rect.y + v1 * q.rect.h});
    SDL_FRect dst{tl.x, tl.y, (u1 - u0) * devW, (v1 - v0) * devH};
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, tint.a);
    int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    // Opaque art copies without blending (a turned picture leaves transparent corners).
    const bool copy = texture.opaque && tint.a == 255 && q.rotation == 0.0f;
    SDL_SetTextureBlendMode(tex, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (texture.exact) {
        // Whole device pixels, one texel each: the renderer copies without scaling.
        dst = {std::round(dst.x), std::round(dst.y), float(src.w), float(src.h)};
        // Only the texels that can show: a transparent margin costs a blend per pixel for nothing.
        const SDL_Rect& c = texture.content;
        // If src spans 0 to 100 and the content 10 to 70, the copy becomes 60 wide and moves right
        // by 10, or by 30 when mirrored in x.
        const int x0 = std::max(src.x, c.x), x1 = std::min(src.x + src.w, c.x + c.w);
        const int y0 = std::max(src.y, c.y), y1 = std::min(src.y + src.h, c.y + c.h);
        if (x1 <= x0 || y1 <= y0) return;
        // A flipped axis shows the source mirrored, so a cut on one side moves the other edge.
        dst.x += float(q.flipX ? src.x + src.w - x1 : x0 - src.x);
        dst.y += float(q.flipY ? src.y + src.h - y1 : y0 - src.y);
        dst.w = float(x1 - x0);
        dst.h = float(y1 - y0);
        src = {x0, y0, x1 - x0, y1 - y0};
    }
    // A texel per pixel needs no filtering, and a GPU renderer's nearest lookups cost less; a
    // turned picture keeps its smooth edges.
    SetScaleMode(tex, texture.exact && q.rotation == 0.0f ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (q.rotation == 0.0f && flip == 0) {
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
        return;
    }
    // SDL wants the centre relative to dst's corner. Taking it after the rounding and trimming
    // keeps the pivot in place on screen even when only part of the picture is drawn.
    glm::vec2 pd = ToDevice(pivot);
    SDL_FPoint centre{pd.x - dst.x, pd.y - dst.y};
    // SDL turns clockwise on a y-down device.
    if (turned_ && q.rotation != 0.0f) {
        if (turned_->Draw(sprite.uid(), tex, src, dst, -double(q.rotation), centre, SDL_RendererFlip(flip)))
            return;
        // A picture whose angle is new this frame is most likely turning: the software renderer's
        // filtered rotation costs three times the unfiltered one, and the motion hides the
        // difference; once it holds still its turned copy is made filtered.
        SetScaleMode(tex, SDL_ScaleModeNearest);
    }
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, -double(q.rotation), &centre, SDL_RendererFlip(flip));
}

TextureCache::Texture Painter::TextureFor(const Sprite& sprite, const SpriteQuad& q) {
    const float s = target_.scale;
    const float devW = q.rect.w * s, devH = q.rect.h * s;
    TextureCache::Texture texture;
    if (q.fill == FillMethod::Radial360 && std::clamp(q.fillAmount, 0.0f, 1.0f) < 1.0f) {
        glm::vec2 px = sprite.pixelSize();
        // Device pixels per picture pixel, taken from the more stretched axis: a 100 by 100
        // picture drawn at 200 by 50 asks for 2. The small floor keeps a picture without size from
        // dividing by zero.
        float density = std::max(devW / std::max(px.x, 1e-3f), devH / std::max(px.y, 1e-3f));
        texture.texture = textures_.Get(sprite, density);
        if (texture.texture)
            SDL_QueryTexture(texture.texture, nullptr, nullptr, &texture.width, &texture.height);
        return texture;
    }
    // Asks for the size of the whole rectangle, not of the filled part, so a moving progress bar
    // keeps requesting the same size.
    return textures_.GetSized(sprite, int(std::lround(devW)), int(std::lround(devH)));
}

bool Painter::CoversScreen(const Sprite& sprite, const SpriteQuad& q) {
    if (q.rotation != 0.0f || q.fill != FillMethod::None || q.tint.a < 1.0f || sprite.placeholder())
        return false;
    const float s = target_.scale;
    // How far each edge reaches past the screen's, device pixels.
    const float slack = std::min({-q.rect.x, -q.rect.y, q.rect.x + q.rect.w - float(screen_.x),
                                  q.rect.y + q.rect.h - float(screen_.y)}) *
                        s;
    // The tightest edge decides. From (-2, -3), 1084 by 1926 on a 1080 by 1920 screen has a slack
    // of 2 at scale 1; at scale 0.4 it is 0.8, enough for an exact texture but not for a scaled
    // one.
    if (slack < 0.0f) return false;
    TextureCache::Texture t =
        textures_.GetSized(sprite, int(std::lround(q.rect.w * s)), int(std::lround(q.rect.h * s)));
    // A scaled copy may lose a fraction of a pixel at an edge; an exact one lands on whole pixels.
    return t.texture && t.opaque && (t.exact || slack >= 1.0f);
}

void Painter::DrawText(std::string_view text, const Rect& box, const TextStyle& style) {
    if (clipped() || text.empty() || style.color.a <= 0.0f) return;
    float s = target_.scale;
    int pixels = int(std::lround(style.size * s));
    // Zero means no wrapping, so a box narrower than one pixel is raised to 1 rather than
    // switching wrapping off.
    int wrap = style.wrap ? std::max(1, int(std::floor(box.w * s))) : 0;
    auto align = style.align == TextAlign::Left     ? TextCache::Align::Left
                 : style.align == TextAlign::Center ? TextCache::Align::Center
                                                    : TextCache::Align::Right;
    TextCache::Text t = texts_.Get(text, style.font, pixels, wrap, align);
    if (!t.texture) return;
    glm::vec2 tl = ToDevice({box.x, box.y + box.h});
    float W = box.w * s, H = box.h * s;
    float x = style.align == TextAlign::Left     ? tl.x
              : style.align == TextAlign::Center ? tl.x + (W - t.width) * 0.5f
                                                 : tl.x + W - t.width;
    // Text taller than its box is not cut here: in the middle, 140 pixels in a box of 100 start 20
    // above it and end 20 below.
    float y = style.valign == TextVAlign::Top      ? tl.y
              : style.valign == TextVAlign::Middle ? tl.y + (H - t.height) * 0.5f
                                                   : tl.y + H - t.height;
    // Whole pixels keep the glyphs sharp.
    SDL_FRect dst{std::round(x), std::round(y), float(t.width), float(t.height)};
    // The cache is asked without a colour; the tint is applied at draw time, so one texture serves
    // every colour of the same text.
    SDL_Color c = ToSdl(style.color);
    SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t.texture, c.a);
    SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
}

std::vector<std::string> Painter::TextLines(std::string_view text, const Rect& box, const TextStyle& style) {
    const float s = target_.scale > 0.0f ? target_.scale : 1.0f;
    // Size and wrap width must be computed as in DrawText, or the lines reported would break at
    // other places than those drawn.
    const int wrap = style.wrap ? std::max(1, int(std::floor(box.w * s))) : 0;
    return texts_.Lines(text, style.font, int(std::lround(style.size * s)), wrap);
}

glm::vec2 Painter::MeasureText(std::string_view text, const TextStyle& style, float wrapWidth) {
    // Before Begin has set a positive scale, text is measured at one device pixel per screen
    // pixel. The layout is done in whole device pixels and divided back, so results can vary
    // slightly with the scale.
    float s = target_.scale > 0.0f ? target_.scale : 1.0f;
    int pixels = int(std::lround(style.size * s));
    int wrap = wrapWidth > 0.0f ? std::max(1, int(std::floor(wrapWidth * s))) : 0;
    TextCache::Text t = texts_.Get(text, style.font, pixels, wrap, TextCache::Align::Left);
    return {float(t.width) / s, float(t.height) / s};
}

void Painter::SetScaleMode(SDL_Texture* texture, SDL_ScaleMode mode) {
    SDL_ScaleMode now = SDL_ScaleModeLinear;
    // Leaving early when the mode already fits avoids a flush, which would split the renderer's
    // batch. If the query fails, the mode is set anyway.
    if (SDL_GetTextureScaleMode(texture, &now) == 0 && now == mode) return;
    // The renderer changes the mode at once, and queued draws of this texture must keep theirs.
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(texture, mode);
}

void Painter::Geometry(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
                       const std::vector<int>& indices) {
    if (vertices.empty() || indices.empty()) return;
    // SDL takes its own copy of the arrays during the call, so the scratch vectors can be refilled
    // straight afterwards.
    SDL_RenderGeometry(renderer_, texture, vertices.data(), int(vertices.size()), indices.data(),
                       int(indices.size()));
}

}  // namespace sip
