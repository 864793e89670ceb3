#include <SDL2/SDL.h>
#include <cmath>
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/HoleCover.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace sip;
using sip::test::UiFixture;

class UiScrollTest : public UiFixture {};

TEST_F(UiScrollTest, DraggingScrollsWithinTheContentAndTapsStillClick) {
    GameObject* view = Box("List", canvas->transform(), {0, 0}, {400, 500});
    view->AddComponent<RectMask>();
    auto* list = view->AddComponent<ScrollList>();
    GameObject* content = UI::CreateElement("Content", view->transform());
    auto* crt = content->GetComponent<RectTransform>();
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 0});
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->fitContent = true;
    column->expandWidth = true;
    int clicks = 0;
    for (int i = 0; i < 10; ++i)
        ButtonBox("Row" + std::to_string(i), content->transform(), {0, 0}, {400, 100}, &clicks);
    list->content = crt;
    h.Step();
    EXPECT_NEAR(list->normalizedPosition().y, 1.0f, 1e-4f);  // at the top

    Swipe({0, -100}, {0, 100}, 10);  // released while moving: glides on, slows down, stops
    EXPECT_EQ(clicks, 0);
    float released = crt->anchoredPosition().y;
    EXPECT_GE(released, 200.0f);
    h.StepSeconds(3.0);
    EXPECT_GT(crt->anchoredPosition().y, released + 10.0f);
    EXPECT_EQ(list->velocity(), glm::vec2(0.0f));

    list->inertia = false;
    list->SetNormalizedPosition({0, 1});
    Swipe({0, -100}, {0, 200}, 10);  // push the content up by 300
    EXPECT_NEAR(crt->anchoredPosition().y, 300.0f, 1e-2f);
    Swipe({0, -200}, {0, 200}, 4);
    Swipe({0, -200}, {0, 200}, 4);  // would pass the end: stops with the last row at the bottom
    EXPECT_NEAR(crt->anchoredPosition().y, 500.0f, 1e-2f);
    EXPECT_NEAR(list->normalizedPosition().y, 0.0f, 1e-4f);
    list->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(crt->anchoredPosition().y, 0.0f, 1e-2f);
    Tap({0, 200});  // first row
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiScrollTest, TheWheelScrollsTheListUnderTheMouseWithinItsContent) {
    GameObject* view = Box("List", canvas->transform(), {0, 0}, {400, 500});
    auto* list = view->AddComponent<ScrollList>();
    list->wheelStep = 100.0f;
    GameObject* content = UI::CreateElement("Content", view->transform());
    auto* crt = content->GetComponent<RectTransform>();
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 0});
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->fitContent = true;
    column->expandWidth = true;
    int clicks = 0;
    for (int i = 0; i < 10; ++i)
        ButtonBox("Row" + std::to_string(i), content->transform(), {0, 0}, {400, 100}, &clicks);
    list->content = crt;
    h.Step();

    struct Case {
        glm::vec2 at, notches;
        float expected;  // the content's offset afterwards
    };
    const Case cases[] = {
        {{0, 0}, {0, -2}, 200.0f},       // towards the player: further down the list
        {{0, 200}, {0, -0.5f}, 250.0f},  // a touchpad's fraction of a notch, over a row's button
        {{0, 0}, {0, 1}, 150.0f},       {{300, 0}, {0, -1}, 150.0f},  // beside the list: nothing scrolls
        {{0, 0}, {0, 9}, 0.0f},                                       // stops at the top
        {{0, 0}, {0, -9}, 500.0f},                                    // and at the end
        {{0, 0}, {-3, 0}, 500.0f},                                    // sideways: not for a vertical list
    };
    for (const Case& c : cases) {
        Wheel(c.at, c.notches);
        EXPECT_NEAR(crt->anchoredPosition().y, c.expected, 1e-2f)
            << c.at.x << "," << c.at.y << " " << c.notches.y;
    }
    EXPECT_EQ(clicks, 0);
}

class UiImageTest : public UiFixture {};

TEST_F(UiImageTest, FilledImagesDrawOnlyTheirFill) {
    GameObject* bar = Box("Bar", canvas->transform(), {0, 0}, {400, 40});
    auto* image = bar->GetComponent<Image>();
    image->type = Image::Type::Filled;
    image->SetFillAmount(0.25f);
    GameObject* ring = Box("Ring", canvas->transform(), {0, 300}, {200, 200});
    auto* radial = ring->GetComponent<Image>();
    radial->type = Image::Type::Filled;
    radial->fillMethod = Image::FillMethod::Radial;
    radial->SetFillAmount(0.6f);
    h.Step();
    const auto& cmds = UISystem::Current()->drawList().commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].fill, UIDrawCommand::Fill::Horizontal);  // the renderer shows the left quarter
    EXPECT_NEAR(cmds[0].fillAmount, 0.25f, 1e-6f);
    EXPECT_NEAR(cmds[0].rect.w, 400.0f, 1e-3f);
    EXPECT_NEAR(cmds[0].rect.x, 340.0f, 1e-3f);
    EXPECT_EQ(cmds[1].fill, UIDrawCommand::Fill::Radial);
    EXPECT_NEAR(cmds[1].fillAmount, 0.6f, 1e-6f);
    image->SetFillAmount(2.0f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(UiImageTest, FillTweenFollowsTheImageAndDiesWithIt) {
    GameObject* bar = Box("Bar", canvas->transform(), {0, 0}, {400, 40});
    auto* image = bar->GetComponent<Image>();
    image->SetFillAmount(0.0f);
    image->AnimateFill(0.1f, 0.5f).WithEasing(Easing::Linear);
    h.StepSeconds(0.25);
    EXPECT_NEAR(image->fillAmount(), 0.05f, 1e-3f);
    h.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.1f);
    Tween again = image->AnimateFill(1.0f, 1.0f);
    h.Step();
    h.engine().Destroy(bar);
    h.Step(200);
    EXPECT_FALSE(again.IsActive());
}

TEST_F(UiImageTest, HoleCoverClosesAndOpensLikeAnIris) {
    GameObject* cover = UI::CreateCanvas("Cover", 100);
    GameObject* mask = Box("Mask", cover->transform(), {0, 0}, {100, 100}, false);
    mask->AddComponent<HoleCover>();
    auto coverage = [&] {
        h.Step();
        std::vector<UIDrawCommand> cmds = UISystem::Current()->drawList().commands();
        float plain = 0.0f;
        bool hole = false;
        for (auto& c : cmds) {
            if (c.sprite)
                hole = true;
            else
                plain += c.rect.w * c.rect.h;
        }
        return std::make_pair(plain / (1080.0f * 1920.0f), hole);
    };
    mask->transform().SetLocalScale(glm::vec3(0.0f));
    auto closed = coverage();
    EXPECT_NEAR(closed.first, 1.0f, 1e-4f);  // all covered
    EXPECT_FALSE(closed.second);
    mask->transform().SetLocalScale(glm::vec3(3.0f));
    auto half = coverage();
    EXPECT_NEAR(half.first, 1.0f - 300.0f * 300.0f / (1080.0f * 1920.0f), 1e-4f);
    EXPECT_TRUE(half.second);
    mask->transform().SetLocalScale(glm::vec3(30.0f));  // the hole is far wider than the screen
    auto open = coverage();
    EXPECT_NEAR(open.first, 0.0f, 1e-4f);
    EXPECT_TRUE(open.second);
    EXPECT_FALSE(UI::IsPointerOverUI({540, 960}));  // an iris never blocks presses by itself
}

// Bands and the square with the hole meet on whole pixels: at a fractional edge both sides cover the
// shared pixel only partly and the screen shows through as a thin light line.
TEST_F(UiImageTest, HoleCoverPiecesMeetOnWholePixels) {
    GameObject* cover = UI::CreateCanvas("Cover", 100);
    GameObject* mask = Box("Mask", cover->transform(), {0.3f, -0.45f}, {100, 100}, false);
    mask->AddComponent<HoleCover>();
    for (float scale : {0.013f, 1.0f, 2.37f, 3.1416f, 7.77f, 11.05f}) {
        SCOPED_TRACE(scale);
        mask->transform().SetLocalScale(glm::vec3(scale));
        h.Step();
        float area = 0.0f;
        for (const UIDrawCommand& c : UISystem::Current()->drawList().commands()) {
            for (float edge : {c.rect.x, c.rect.y, c.rect.x + c.rect.w, c.rect.y + c.rect.h})
                EXPECT_FLOAT_EQ(edge, std::round(edge));
            const Rect onScreen = IntersectRects(c.rect, {0.0f, 0.0f, 1080.0f, 1920.0f});
            area += std::max(0.0f, onScreen.w) * std::max(0.0f, onScreen.h);
        }
        EXPECT_NEAR(area, 1080.0f * 1920.0f, 0.5f);  // edge to edge, nothing twice
    }
}

// The iris's hole is generated, not an SVG: it must look like the SVG it stands for (a white square
// with an even-odd round hole touching its edges) at any size, squashed ones included.
TEST_F(UiImageTest, HoleCoverDrawsTheRoundHoleOfItsSvg) {
    GameObject* cover = UI::CreateCanvas("Cover", 100);
    GameObject* mask = Box("Mask", cover->transform(), {0, 0}, {100, 100}, false);
    mask->AddComponent<HoleCover>();
    h.Step();
    std::shared_ptr<const Sprite> hole;
    for (auto& c : UISystem::Current()->drawList().commands())
        if (c.sprite) hole = c.sprite;
    ASSERT_TRUE(hole);
    auto svg = Sprite::FromSvg(
        "hole svg",
        "<svg xmlns='http://www.w3.org/2000/svg' width='256' height='256' viewBox='0 0 256 256'>"
        "<path fill='#FFFFFF' fill-rule='evenodd' d='M0 0 H256 V256 H0 Z M128 0 A128 128 0 1 0 128 256 "
        "A128 128 0 1 0 128 0 Z'/></svg>");
    EXPECT_EQ(hole->pixelSize(), svg->pixelSize());
    for (auto [w, h] : {std::pair{16, 16}, {256, 256}, {1000, 1000}, {600, 200}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SDL_Surface* a = hole->RasterizeSize(w, h);
        SDL_Surface* b = svg->RasterizeSize(w, h);
        int off = 0, worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto alpha = [&](SDL_Surface* s) {
                    return int(static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] >> 24);
                };
                const int d = std::abs(alpha(a) - alpha(b));
                worst = std::max(worst, d);
                off += d > 8;
            }
        // Only edge pixels differ (about pi (w + h) / 2 of them), and by little: each antialiases its
        // own way, and cairo's arcs are Bezier curves a tenth of a pixel off the circle at this size.
        EXPECT_LE(off, 2 * (w + h)) << "worst " << worst;
        EXPECT_LE(worst, 48);
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
    }
}
