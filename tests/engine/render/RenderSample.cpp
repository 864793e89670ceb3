/*
 * Supplies the render tests with a pour of drops, a cup scene, a headless display and a way to
 * read pixels. The pour and the cup are built apart and meet only through their numbers: the
 * default floor height of the drops is the cup's inner floor. The cup pictures are loaded by bare
 * file name, so the art root must point at the data folder before the scene is built.
 */
#include "RenderSample.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace sip::sample {

std::string DataDir() {
    return std::string(SIP_SOURCE_DIR) + "/tests/engine/render/data";
}

std::vector<LiquidDrop> TwoColourPour(int count, Color left, Color right, float floorY) {
    std::vector<LiquidDrop> drops;
    const float r = 0.1f, spacing = 0.19f;
    // Deterministic jitter: the lattice looks like settled particles, not a grid.
    auto jitter = [](int i) { return 0.025f * std::sin(float(i) * 12.9898f) * std::cos(float(i) * 4.1414f); };
    // One drop in twenty falls, 40 at most: a count of 520 gives 26 in the stream and 494 in the
    // cup, and a count below 20 gives no stream.
    int stream = std::min(count / 20, 40);
    // Rows between the cup's sloping walls: 3 units wide at the floor, 4 at the rim 5.2 higher.
    for (int row = 0; int(drops.size()) < count - stream; ++row) {
        float y = floorY + r + float(row) * spacing * 0.87f;
        // Centres stay 1.6 radii (0.16) inside the wall, more than a radius plus the largest
        // jitter (0.125). The bottom row gets a half width of about 1.35.
        float half = 1.5f + 0.5f * (y - floorY) / 5.2f - 1.6f * r;
        float offset = row % 2 ? spacing * 0.5f : 0.0f;
        for (float x = -half + offset; x <= half && int(drops.size()) < count - stream; x += spacing) {
            int i = int(drops.size());
            drops.push_back({{x + jitter(i), y + jitter(i + 7)}, r, x < 0.0f ? left : right});
        }
    }
    // A stream falling into the right side.
    for (int i = 0; i < stream; ++i)
        drops.push_back({{0.9f + jitter(i) * 2.0f, 1.5f - float(i) * 0.16f}, r, right});
    return drops;
}

void BuildCupScene(Scene&) {
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 10.0f;
    camera->backgroundColor = {0.98f, 0.93f, 0.84f, 1.0f};

    auto* back = GameObject::Create("CupBack");
    back->transform().SetPosition({0, -3.8f, 0});  // inside: floor at -6.4, rim at -1.2
    auto* backRenderer = back->AddComponent<SpriteRenderer>();
    backRenderer->sprite = Sprite::Load("cup_back.svg");
    backRenderer->sortingOrder = -1;

    auto* front = GameObject::Create("CupFront");
    front->transform().SetPosition({0, -3.8f, 0});
    auto* frontRenderer = front->AddComponent<SpriteRenderer>();
    frontRenderer->sprite = Sprite::Load("cup_front.svg");
    frontRenderer->sortingOrder = 1;
}

Rgb PixelAt(const SDL_Surface* surface, int x, int y) {
    // The pitch is in bytes and may include padding, so rows are stepped by pitch / 4 and not by
    // the width. (x, y) must lie inside the surface.
    uint32_t p =
        static_cast<const uint32_t*>(surface->pixels)[size_t(y) * size_t(surface->pitch / 4) + size_t(x)];
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

std::unique_ptr<Display> HeadlessDisplay(int width, int height) {
    DisplayOptions options;
    options.headless = true;
    options.screenWidth = width;
    options.screenHeight = height;
    std::string error;
    auto display = Display::Open(options, error);
    // ASSERT_TRUE cannot be used in a function that returns a value. This records the failure and
    // still returns the null pointer, so callers must check it.
    EXPECT_TRUE(display) << error;
    return display;
}

}  // namespace sip::sample
