/*
 * Runs short automation scripts against a live headless scene and checks where the fingers land,
 * what gets clicked, and what a screenshot and a state dump contain. The fixture installs the
 * default script hooks, adds rendering and physics, and boots a scene with a camera, a
 * touch-recording object and a UI button. Each test may add objects of its own, then steps the
 * engine until its script ends. Expected positions follow from the 1080 by 1920 screen and the
 * camera's half height of 10 units, which make 96 pixels per world unit.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/automation/AutomationDefaults.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/automation/StateDump.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "support/ScratchDir.h"

using namespace sip;

namespace {

// Records where finger 0 was last seen, so a test can compare a script's aim with the expected
// pixel.
class TouchCatcher : public Component {
    SIP_COMPONENT(TouchCatcher)
  public:
    // Static, so it outlives the component and carries over between scripts and tests. -1 marks
    // that no touch has been seen since the last reset.
    static inline glm::vec2 last{-1.0f};
    void Update() override {
        if (Input::touchCount() > 0) last = Input::GetTouch(0).position;
    }
};

// Scripts driving real modules: UI buttons by their rectangle, scene objects through the main
// camera, screenshots through the renderer, gravity from physics.
class AutomationDefaultsTest : public ::testing::Test {
  protected:
    // The screen size is set before the display opens and before the scene is built, and the
    // systems are added before Boot so that the scene's components find them running.
    void SetUp() override {
        Screen::Set(1080, 1920);
        AutomationDefaults::Install();
        std::string error;
        display = Display::Open(DisplayOptions{.headless = true}, error);
        ASSERT_TRUE(display) << error;
        h.engine().AddSystem<RenderSystem>(*display);
        h.engine().AddSystem<PhysicsWorld>();
        h.Boot("Home", [this](Scene&) {
            auto* cam = GameObject::Create("Main Camera");
            cam->SetTag("MainCamera");
            cam->AddComponent<Camera>()->orthographicSize = 10.0f;
            auto* cup = GameObject::Create("Cup");
            cup->transform().SetPosition({5.0f, -5.0f, 0.0f});
            cup->AddComponent<TouchCatcher>();
            GameObject* canvas = UI::CreateCanvas("Canvas");
            GameObject* b = UI::CreateElement("buttonPlay", canvas->transform());
            b->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {200.0f, -300.0f}, {160.0f, 80.0f});
            b->AddComponent<Image>();
            b->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        });
    }
    // Parses the text under the name t.txt, which then appears in error messages, and steps until
    // the script finishes. The limit of 600 frames keeps a stuck script from hanging the test;
    // each call adds a runner of its own.
    ScriptRunner& Run(const std::string& text) {
        std::string error;
        auto script = Script::Parse(text, "t.txt", error);
        EXPECT_TRUE(script) << error;
        auto& r = h.engine().AddSystem<ScriptRunner>(std::move(*script), false);
        for (int i = 0; i < 600 && !r.finished(); ++i) h.Step();
        return r;
    }

    HeadlessHarness h;
    std::unique_ptr<Display> display;
    int clicks = 0;
};

TEST_F(AutomationDefaultsTest, PressFindsUiElementsAndSceneObjects) {
    auto& r = Run("press buttonPlay\ndown 0 Cup\nframes 1");
    ASSERT_EQ(r.exitCode(), 0) << r.error();
    EXPECT_EQ(clicks, 1);
    // 10 units of half height over 960 pixels: 96 pixels per unit from the centre.
    EXPECT_NEAR(TouchCatcher::last.x, 540.0f + 5.0f * 96.0f, 0.01f);
    // Touch y grows upwards from the bottom edge: the cup at y = -5 is 480 pixels below the
    // centre, so 960 - 480 = 480.
    EXPECT_NEAR(TouchCatcher::last.y, 960.0f - 5.0f * 96.0f, 0.01f);
}

TEST_F(AutomationDefaultsTest, NamesAimAtWhatIsSeenAndTouchedThere) {
    // Draws a filled rectangle at 100 pixels per unit, so 200 by 100 pixels cover 2 by 1 units.
    // The pivot decides where that area lies relative to the object's origin.
    auto picture = [](glm::vec2 sizePixels, glm::vec2 pivot) {
        std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(sizePixels.x) +
                          "' height='" + std::to_string(sizePixels.y) +
                          "'><rect width='100%' height='100%'/></svg>";
        return Sprite::FromSvg("test", svg, 100.0f, pivot);
    };
    auto object = [](const char* name, glm::vec2 at) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition({at.x, at.y, 0.0f});
        return go;
    };
    // A tap: its touch area stands above its origin (the nozzle), its picture centred on it.
    GameObject* tap = object("Tap", {-4.0f, -6.0f});
    // The box's centre is at y = -6 + 1.5 = -4.5 while the picture's is at -6, so the expected
    // point shows that the touch area wins over the picture.
    auto* area = tap->AddComponent<BoxCollider2D>();
    area->isTrigger = true;
    area->size = {2.0f, 3.0f};
    area->offset = {0.0f, 1.5f};
    // The shape was changed after the component was added; Refresh applies the new size and offset
    // before the script aims.
    area->Refresh();
    tap->AddComponent<SpriteRenderer>()->sprite = picture({100, 100}, {0.5f, 0.5f});
    // A picture standing on its origin.
    object("Sign", {3.0f, 4.0f})->AddComponent<SpriteRenderer>()->sprite = picture({200, 100}, {0.5f, 0.0f});
    // A switched-off collider touches nothing: its picture counts.
    GameObject* crate = object("Crate", {0.0f, 6.0f});
    auto* off = crate->AddComponent<BoxCollider2D>();
    // If this collider counted, the aim would be y = 6 - 3 = 3. The picture is 2 units high and
    // stands on the origin, so its centre is at 7.
    off->offset = {0.0f, -3.0f};
    off->SetEnabled(false);
    crate->AddComponent<SpriteRenderer>()->sprite = picture({100, 200}, {0.5f, 0.0f});
    // Two colliders make one touch area.
    GameObject* pair = object("Pair", {0.0f, -8.0f});
    pair->AddComponent<CircleCollider2D>()->offset = {-1.0f, 0.0f};
    pair->AddComponent<CircleCollider2D>()->offset = {2.0f, 0.0f};
    // With radius 0.5 the circles span x from -1.5 to 2.5 together, and the middle of that is 0.5,
    // a point that neither circle covers.
    for (auto* c : pair->GetComponents<CircleCollider2D>()) {
        c->radius = 0.5f;
        c->Refresh();
    }

    struct Case {
        const char* name;
        glm::vec2 world;  // the point the finger should land on
    };
    const std::vector<Case> cases = {
        {"Tap", {-4.0f, -4.5f}}, {"Sign", {3.0f, 4.5f}}, {"Crate", {0.0f, 7.0f}},
        {"Pair", {0.5f, -8.0f}}, {"Cup", {5.0f, -5.0f}},  // nothing to see or touch: its origin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's position, so a script that never touches can't pass on an old
        // value.
        TouchCatcher::last = glm::vec2(-1.0f);
        // The frame after the press lets Update see the touch; lifting the finger and running one
        // more frame leaves finger 0 free for the next case.
        auto& r = Run(std::string("down 0 ") + c.name + "\nframes 1\nup 0\nframes 1");
        ASSERT_EQ(r.exitCode(), 0) << r.error();
        EXPECT_NEAR(TouchCatcher::last.x, 540.0f + c.world.x * 96.0f, 0.5f);
        EXPECT_NEAR(TouchCatcher::last.y, 960.0f + c.world.y * 96.0f, 0.5f);
    }
    // Turns the expected pixel, (156, 528), back into world space to confirm that it really hits
    // the tap's collider.
    glm::vec3 onTap =
        Camera::main()->ScreenToWorldPoint({540.0f - 4.0f * 96.0f, 960.0f - 4.5f * 96.0f, 0.0f});
    EXPECT_TRUE(area->OverlapPoint({onTap.x, onTap.y})) << "the aimed point lies in the touch area";
}

// A button scrolled out of its list is nowhere a finger can reach: pressing it is an error naming
// it, not a tap far off the screen.
TEST_F(AutomationDefaultsTest, AUiElementOutsideItsMaskHasNoPlace) {
    GameObject* viewport = UI::CreateElement("Viewport", UI::CreateCanvas("ListCanvas")->transform());
    viewport->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 200.0f});
    viewport->AddComponent<RectMask>();
    int hiddenClicks = 0;
    // The mask is 400 wide, so it shows x from -200 to 200. The hidden button spans 525 to 675,
    // wholly outside it, though still a live object that can be found by name.
    for (auto [name, x] : {std::pair{"Shown", 0.0f}, std::pair{"Hidden", 600.0f}}) {
        GameObject* b = UI::CreateElement(name, viewport->transform());
        b->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {x, 0.0f}, {150.0f, 150.0f});
        b->AddComponent<Image>();
        if (std::string(name) == "Hidden") b->AddComponent<Button>()->onClick.AddListener([&] { ++hiddenClicks; });
    }
    h.Step();
    EXPECT_EQ(Run("press Shown").exitCode(), 0);
    auto& r = Run("press Hidden");
    EXPECT_NE(r.exitCode(), 0);
    // The message gives the script's name, the line number, the command and the element, so a
    // failing script can be traced to its line.
    EXPECT_EQ(r.error(), "t.txt:1: press: 'Hidden' has no place on the screen");
    EXPECT_EQ(hiddenClicks, 0);
}

TEST_F(AutomationDefaultsTest, ScreenshotWritesThePngAndTheDumpShowsGravityAndCameras) {
    testsupport::ScratchDir scratch;
    // Both values are exact in binary, so the dump can be compared for equality without a
    // tolerance.
    PhysicsWorld::Current()->SetGravity({1.5f, -9.0f});
    auto& r = Run("screenshot " + (scratch / "shot.png").string());
    ASSERT_EQ(r.exitCode(), 0) << r.error();
    SDL_Surface* shot = IMG_Load((scratch / "shot.png").c_str());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 1080);
    EXPECT_EQ(shot->h, 1920);
    SDL_FreeSurface(shot);

    nlohmann::json d = StateDump::Build();
    EXPECT_EQ(d["gravity"], nlohmann::json::array({1.5, -9.0}));
    ASSERT_EQ(d["cameras"].size(), 1u);
    // Paths in the dump start with the scene's name, here the one given to Boot.
    EXPECT_EQ(d["cameras"][0]["path"], "Home/Main Camera");
    EXPECT_EQ(d["cameras"][0]["size"], 10.0);
}

}  // namespace
