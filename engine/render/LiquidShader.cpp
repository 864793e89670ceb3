/*
 * Draws the liquid on the GPU inside the OpenGL context that SDL's renderer owns. Create yields a
 * shader only for an OpenGL renderer whose entry points load and whose programs link. Draw flushes
 * SDL, saves the state the passes disturb, runs Passes and puts the state back. Passes sums the
 * drops into a fine density grid and a coarser colour grid, finds the solid colour cells, fills
 * enclosed gaps, combines both grids and cuts the result at the threshold into SDL's target.
 * Textures, buffers and scratch vectors live in the object and are reused between frames.
 */
#include "engine/render/LiquidShader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/liquidscene/DropColor.h"
#include "engine/render/Painter.h"

#ifdef __EMSCRIPTEN__
#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL_opengles2.h>
#else
// Only the types, the constants and the pointer types: every entry point comes from SDL's context.
#define GL_GLES_PROTOTYPES 0
#include <SDL2/SDL_opengles2.h>
#endif

namespace sip {
namespace {

// Desktop OpenGL's names for what OpenGL ES 2 spells differently or lacks.
constexpr GLenum kProgramPointSize = 0x8642;  // desktop only: the vertex shader sets the point size
constexpr GLenum kRgba16f = 0x881A;
constexpr GLenum kRgba32f = 0x8814;
constexpr GLenum kHalfFloat = 0x140B;  // desktop OpenGL 3 and later
// The half-float type of the OpenGL ES extension has another value than the desktop's, so Ensure
// picks the constant by the kind of context.
constexpr GLenum kHalfFloatOes = 0x8D61;
constexpr GLenum kAliasedPointSizeRange = 0x846E;

// The list of GL functions used here, apart from the two for instancing. Gl expands it three
// times, for members, loading and checking, so a new call needs just a row: X(Clear, CLEAR)
// becomes a member Clear of type PFNGLCLEARPROC, filled from glClear.
#define SIP_GL_FUNCTIONS(X)                                                                                     \
    X(ActiveTexture, ACTIVETEXTURE)                                                                             \
    X(AttachShader, ATTACHSHADER)                                                                               \
    X(BindAttribLocation, BINDATTRIBLOCATION)                                                                   \
    X(BindBuffer, BINDBUFFER)                                                                                   \
    X(BindFramebuffer, BINDFRAMEBUFFER)                                                                         \
    X(BindTexture, BINDTEXTURE)                                                                                 \
    X(BlendEquationSeparate, BLENDEQUATIONSEPARATE)                                                             \
    X(BlendFuncSeparate, BLENDFUNCSEPARATE)                                                                     \
    X(BufferData, BUFFERDATA)                                                                                   \
    X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)                                                           \
    X(Clear, CLEAR)                                                                                             \
    X(ClearColor, CLEARCOLOR)                                                                                   \
    X(CompileShader, COMPILESHADER)                                                                             \
    X(CreateProgram, CREATEPROGRAM)                                                                             \
    X(CreateShader, CREATESHADER)                                                                               \
    X(DeleteBuffers, DELETEBUFFERS)                                                                             \
    X(DeleteFramebuffers, DELETEFRAMEBUFFERS)                                                                   \
    X(DeleteProgram, DELETEPROGRAM)                                                                             \
    X(DeleteShader, DELETESHADER)                                                                               \
    X(DeleteTextures, DELETETEXTURES)                                                                           \
    X(Disable, DISABLE)                                                                                         \
    X(DisableVertexAttribArray, DISABLEVERTEXATTRIBARRAY)                                                       \
    X(DrawArrays, DRAWARRAYS)                                                                                   \
    X(Enable, ENABLE)                                                                                           \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)                                                         \
    X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D)                                                               \
    X(GenBuffers, GENBUFFERS)                                                                                   \
    X(GenFramebuffers, GENFRAMEBUFFERS)                                                                         \
    X(GenTextures, GENTEXTURES)                                                                                 \
    X(GetError, GETERROR)                                                                                       \
    X(GetFloatv, GETFLOATV)                                                                                     \
    X(GetIntegerv, GETINTEGERV)                                                                                 \
    X(GetProgramInfoLog, GETPROGRAMINFOLOG)                                                                     \
    X(GetProgramiv, GETPROGRAMIV)                                                                               \
    X(GetShaderInfoLog, GETSHADERINFOLOG)                                                                       \
    X(GetShaderiv, GETSHADERIV)                                                                                 \
    X(GetString, GETSTRING)                                                                                     \
    X(GetUniformLocation, GETUNIFORMLOCATION)                                                                   \
    X(GetVertexAttribiv, GETVERTEXATTRIBIV)                                                                     \
    X(IsEnabled, ISENABLED)                                                                                     \
    X(LinkProgram, LINKPROGRAM)                                                                                 \
    X(ShaderSource, SHADERSOURCE)                                                                               \
    X(Scissor, SCISSOR)                                                                                         \
    X(TexImage2D, TEXIMAGE2D)                                                                                   \
    X(TexParameteri, TEXPARAMETERI)                                                                             \
    X(Uniform1f, UNIFORM1F)                                                                                     \
    X(Uniform1i, UNIFORM1I)                                                                                     \
    X(Uniform2f, UNIFORM2F)                                                                                     \
    X(Uniform3f, UNIFORM3F)                                                                                     \
    X(UseProgram, USEPROGRAM)                                                                                   \
    X(VertexAttribPointer, VERTEXATTRIBPOINTER)                                                                 \
    X(Viewport, VIEWPORT)

// One pointer per listed function, null until Load has run with the context current. A single
// missing entry point makes Load return false, so after a true result the code calls through the
// pointers without testing them.
struct Gl {
#define SIP_GL_MEMBER(name, upper) PFNGL##upper##PROC name = nullptr;
    SIP_GL_FUNCTIONS(SIP_GL_MEMBER)
#undef SIP_GL_MEMBER
    bool Load() {
#ifdef __EMSCRIPTEN__
#define SIP_GL_LOAD(name, upper) name = &gl##name;
#else
#define SIP_GL_LOAD(name, upper) \
    name = reinterpret_cast<PFNGL##upper##PROC>(SDL_GL_GetProcAddress("gl" #name));
#endif
        SIP_GL_FUNCTIONS(SIP_GL_LOAD)
#undef SIP_GL_LOAD
        bool all = true;
#define SIP_GL_CHECK(name, upper) all = all && name != nullptr;
        SIP_GL_FUNCTIONS(SIP_GL_CHECK)
#undef SIP_GL_CHECK
        return all;
    }
};

// ---- Shaders (GLSL ES 1.00; desktop OpenGL compiles them as GLSL 1.10) -------------------------

// Every drop a point as wide as its bump; the fragment adds the bump's height there (the density
// pass), or its colour weighted by it (the colour pass). Grid units: cell centres on integers.
constexpr const char* kSplatVertex = R"(
attribute vec2 a_position;
attribute vec4 a_colour;
#ifdef INSTANCED
attribute vec2 a_corner;
#endif
uniform vec3 u_gridX;
uniform vec3 u_gridY;
uniform vec2 u_size;
uniform float u_pointSize;
varying vec2 v_centre;
varying vec4 v_colour;
void main() {
    vec3 p = vec3(a_position, 1.0);
    v_centre = vec2(dot(u_gridX, p), dot(u_gridY, p));
    v_colour = a_colour;
#ifdef INSTANCED
    // A square as wide as the point would be.
    gl_Position = vec4((v_centre + a_corner * (0.5 * u_pointSize) + 0.5) / u_size * 2.0 - 1.0, 0.0, 1.0);
#else
    gl_Position = vec4((v_centre + 0.5) / u_size * 2.0 - 1.0, 0.0, 1.0);
    gl_PointSize = u_pointSize;
#endif
}
)";
constexpr const char* kSplatFragment = R"(
uniform float u_inverse;
uniform float u_reach;
uniform float u_coloured;
varying vec2 v_centre;
varying vec4 v_colour;
void main() {
    vec2 d = gl_FragCoord.xy - 0.5 - v_centre;
    if (abs(d.x) > u_reach || abs(d.y) > u_reach) discard;
    float w = exp(dot(d, d) * u_inverse);
    gl_FragColor = u_coloured > 0.5 ? vec4(v_colour.rgb * w, w) : vec4(w, 0.0, 0.0, 0.0);
}
)";

// The passes over a grid or the screen: a quad, the fragment's cell from gl_FragCoord.
constexpr const char* kQuadVertex = R"(
attribute vec2 a_corner;
void main() { gl_Position = vec4(a_corner, 0.0, 1.0); }
)";

// A colour cell is liquid through and through when the least density over its cells passes the
// threshold.
constexpr const char* kLeastFragment = R"(
uniform sampler2D u_density;
uniform vec2 u_densitySize;
uniform float u_coarse;
void main() {
    vec2 first = floor(gl_FragCoord.xy) * u_coarse;
    float least = 1e9;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            vec2 cell = first + vec2(float(x), float(y));
            float d = cell.x < u_densitySize.x && cell.y < u_densitySize.y
                ? texture2D(u_density, (cell + 0.5) / u_densitySize).r : 0.0;
            least = min(least, d);
        }
    gl_FragColor = vec4(least, 0.0, 0.0, 0.0);
}
)";

// A cell that is not is filled when liquid through and through comes within the reach along each
// of eight directions; it takes the mean colour of what it sees.
constexpr const char* kFillFragment = R"(
uniform sampler2D u_least;
uniform sampler2D u_colour;
uniform vec2 u_size;
uniform float u_threshold;
uniform float u_reach;
uniform float u_diagonalReach;
float Least(vec2 cell) {
    if (cell.x < 0.0 || cell.y < 0.0 || cell.x >= u_size.x || cell.y >= u_size.y) return -1.0;
    return texture2D(u_least, (cell + 0.5) / u_size).r;
}
vec3 Colour(vec2 cell) {
    vec4 c = texture2D(u_colour, (cell + 0.5) / u_size);
    return c.a > 1e-12 ? c.rgb / c.a : vec3(0.0);
}
void main() {
    vec2 at = floor(gl_FragCoord.xy);
    if (at.x < 1.0 || at.y < 1.0 || at.x >= u_size.x - 1.0 || at.y >= u_size.y - 1.0 || Least(at) >= u_threshold) {
        gl_FragColor = vec4(0.0);
        return;
    }
    vec3 sum = vec3(0.0);
    for (int k = 0; k < 8; ++k) {
        vec2 d = k == 0 ? vec2(1.0, 0.0) : k == 1 ? vec2(-1.0, 0.0) : k == 2 ? vec2(0.0, 1.0)
               : k == 3 ? vec2(0.0, -1.0) : k == 4 ? vec2(1.0, 1.0) : k == 5 ? vec2(-1.0, -1.0)
               : k == 6 ? vec2(1.0, -1.0) : vec2(-1.0, 1.0);
        float steps = k < 4 ? u_reach : u_diagonalReach;
        bool hit = false;
        for (int s = 1; s <= 48; ++s) {
            if (float(s) > steps) break;
            vec2 cell = at + d * float(s);
            float least = Least(cell);
            if (least < -0.5) break;
            if (least >= u_threshold) {
                sum += Colour(cell);
                hit = true;
                break;
            }
        }
        if (!hit) {
            gl_FragColor = vec4(0.0);
            return;
        }
    }
    gl_FragColor = vec4(sum / 8.0, 1.0);
}
)";

// Per density cell: the density with the filled gaps, and the colour from the colour cells around.
constexpr const char* kCombineFragment = R"(
uniform sampler2D u_density;
uniform sampler2D u_colour;
uniform sampler2D u_fill;
uniform vec2 u_densitySize;
uniform vec2 u_coarseSize;
uniform float u_coarse;
uniform float u_solid;
vec4 At(sampler2D s, vec2 cell) { return texture2D(s, (cell + 0.5) / u_coarseSize); }
void main() {
    vec2 cell = floor(gl_FragCoord.xy);
    float density = texture2D(u_density, (cell + 0.5) / u_densitySize).r;
    vec2 g = (cell - 0.5 * (u_coarse - 1.0)) / u_coarse;
    vec2 q = clamp(floor(g), vec2(0.0), u_coarseSize - 2.0);
    vec2 f = clamp(g - q, 0.0, 1.0);
    vec4 w = vec4((1.0 - f.x) * (1.0 - f.y), f.x * (1.0 - f.y), (1.0 - f.x) * f.y, f.x * f.y);
    vec4 c00 = At(u_colour, q), c01 = At(u_colour, q + vec2(1.0, 0.0));
    vec4 c10 = At(u_colour, q + vec2(0.0, 1.0)), c11 = At(u_colour, q + vec2(1.0, 1.0));
    vec4 f00 = At(u_fill, q), f01 = At(u_fill, q + vec2(1.0, 0.0));
    vec4 f10 = At(u_fill, q + vec2(0.0, 1.0)), f11 = At(u_fill, q + vec2(1.0, 1.0));
    vec4 fills = vec4(f00.a, f01.a, f10.a, f11.a);
    float filled = clamp(2.0 * dot(w, fills) - 1.0, 0.0, 1.0);
    float d = max(density, u_solid * filled);
    // A filled colour cell shows the colour it saw around it; the weights keep an empty corner from
    // pulling the colour towards black.
    vec3 s00 = f00.a > 0.0 ? f00.rgb : (c00.a > 1e-12 ? c00.rgb / c00.a : vec3(0.0));
    vec3 s01 = f01.a > 0.0 ? f01.rgb : (c01.a > 1e-12 ? c01.rgb / c01.a : vec3(0.0));
    vec3 s10 = f10.a > 0.0 ? f10.rgb : (c10.a > 1e-12 ? c10.rgb / c10.a : vec3(0.0));
    vec3 s11 = f11.a > 0.0 ? f11.rgb : (c11.a > 1e-12 ? c11.rgb / c11.a : vec3(0.0));
    vec4 u = max(w * vec4(c00.a, c01.a, c10.a, c11.a), w * fills);
    float sum = u.x + u.y + u.z + u.w;
    vec3 colour = sum > 1e-12 ? (s00 * u.x + s01 * u.y + s10 * u.z + s11 * u.w) / sum : vec3(0.0);
    gl_FragColor = vec4(colour, d);
}
)";

// Per pixel of the target: the density cut at the threshold with an edge about a pixel wide and
// the rim shade inside it, as the CPU's per-pixel cut does.
constexpr const char* kShadeFragment = R"(
uniform sampler2D u_cells;
uniform vec2 u_cellsSize;
uniform vec3 u_place;
uniform float u_cell;
uniform float u_threshold;
uniform float u_rim;
uniform float u_minSlope;
vec4 Cell(vec2 c) { return texture2D(u_cells, (c + 0.5) / u_cellsSize); }
void main() {
    // The pixel in the box's own pixels, top down.
    vec2 pixel = vec2(floor(gl_FragCoord.x) - u_place.x, u_place.z > 0.5 ? u_place.y - 1.0 - floor(gl_FragCoord.y)
                                                                         : floor(gl_FragCoord.y) - u_place.y);
    vec2 g = (pixel + 0.5) / u_cell - 0.5;
    vec2 q = clamp(floor(g), vec2(0.0), u_cellsSize - 2.0);
    vec2 f = clamp(g - q, 0.0, 1.0);
    vec4 c00 = Cell(q), c01 = Cell(q + vec2(1.0, 0.0)), c10 = Cell(q + vec2(0.0, 1.0)), c11 = Cell(q + vec2(1.0, 1.0));
    vec4 w = vec4((1.0 - f.x) * (1.0 - f.y), f.x * (1.0 - f.y), (1.0 - f.x) * f.y, f.x * f.y);
    float d = dot(w, vec4(c00.a, c01.a, c10.a, c11.a));
    float solid = u_threshold * 1.5;
    if (d <= u_threshold * 0.5) discard;
    float coverage = 1.0;
    float shade = 1.0;
    if (d < solid) {
        float sx = ((c01.a - c00.a) * (1.0 - f.y) + (c11.a - c10.a) * f.y) / u_cell;
        float sy = ((c10.a - c00.a) * (1.0 - f.x) + (c11.a - c01.a) * f.x) / u_cell;
        float slope = max(sqrt(sx * sx + sy * sy), u_minSlope);
        coverage = clamp((d - u_threshold) / slope + 0.5, 0.0, 1.0);
        float t = clamp((d - u_threshold) / (solid - u_threshold), 0.0, 1.0);
        shade = u_rim + (1.0 - u_rim) * t * t * (3.0 - 2.0 * t);
    }
    vec3 colour = (c00.rgb * w.x + c01.rgb * w.y + c10.rgb * w.z + c11.rgb * w.w) * shade;
    gl_FragColor = vec4(colour, coverage);
}
)";

struct Target {
    GLuint texture = 0, framebuffer = 0;
    int w = 0, h = 0;
};

// The LiquidShader over raw GL. SDL's context must be current for Init, Draw and the destructor,
// and Init must have returned true before Draw is called.
class GlLiquidShader final : public LiquidShader {
  public:
    explicit GlLiquidShader(bool desktop) : desktop_(desktop) {}
    ~GlLiquidShader() override { Free(); }

    // Loads the pointers first, since everything after calls through them, then checks the
    // version, measures the points and links the programs. What a failed Init has already made is
    // left to Free.
    bool Init() {
        if (!gl_.Load()) return Fail("the GL entry points are missing");
        const char* version = reinterpret_cast<const char*>(gl_.GetString(GL_VERSION));
        if (!version) return Fail("no GL context is current");
        // atoi reads the leading major number: "3.3.0" gives 3 and passes, "2.1" gives 2 and is
        // turned down. An ES version string starts with words, so just the desktop is tested.
        if (desktop_ && std::atoi(version) < 3) return Fail(std::string("OpenGL ") + version + " has no float targets");
        GLfloat range[2] = {0, 0};
        gl_.GetFloatv(kAliasedPointSizeRange, range);
        // Clears the error flags, so that a context that rejects the point-size query does not
        // fail the error test at the end of Init.
        while (gl_.GetError() != GL_NO_ERROR) {
        }
        // Some WebGL layers answer nothing here; every implementation met draws points of 64.
        maxPointSize_ = range[1] >= 1.0f ? range[1] : 64.0f;
        // The order of the names is the attribute location Link binds: position 0, colour 1, and
        // corner 2 for the squares. Passes uses these numbers directly, and the quad programs have
        // their corner at 0.
        splat_ = Link(kSplatVertex, kSplatFragment, {"a_position", "a_colour"});
        // Where points are small (some WebGL layers draw none wider than a pixel) each drop is a
        // square of four corners instead, one instance a drop: the buffer stays 12 bytes a drop.
        if (maxPointSize_ < 64.0f && LoadInstancing())
            squares_ = Link(kSplatVertex, kSplatFragment, {"a_position", "a_colour", "a_corner"}, "#define INSTANCED 1\n");
        least_ = Link(kQuadVertex, kLeastFragment, {"a_corner"});
        fill_ = Link(kQuadVertex, kFillFragment, {"a_corner"});
        combine_ = Link(kQuadVertex, kCombineFragment, {"a_corner"});
        shade_ = Link(kQuadVertex, kShadeFragment, {"a_corner"});
        // squares_ is not among the required programs: it stays 0 when points reach 64, when
        // instancing is absent or when its program fails, and Passes tests it once a drop is wider
        // than a point may be.
        if (!splat_ || !least_ || !fill_ || !combine_ || !shade_) return false;
        gl_.GenBuffers(1, &drops_);
        gl_.GenBuffers(1, &quad_);
        return gl_.GetError() == GL_NO_ERROR || Fail("setting up failed");
    }

    bool Draw(const LiquidView& drops, const Frame& frame, Painter& painter) override;

  private:
    // Logs the reason and returns false, so a caller can give up with return Fail(...) or on the
    // right side of ||.
    bool Fail(const std::string& why) {
        Log::Warning("Liquid on the GPU: " + why + "; drawn on the CPU instead");
        return false;
    }
    // Puts a header before the source according to the context. GLSL 1.10 knows no precision
    // words, so the desktop header defines them as nothing; an ES fragment shader has no default
    // float precision and must state one. The defines come after the header because #version has
    // to be the first directive. Returns 0 after logging the compiler's message.
    GLuint Compile(GLenum kind, const char* source, const char* defines) {
        std::string text = desktop_ ? "#version 110\n#define highp\n#define mediump\n#define lowp\n"
                                    : (kind == GL_FRAGMENT_SHADER ? "#version 100\n#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
                                                                    "precision highp float;\n#else\n"
                                                                    "precision mediump float;\n#endif\n"
                                                                  : "#version 100\nprecision highp float;\n");
        text += defines;
        text += source;
        GLuint shader = gl_.CreateShader(kind);
        const char* sources[] = {text.c_str()};
        gl_.ShaderSource(shader, 1, sources, nullptr);
        gl_.CompileShader(shader);
        GLint ok = 0;
        gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            gl_.GetShaderInfoLog(shader, sizeof log, nullptr, log);
            Fail(std::string("a shader does not compile: ") + log);
            gl_.DeleteShader(shader);
            return 0;
        }
        return shader;
    }
    GLuint Link(const char* vertex, const char* fragment, std::initializer_list<const char*> attributes,
                const char* defines = "") {
        GLuint vs = Compile(GL_VERTEX_SHADER, vertex, defines), fs = Compile(GL_FRAGMENT_SHADER, fragment, defines);
        if (!vs || !fs) return 0;
        GLuint program = gl_.CreateProgram();
        gl_.AttachShader(program, vs);
        gl_.AttachShader(program, fs);
        GLuint index = 0;
        // Locations given before the link take effect in it; given after, they would wait for
        // another link.
        for (const char* a : attributes) gl_.BindAttribLocation(program, index++, a);
        gl_.LinkProgram(program);
        gl_.DeleteShader(vs);
        gl_.DeleteShader(fs);
        GLint ok = 0;
        gl_.GetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            gl_.GetProgramInfoLog(program, sizeof log, nullptr, log);
            Fail(std::string("a program does not link: ") + log);
            gl_.DeleteProgram(program);
            return 0;
        }
        programs_.push_back(program);
        return program;
    }
    // Deletes what was made and zeroes the names, so a second call does nothing. When Load failed
    // there are no names yet, so no null entry point is called.
    void Free() {
        for (Target* t : {&density_, &colour_, &leastTarget_, &fillTarget_, &cells_}) FreeTarget(*t);
        for (GLuint p : programs_) gl_.DeleteProgram(p);
        programs_.clear();
        if (drops_) gl_.DeleteBuffers(1, &drops_);
        if (quad_) gl_.DeleteBuffers(1, &quad_);
        drops_ = quad_ = 0;
    }
    void FreeTarget(Target& t) {
        if (t.framebuffer) gl_.DeleteFramebuffers(1, &t.framebuffer);
        if (t.texture) gl_.DeleteTextures(1, &t.texture);
        t = {};
    }
    // A float target of w x h, made again when the size changes; false when floats cannot be drawn to.
    bool Ensure(Target& t, int w, int h) {
        // A target of the same size is reused with its old contents, so a pass must clear it or
        // write every cell that is read later.
        if (t.texture && t.w == w && t.h == h) return true;
        FreeTarget(t);
        gl_.GenTextures(1, &t.texture);
        gl_.BindTexture(GL_TEXTURE_2D, t.texture);
        // The shaders interpolate by hand from exact cells, so float textures need not support
        // linear filtering. OpenGL ES 2 also needs clamped edges and no mipmaps for sizes that are
        // not powers of two; otherwise the texture reads as black.
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl_.GenFramebuffers(1, &t.framebuffer);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        // Desktop OpenGL: full floats (a software rasteriser reads them without converting); OpenGL
        // ES 2 and WebGL 1: half floats where they can be drawn to, else full floats.
        const GLenum internal[] = {desktop_ ? kRgba32f : GLenum(GL_RGBA), desktop_ ? kRgba16f : GLenum(GL_RGBA)};
        // Pairs with internal[] by index: entry 0 is tried first, entry 1 after it fails. On ES
        // the internal format must equal the format RGBA, so the type alone picks the precision.
        const GLenum types[] = {desktop_ ? GLenum(GL_FLOAT) : kHalfFloatOes, desktop_ ? kHalfFloat : GLenum(GL_FLOAT)};
        for (int k = 0; k < 2; ++k) {
            while (gl_.GetError() != GL_NO_ERROR) {
            }
            gl_.TexImage2D(GL_TEXTURE_2D, 0, GLint(internal[k]), w, h, 0, GL_RGBA, types[k], nullptr);
            if (gl_.GetError() != GL_NO_ERROR) continue;
            gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
            // A format may make a texture and still not be drawable, so the size is recorded only
            // once the framebuffer is complete.
            if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
                t.w = w;
                t.h = h;
                return true;
            }
        }
        FreeTarget(t);
        return false;
    }
    // Covers the whole viewport in clip coordinates -1 to 1; the scissor set by the caller limits
    // which cells are computed.
    void Quad(GLint corner) {
        static const GLfloat kCorners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        QuadAt(corner, kCorners);
    }
    // Draws four x, y corners as a strip. The attribute pointer records the buffer bound at that
    // moment, so quad_ is bound first. The location's divisor must be 0, or all four vertices
    // would read the first corner.
    void QuadAt(GLint corner, const GLfloat* corners) {
        gl_.BindBuffer(GL_ARRAY_BUFFER, quad_);
        gl_.BufferData(GL_ARRAY_BUFFER, 8 * sizeof(GLfloat), corners, GL_STREAM_DRAW);
        gl_.EnableVertexAttribArray(GLuint(corner));
        gl_.VertexAttribPointer(GLuint(corner), 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        gl_.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    // The sampler uniform takes the unit's number, not the texture's name. Like the Uniform
    // helpers below it writes to the program in use, so UseProgram(program) has to come before.
    void BindTexture(GLuint program, const char* name, int unit, GLuint texture) {
        gl_.ActiveTexture(GLenum(GL_TEXTURE0 + unit));
        gl_.BindTexture(GL_TEXTURE_2D, texture);
        gl_.Uniform1i(gl_.GetUniformLocation(program, name), unit);
    }
    void Uniform(GLuint program, const char* name, float a) { gl_.Uniform1f(gl_.GetUniformLocation(program, name), a); }
    void Uniform(GLuint program, const char* name, float a, float b) {
        gl_.Uniform2f(gl_.GetUniformLocation(program, name), a, b);
    }
    void Uniform(GLuint program, const char* name, float a, float b, float c) {
        gl_.Uniform3f(gl_.GetUniformLocation(program, name), a, b, c);
    }
    bool Passes(const LiquidView& drops, const Frame& frame, Painter& painter);

    // Finds the two instancing calls, which are not in core OpenGL ES 2. On the desktop they are
    // asked for without a suffix; on ES the suffix follows the extension offered, so
    // GL_ANGLE_instanced_arrays leads to glVertexAttribDivisorANGLE.
    bool LoadInstancing() {
#ifdef __EMSCRIPTEN__
        divisor_ = &glVertexAttribDivisorANGLE;
        drawInstanced_ = &glDrawArraysInstancedANGLE;
#else
        const char* extensions = reinterpret_cast<const char*>(gl_.GetString(GL_EXTENSIONS));
        const bool angle = extensions && std::strstr(extensions, "GL_ANGLE_instanced_arrays");
        const bool ext = extensions && std::strstr(extensions, "GL_EXT_instanced_arrays");
        const char* suffix = desktop_ ? "" : angle ? "ANGLE" : ext ? "EXT" : nullptr;
        if (!suffix) return false;
        divisor_ = reinterpret_cast<PFNGLVERTEXATTRIBDIVISORANGLEPROC>(
            SDL_GL_GetProcAddress((std::string("glVertexAttribDivisor") + suffix).c_str()));
        drawInstanced_ = reinterpret_cast<PFNGLDRAWARRAYSINSTANCEDANGLEPROC>(
            SDL_GL_GetProcAddress((std::string("glDrawArraysInstanced") + suffix).c_str()));
#endif
        return divisor_ && drawInstanced_;
    }

    Gl gl_;
    bool desktop_;
    GLuint squares_ = 0;
    PFNGLVERTEXATTRIBDIVISORANGLEPROC divisor_ = nullptr;
    PFNGLDRAWARRAYSINSTANCEDANGLEPROC drawInstanced_ = nullptr;
    float maxPointSize_ = 1.0f;
    GLuint splat_ = 0, least_ = 0, fill_ = 0, combine_ = 0, shade_ = 0;
    std::vector<GLuint> programs_;
    GLuint drops_ = 0, quad_ = 0;
    GLuint targetFramebuffer_ = 0;  // SDL's target when the passes began
    // density_ and cells_ have the size of the fine grid, the other three that of the coarse
    // colour grid; all are kept between frames and rebuilt when their size changes.
    Target density_, colour_, leastTarget_, fillTarget_, cells_;
    struct Vertex {
        float x, y;
        PackedColor colour;
    };
    static_assert(sizeof(Vertex) == 12, "12 bytes a drop");
    std::vector<Vertex> buffer_;
    // Neighbouring drops of one radius, as a range of buffer_. The width of a drop is a uniform,
    // so each run takes its own draw call.
    struct Run {
        float radius;
        GLint first;
        GLsizei count;
    };
    std::vector<Run> runs_;
};

// What SDL's renderer keeps in the context and remembers it set: saved before the passes and put
// back after, so its own next draws find the state it left.
struct SavedState {
    GLint program = 0, arrayBuffer = 0, activeTexture = 0, framebuffer = 0;
    // Units 0 to 2 and attributes 0 to 2 are the ones the passes use; a pass that takes a further
    // one has to widen these arrays and the loops in Draw.
    GLint textures[3] = {0, 0, 0};
    GLint viewport[4] = {0, 0, 0, 0}, scissor[4] = {0, 0, 0, 0};
    GLboolean scissorTest = GL_FALSE, blend = GL_FALSE, pointSize = GL_FALSE;
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0, equationRgb = 0, equationAlpha = 0;
    GLfloat clearColour[4] = {0, 0, 0, 0};
    GLint attributes[3] = {0, 0, 0};
};

}  // namespace

// Brackets Passes between saving and restoring, so the early returns in Passes need no cleaning up
// of their own. True also covers a frame in which nothing had to be drawn.
bool GlLiquidShader::Draw(const LiquidView& drops, const Frame& frame, Painter& painter) {
    SDL_Renderer* renderer = painter.renderer();
    // Everything SDL queued lands first, then the passes, then SDL carries on.
    SDL_RenderFlush(renderer);
    Gl& g = gl_;
    SavedState s;
    g.GetIntegerv(GL_CURRENT_PROGRAM, &s.program);
    g.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
    g.GetIntegerv(GL_ACTIVE_TEXTURE, &s.activeTexture);
    for (int unit = 0; unit < 3; ++unit) {
        g.ActiveTexture(GLenum(GL_TEXTURE0 + unit));
        g.GetIntegerv(GL_TEXTURE_BINDING_2D, &s.textures[unit]);
    }
    g.GetIntegerv(GL_FRAMEBUFFER_BINDING, &s.framebuffer);
    g.GetIntegerv(GL_VIEWPORT, s.viewport);
    g.GetIntegerv(GL_SCISSOR_BOX, s.scissor);
    s.scissorTest = g.IsEnabled(GL_SCISSOR_TEST);
    s.blend = g.IsEnabled(GL_BLEND);
    if (desktop_) s.pointSize = g.IsEnabled(kProgramPointSize);
    g.GetIntegerv(GL_BLEND_SRC_RGB, &s.blendSrcRgb);
    g.GetIntegerv(GL_BLEND_DST_RGB, &s.blendDstRgb);
    g.GetIntegerv(GL_BLEND_SRC_ALPHA, &s.blendSrcAlpha);
    g.GetIntegerv(GL_BLEND_DST_ALPHA, &s.blendDstAlpha);
    g.GetIntegerv(GL_BLEND_EQUATION_RGB, &s.equationRgb);
    g.GetIntegerv(GL_BLEND_EQUATION_ALPHA, &s.equationAlpha);
    g.GetFloatv(GL_COLOR_CLEAR_VALUE, s.clearColour);
    for (GLuint a = 0; a < 3; ++a) g.GetVertexAttribiv(a, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &s.attributes[a]);

    // The framebuffer SDL draws into, which need not be 0 when a render target is set; the last
    // pass returns to it.
    targetFramebuffer_ = GLuint(s.framebuffer);
    const bool drawn = Passes(drops, frame, painter);

    for (GLuint a = 0; a < 3; ++a) {
        if (s.attributes[a])
            g.EnableVertexAttribArray(a);
        else
            g.DisableVertexAttribArray(a);
    }
    g.ClearColor(s.clearColour[0], s.clearColour[1], s.clearColour[2], s.clearColour[3]);
    g.BlendEquationSeparate(GLenum(s.equationRgb), GLenum(s.equationAlpha));
    g.BlendFuncSeparate(GLenum(s.blendSrcRgb), GLenum(s.blendDstRgb), GLenum(s.blendSrcAlpha),
                        GLenum(s.blendDstAlpha));
    (s.blend ? g.Enable : g.Disable)(GL_BLEND);
    (s.scissorTest ? g.Enable : g.Disable)(GL_SCISSOR_TEST);
    if (desktop_) (s.pointSize ? g.Enable : g.Disable)(kProgramPointSize);
    g.Scissor(s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]);
    g.Viewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    g.BindFramebuffer(GL_FRAMEBUFFER, GLuint(s.framebuffer));
    // Bindings belong to a unit, so each unit is made active before its texture is put back. SDL's
    // own active unit is set after the loop, which would otherwise leave unit 0 active.
    for (int unit = 2; unit >= 0; --unit) {
        g.ActiveTexture(GLenum(GL_TEXTURE0 + unit));
        g.BindTexture(GL_TEXTURE_2D, GLuint(s.textures[unit]));
    }
    g.ActiveTexture(GLenum(s.activeTexture));
    g.BindBuffer(GL_ARRAY_BUFFER, GLuint(s.arrayBuffer));
    g.UseProgram(GLuint(s.program));
    return drawn;
}

// Each pass reads textures written by the ones before it, so their order is fixed: density,
// colour, least, fill, combine, shade. The grids start at frame.box; bx0, by0, bw and bh bound the
// reached part in density cells, px0, py0, pw and ph the reached pixels inside the box.
bool GlLiquidShader::Passes(const LiquidView& drops, const Frame& frame, Painter& painter) {
    Gl& g = gl_;
    // GL keeps an error until it is read, so what others left is read away; the test at the end
    // then answers for these passes.
    while (g.GetError() != GL_NO_ERROR) {
    }
    // kLeastFragment reads a fixed block of 4 x 4 cells, so a colour cell is covered exactly only
    // when K is 4; the two have to change together.
    constexpr int K = LiquidShader::kCoarse;
    const int gridW = frame.gridW, gridH = frame.gridH;
    // The two spare cells give the last density cells a neighbour to blend with. With K 4 and
    // gridW 103 there are 27 colour cells; density cell 102 lies at (102 - 1.5) / 4 = 25.125 and
    // reads cells 25 and 26.
    const int coarseW = gridW / K + 2, coarseH = gridH / K + 2;
    if (!Ensure(density_, gridW, gridH) || !Ensure(cells_, gridW, gridH) || !Ensure(colour_, coarseW, coarseH) ||
        !Ensure(leastTarget_, coarseW, coarseH) || !Ensure(fillTarget_, coarseW, coarseH))
        return Fail("no float target can be drawn to");

    // The drop buffer: world positions and the packed colours, runs of one radius.
    buffer_.clear();
    runs_.clear();
    for (size_t i = 0, n = drops.size(); i < n; ++i) {
        const glm::vec2& at = drops.position(i);
        const float radius = drops.radius(i);
        // Written as a negation so that a NaN radius is dropped along with zero and negative ones.
        if (!(radius > 0.0f) || !std::isfinite(at.x) || !std::isfinite(at.y)) continue;
        // A run ends where the radius changes, without sorting: radii 2, 2, 3, 2 give runs of 2, 1
        // and 1 drops starting at 0, 2 and 3.
        if (runs_.empty() || runs_.back().radius != radius)
            runs_.push_back({radius, GLint(buffer_.size()), 0});
        ++runs_.back().count;
        buffer_.push_back({at.x, at.y, PackColor(drops.color(i))});
    }
    // No drop to show counts as success; the upload figures keep the values of the last frame that
    // had drops.
    if (buffer_.empty()) return true;
    g.BindBuffer(GL_ARRAY_BUFFER, drops_);
    g.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(buffer_.size() * sizeof(Vertex)), buffer_.data(), GL_STREAM_DRAW);
    lastUploadBytes_ = buffer_.size() * sizeof(Vertex);
    lastDrops_ = buffer_.size();

    // Clear obeys the scissor, so a clip left by SDL would keep old values in part of the grids.
    g.Disable(GL_SCISSOR_TEST);
    g.Enable(GL_BLEND);
    g.BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    if (desktop_) g.Enable(kProgramPointSize);
    g.ClearColor(0, 0, 0, 0);

    // World to grid cells (density grid, then colour grid), centres on integers.
    const glm::mat3& m = frame.worldToDevice;
    // Turns device pixels into cells. glm indexes m[column][row], so m[2][0] is the x translation.
    // With box.x 100 and cell 4, device x 102, the middle of the first cell, gives (102 - 100) / 4
    // - 0.5 = 0.
    const float inv = 1.0f / frame.cell;
    const float gx[3] = {m[0][0] * inv, m[1][0] * inv, (m[2][0] - frame.box.x) * inv - 0.5f};
    const float gy[3] = {m[0][1] * inv, m[1][1] * inv, (m[2][1] - frame.box.y) * inv - 0.5f};
    const float centre = 0.5f * float(K - 1);
    // Points where they are large enough, else squares (instances over a quad of four corners).
    float largest = 0.0f;
    // Finds the widest point the density pass will ask for, matching the size formula of the loop
    // below: a radius of 4 cells at blobScale 1 reaches 8.8, rounds up to 9 and gives 2 * 9 + 2 =
    // 20.
    for (const Run& run : runs_) {
        const float r = run.radius * frame.devicePerUnit / frame.cell;
        largest = std::max(largest, 2.0f * std::ceil(std::min(2.2f * r * frame.blobScale, 128.0f)) + 2.0f);
    }
    const bool squares = largest > maxPointSize_;
    if (squares && !squares_)
        return Fail("drops of " + std::to_string(int(largest)) + " cells, points of at most " +
                    std::to_string(int(maxPointSize_)) + " and no instancing");
    const GLuint splat = squares ? squares_ : splat_;
    g.UseProgram(splat);
    // The corners go into quad_ as attribute 2, whose divisor stays 0, so they advance per vertex.
    // Position and colour get divisor 1 and advance once per instance, so four corners share one
    // drop.
    if (squares) {
        static const GLfloat kCorners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        g.BindBuffer(GL_ARRAY_BUFFER, quad_);
        g.BufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners, GL_STREAM_DRAW);
        g.EnableVertexAttribArray(2);
        g.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        divisor_(0, 1);
        divisor_(1, 1);
    }
    g.BindBuffer(GL_ARRAY_BUFFER, drops_);
    g.EnableVertexAttribArray(0);
    g.EnableVertexAttribArray(1);
    g.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    g.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, colour)));
    g.BlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
    for (int pass = 0; pass < 2; ++pass) {
        const bool coloured = pass == 1;
        Target& t = coloured ? colour_ : density_;
        const float scale = coloured ? 1.0f / float(K) : 1.0f;
        // Moves a fine coordinate onto the coarse grid, as (x - 1.5) / 4 when K is 4: position
        // 1.5, the middle of cells 0 to 3, lands on 0 and 5.5 lands on 1. kCombineFragment uses
        // the same mapping to read the colours back.
        const float shift = coloured ? centre / float(K) : 0.0f;
        g.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        g.Viewport(0, 0, t.w, t.h);
        g.Clear(GL_COLOR_BUFFER_BIT);
        Uniform(splat, "u_gridX", gx[0] * scale, gx[1] * scale, gx[2] * scale - shift);
        Uniform(splat, "u_gridY", gy[0] * scale, gy[1] * scale, gy[2] * scale - shift);
        Uniform(splat, "u_size", float(t.w), float(t.h));
        Uniform(splat, "u_coloured", coloured ? 1.0f : 0.0f);
        for (const Run& run : runs_) {
            const float r = run.radius * frame.devicePerUnit / frame.cell;
            const float sigma = std::max(r * (coloured ? frame.colourScale / float(K) : frame.blobScale), 1e-3f);
            // At 2.2 sigma the weight has fallen to exp(-2.42), about 0.09, and is cut there; the
            // cap limits the area a huge drop fills.
            const float reach = std::min(2.2f * sigma, coloured ? 64.0f : 128.0f);
            // Half the size exceeds the reach by at least one cell, so the square covers each cell
            // within reach wherever the centre falls between cells.
            const float size = 2.0f * std::ceil(reach) + 2.0f;
            Uniform(splat, "u_pointSize", size);
            Uniform(splat, "u_inverse", -0.5f / (sigma * sigma));
            Uniform(splat, "u_reach", reach);
            if (!squares) {
                g.DrawArrays(GL_POINTS, run.first, run.count);
                continue;
            }
            // No first instance in OpenGL ES 2: the run's drops start where the pointers do.
            const size_t at = size_t(run.first) * sizeof(Vertex);
            g.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(at));
            g.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(at + offsetof(Vertex, colour)));
            drawInstanced_(GL_TRIANGLE_STRIP, 0, 4, run.count);
        }
    }
    // Divisors outlive the program. Quad uses attribute 0 for its corners, and with divisor 1 left
    // on it the following passes would draw nothing.
    if (squares) {
        divisor_(0, 0);
        divisor_(1, 0);
        g.DisableVertexAttribArray(2);
    }
    g.DisableVertexAttribArray(1);
    // The grid passes that follow store their results as they are, alpha included; blending would
    // mix them with what the target holds.
    g.Disable(GL_BLEND);
    if (desktop_) g.Disable(kProgramPointSize);

    // The colour cells liquid through and through, then the filled gaps: cleared whole (a ray reads
    // far), worked out only over the reached part and a cell round it.
    const int cx0 = std::max(0, int(std::floor((float(frame.bx0) - centre) / float(K))) - 1);
    const int cy0 = std::max(0, int(std::floor((float(frame.by0) - centre) / float(K))) - 1);
    // The right and lower bounds are exclusive. With K 4, bx0 40 and bw 20, the left bound is
    // floor(38.5 / 4) - 1 = 8 and the right one ceil(58.5 / 4) + 2 = 17, so cells 8 to 16 are
    // computed; the combine pass blends cells 9 to 15.
    const int cx1 = std::min(coarseW, int(std::ceil((float(frame.bx0 + frame.bw) - centre) / float(K))) + 2);
    const int cy1 = std::min(coarseH, int(std::ceil((float(frame.by0 + frame.bh) - centre) / float(K))) + 2);
    auto reachedCoarse = [&] {
        g.Enable(GL_SCISSOR_TEST);
        g.Scissor(cx0, cy0, cx1 - cx0, cy1 - cy0);
    };
    // A ray of the fill pass can leave the reached part. There it has to read the cleared 0 and
    // not a density from an earlier frame, which could pass for solid liquid.
    for (Target* t : {&leastTarget_, &fillTarget_}) {
        g.BindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
        g.Disable(GL_SCISSOR_TEST);
        g.Clear(GL_COLOR_BUFFER_BIT);
    }
    // Takes the least density of each block of cells, so one thin cell is enough to keep the block
    // from counting as solid. Cells past the grid's edge count as 0.
    g.UseProgram(least_);
    g.BindFramebuffer(GL_FRAMEBUFFER, leastTarget_.framebuffer);
    g.Viewport(0, 0, leastTarget_.w, leastTarget_.h);
    reachedCoarse();
    BindTexture(least_, "u_density", 0, density_.texture);
    Uniform(least_, "u_densitySize", float(gridW), float(gridH));
    Uniform(least_, "u_coarse", float(K));
    Quad(0);
    // A cell below the threshold looks along eight rays and is filled when each meets a solid cell
    // within its reach; one free ray leaves it empty. Its colour is the mean of the eight cells
    // met, and alpha 1 marks it as filled.
    g.UseProgram(fill_);
    g.BindFramebuffer(GL_FRAMEBUFFER, fillTarget_.framebuffer);
    g.Viewport(0, 0, fillTarget_.w, fillTarget_.h);
    reachedCoarse();
    BindTexture(fill_, "u_least", 0, leastTarget_.texture);
    BindTexture(fill_, "u_colour", 1, colour_.texture);
    Uniform(fill_, "u_size", float(coarseW), float(coarseH));
    Uniform(fill_, "u_threshold", frame.threshold);
    Uniform(fill_, "u_reach", float(frame.fillSteps));
    // A diagonal step is about 1.41 cells long, so the count is cut to 5/7, rounded up: 7 steps
    // become (35 + 6) / 7 = 5, about 7.1 cells.
    Uniform(fill_, "u_diagonalReach", float((frame.fillSteps * 5 + 6) / 7));
    Quad(0);
    // Each density cell's density and colour.
    g.UseProgram(combine_);
    // Receives colour in rgb and density in alpha, the single texture the cut reads. The fill,
    // blended between four colour cells, counts from one half up: a blend of 0.5 adds nothing,
    // 0.75 gives half and 1 the full solid density.
    g.BindFramebuffer(GL_FRAMEBUFFER, cells_.framebuffer);
    g.Viewport(0, 0, cells_.w, cells_.h);
    // Only the reached cells and one round them are read by the cut.
    g.Scissor(std::max(0, frame.bx0 - 1), std::max(0, frame.by0 - 1), frame.bw + 2, frame.bh + 2);
    BindTexture(combine_, "u_density", 0, density_.texture);
    BindTexture(combine_, "u_colour", 1, colour_.texture);
    BindTexture(combine_, "u_fill", 2, fillTarget_.texture);
    Uniform(combine_, "u_densitySize", float(gridW), float(gridH));
    Uniform(combine_, "u_coarseSize", float(coarseW), float(coarseH));
    Uniform(combine_, "u_coarse", float(K));
    // kShadeFragment also takes 1.5 times the threshold as solid, so a fully filled gap gets full
    // coverage and no rim shade; the two factors have to stay equal.
    Uniform(combine_, "u_solid", frame.threshold * 1.5f);
    Quad(0);

    // The cut, into SDL's target over the pixels the drops reach.
    SDL_Renderer* renderer = painter.renderer();
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    int outW = 0, outH = 0;
    if (target)
        SDL_QueryTexture(target, nullptr, nullptr, &outW, &outH);
    else
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
    // A texture target keeps its rows top down, the window's framebuffer bottom up.
    const bool flipped = target == nullptr;
    g.BindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer_);
    g.Viewport(0, 0, outW, outH);
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer, &clip);
    SDL_Rect area{int(std::lround(frame.box.x)) + frame.px0, int(std::lround(frame.box.y)) + frame.py0, frame.pw,
                  frame.ph};
    // SDL reports an empty clip rectangle when no clip is set, so empty means unlimited here. An
    // area wholly outside the clip leaves nothing to draw and counts as success.
    if (!SDL_RectEmpty(&clip) && !SDL_IntersectRect(&area, &clip, &area)) return true;
    g.Enable(GL_SCISSOR_TEST);
    // GL counts rows from the bottom of the window: with outH 1920, an area at y 100 and 50 high
    // starts at 1920 - 100 - 50 = 1770.
    g.Scissor(area.x, flipped ? outH - area.y - area.h : area.y, area.w, area.h);
    g.Enable(GL_BLEND);
    // The shader does not multiply the colour by the coverage, so the blend does it; alpha uses
    // GL_ONE to build up as coverage over what is there.
    g.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    g.UseProgram(shade_);
    BindTexture(shade_, "u_cells", 0, cells_.texture);
    Uniform(shade_, "u_cellsSize", float(gridW), float(gridH));
    // Lets the shader count back to rows of the box. In a window with outH 1920 and box.y 100 it
    // gets 1820; GL row 1819 gives 1820 - 1 - 1819 = 0, the box's top row.
    Uniform(shade_, "u_place", float(std::lround(frame.box.x)), flipped ? float(outH) - float(std::lround(frame.box.y))
                                                                        : float(std::lround(frame.box.y)),
            flipped ? 1.0f : 0.0f);
    Uniform(shade_, "u_cell", frame.cell);
    Uniform(shade_, "u_threshold", frame.threshold);
    Uniform(shade_, "u_rim", frame.rimShade);
    // The cut divides by the density's slope per pixel to get a coverage that is 0.5 at the
    // threshold. Where the density is nearly flat the slope goes towards 0, and this lower bound
    // takes over; threshold 0.4, edge 1 and cell 4 give 0.1.
    Uniform(shade_, "u_minSlope", frame.threshold * frame.edge / frame.cell);
    const float x0 = float(area.x) / float(outW) * 2.0f - 1.0f, x1 = float(area.x + area.w) / float(outW) * 2.0f - 1.0f;
    float y0 = float(area.y) / float(outH) * 2.0f - 1.0f, y1 = float(area.y + area.h) / float(outH) * 2.0f - 1.0f;
    // Clip y points up while area.y counts down from the top, so in the window the top edge, -1 by
    // the formula, becomes 1.
    if (flipped) {
        y0 = -y0;
        y1 = -y1;
    }
    const GLfloat corners[] = {x0, y0, x1, y0, x0, y1, x1, y1};
    QuadAt(0, corners);
    if (g.GetError() != GL_NO_ERROR) return Fail("a pass failed");
    return true;
}

// Returns null when the renderer cannot be served. SDL's other backends are turned away by name
// before anything touches GL.
std::unique_ptr<LiquidShader> LiquidShader::Create(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return nullptr;
    const std::string name = info.name;
    if (name != "opengl" && name != "opengles2") return nullptr;
    if (!SDL_GL_GetCurrentContext()) return nullptr;
    SDL_RenderFlush(renderer);
    auto shader = std::make_unique<GlLiquidShader>(name == "opengl");
    // A shader that fails Init is destroyed on return, and its destructor frees the programs
    // already linked.
    if (!shader->Init()) return nullptr;
    return shader;
}

}  // namespace sip
