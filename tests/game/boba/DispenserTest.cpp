/*
 * Plays scripted touches and direct calls against a dispenser with a one-tap and a two-tap tube,
 * and checks which taps pour, which sounds and vibration run, what colours they take and how they
 * shake. Touches go through the harness to the scene's game manager, which looks for tappers on
 * its layer mask; Play then compares the state read by Now with the step's expectation. Both tubes
 * stand on the same spot and start hidden, so a test has to call Setup with one or two colours
 * before a finger can start a tap. Clean hides the tubes again and takes back their liquid.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/liquidscene/LiquidEmitter.h"
#include "engine/liquidscene/LiquidParticle.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/boba/GameManagerNormal.h"
#include "game/boba/Tapper.h"
#include "game/boba/TapperController.h"
#include "game/data/DataManager.h"
#include "game/shell/AudioManager.h"
#include "support/SilentDevices.h"

using namespace sip;
using namespace game;

namespace {

// Touches are limited to the tapper layer. Drops get a layer of their own, so liquid in front of a
// tap cannot be what a finger hits.
constexpr int kTapperLayer = 10;
constexpr int kLiquidLayer = 11;
// This is half the visible height: 10 means that 20 world units fill the screen from top to
// bottom.
constexpr float kCameraSize = 10.0f;

// Spots on the screen, by what lies under them. A button, where a test adds one, covers the right tap.
enum class Spot { LeftTap, RightTap, OneTap, Beside, OffMask, NoTapper, ButtonOverRightTap };

// One touch event and the state expected one frame later. For Up the spot is there for the reader
// only, since lifting a finger passes no position.
struct Step {
    enum { Down, Move, Up } what;
    int finger;
    Spot spot;
    // What a player sees once the step has been read.
    bool left, right;
    // Slot ids of the pouring sounds, which match the finger numbers. They must be listed in
    // ascending order, because Now sorts what it finds before the two are compared.
    std::vector<int> soundIds;
    bool vibrating;
};

// Cases run one after another in the same scene, so the steps have to lift whatever they put down
// before the case ends.
struct FingerCase {
    const char* name;
    std::vector<Step> steps;
};

// Both dispenser assemblies under a camera that shows y -10..10, with the controllers they talk to.
// The two-tap tube's taps stand at y 5, x -1.5 and 1.5 (2 by 2 touch areas); below them a tapper
// outside the touch layers and a touch area without a tapper.
class DispenserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed seed makes random behaviour, such as the shaking of a tap, repeat from run to
        // run.
        Random::Seed(1);
        h.engine().AddSystem<PhysicsWorld>();
        haptics = sip::test::AddSilentDevices(h);
        Layers::Define(kTapperLayer, "Tapper");
        Layers::Define(kLiquidLayer, "Liquid");
        h.Boot("Main", [this](Scene&) {
            GameObject::Create("DataManager")->AddComponent<DataManager>();
            auto* am = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
            am->sound_water_spawn = AudioClip::Silent("sound_water_spawn", 2.0f);
            GameObject* cam = GameObject::Create("Main Camera");
            cam->SetTag("MainCamera");
            cam->transform().SetPosition({0.0f, 0.0f, -10.0f});
            cam->AddComponent<Camera>()->orthographicSize = kCameraSize;

            // This local pointer hides the fixture's member of the same name, which is why the
            // member is filled from Instance after Boot.
            auto* controller = GameObject::Create("TapperController")->AddComponent<TapperController>();
            GameObject* one = Tube("TubeOne", {0.0f, 5.0f});
            controller->TubeOne = one;
            controller->TubeOneTapOne = Tap(one, "TubeOneTapOne", {0.0f, 0.0f});
            GameObject* two = Tube("TubeTwo", {0.0f, 5.0f});
            controller->TubeTwo = two;
            controller->TubeTwoTapOne = Tap(two, "TubeTwoTapOne", {-1.5f, 0.0f});
            controller->TubeTwoTapTwo = Tap(two, "TubeTwoTapTwo", {1.5f, 0.0f});
            // Both tubes are at (0, 5), so at most one should be visible at a time. Hiding them
            // here leaves the choice to Setup.
            one->SetActive(false);
            two->SetActive(false);

            // A tapper on a layer the fingers do not touch, and a touch area with no tapper.
            GameObject* offMask = GameObject::Create("OffMask");
            offMask->transform().SetPosition({-3.0f, -5.0f, 0.0f});
            // No layer is set on this object, so it is missing from the mask given to the game
            // manager although it has both a collider and a Tapper.
            offMask->AddComponent<BoxCollider2D>()->size = {2.0f, 2.0f};
            offMask->AddComponent<Tapper>();
            GameObject* bare = GameObject::Create("NoTapper");
            bare->SetLayer(kTapperLayer);
            bare->transform().SetPosition({3.0f, -5.0f, 0.0f});
            bare->AddComponent<BoxCollider2D>()->size = {2.0f, 2.0f};

            GameObject::Create("GameManagerNormal")->AddComponent<GameManagerNormal>()->layerMask =
                LayerMask::Of(kTapperLayer);
        });
        controller = TapperController::Instance();
        // The tests' left and right are the two taps of the second tube. The pointers stay valid
        // while that tube is hidden, as hiding does not destroy it.
        left = controller->TubeTwoTapOne.get();
        right = controller->TubeTwoTapTwo.get();
    }

    GameObject* Tube(const char* name, glm::vec2 at) {
        GameObject* tube = GameObject::Create(name);
        tube->transform().SetPosition({at.x, at.y, 0.0f});
        return tube;
    }

    Tapper* Tap(GameObject* tube, const char* name, glm::vec2 local) {
        GameObject* go = GameObject::Create(name, tube->transform());
        go->SetLayer(kTapperLayer);
        go->transform().SetLocalPosition({local.x, local.y, 0.0f});
        auto* touch = go->AddComponent<BoxCollider2D>();
        // The touch area reaches one unit from the tap's centre in each direction. With centres at
        // x -1.5 and 1.5, the areas of the two-tap tube leave a gap from -0.5 to 0.5.
        touch->size = {2.0f, 2.0f};
        touch->isTrigger = true;
        auto* tint = GameObject::Create("Tint", go->transform())->AddComponent<SpriteRenderer>();
        GameObject* nozzle = GameObject::Create("Nozzle", go->transform());
        // The nozzle sits 0.2 units below the lower edge of the touch area, and as a child of the
        // tap it moves along when the tap shakes.
        nozzle->transform().SetLocalPosition({0.0f, -1.2f, 0.0f});
        auto* emitter = nozzle->AddComponent<LiquidEmitter>();
        // At 300 drops a second, a batch of 200 takes about two thirds of a second to emit.
        emitter->emissionRate = 300.0f;
        emitter->particleCount = 200;
        emitter->initialVelocity = {0.0f, -10.0f};
        emitter->layer = kLiquidLayer;
        auto* tapper = go->AddComponent<Tapper>();
        tapper->tintSprite = tint;
        tapper->waterSpawner = emitter;
        return tapper;
    }

    // Screen point (top-left origin, as scripts give it) over a world point.
    static glm::vec2 Screen(glm::vec2 world) {
        // Pixels per world unit. On a 1080 by 1920 screen this is 96, so the right tap at (1.5, 5)
        // lands on pixel (684, 480); y is subtracted because the screen counts downwards. The
        // camera must look at the origin for this to hold. Before "::" the name Screen means the
        // engine's class and not this function.
        float ppu = float(Screen::height()) / (2.0f * kCameraSize);
        return {float(Screen::width()) / 2 + world.x * ppu, float(Screen::height()) / 2 - world.y * ppu};
    }
    static glm::vec2 At(Spot s) {
        switch (s) {
            case Spot::LeftTap:
                return Screen({-1.5f, 5.0f});
            case Spot::RightTap:
            case Spot::ButtonOverRightTap:
                return Screen({1.5f, 5.0f});
            case Spot::OneTap:
                return Screen({0.0f, 5.0f});
            case Spot::Beside:
                // Three units below the left tap's centre and so two units under its touch area,
                // which ends at y 4.
                return Screen({-1.5f, 2.0f});
            case Spot::OffMask:
                return Screen({-3.0f, -5.0f});
            case Spot::NoTapper:
                return Screen({3.0f, -5.0f});
        }
        // Reached by no named spot; it only gives the function a value on every path.
        return {};
    }

    // The pouring state as a player notices it: which taps pour, which finger sounds play, whether
    // the phone vibrates.
    struct Pouring {
        bool left = false, right = false;
        std::vector<int> soundIds;
        bool vibrating = false;
        // Compares every field, so a default Pouring stands for complete rest: no tap, no sound,
        // no vibration.
        bool operator==(const Pouring&) const = default;
    };
    Pouring Now() {
        Pouring p;
        // A tap counts as pouring only when its own state and its emitter agree. One that claims
        // to pour while no liquid comes out reads as false.
        p.left = left->pouring() && left->waterSpawner->emitting();
        p.right = right->pouring() && right->waterSpawner->emitting();
        // Finished or stopped sources are skipped, so what is listed is what can be heard at this
        // moment.
        for (auto* s : AudioManager::Instance()->gameObject()->GetComponents<AudioSource>())
            if (s->isPlaying() && s->clip->name() == "sound_water_spawn") p.soundIds.push_back(s->slotId);
        std::sort(p.soundIds.begin(), p.soundIds.end());
        p.vibrating = haptics->continuousActive();
        return p;
    }

    // Plays a case's steps, a frame each, checking what pours after every step; nothing pours after.
    void Play(const FingerCase& c) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            glm::vec2 p = At(s.spot);
            // The touch is handed over before the frame is stepped, so that frame reads it and the
            // state below already shows its effect.
            if (s.what == Step::Down) h.TouchDown(s.finger, p.x, p.y);
            if (s.what == Step::Move) h.TouchMove(s.finger, p.x, p.y);
            if (s.what == Step::Up) h.TouchUp(s.finger);
            h.Step();
            Pouring want{s.left, s.right, s.soundIds, s.vibrating};
            Pouring got = Now();
            // The fields are compared one by one so that a failure names the part that differs as
            // well as the step.
            EXPECT_EQ(got.left, want.left) << "step " << i;
            EXPECT_EQ(got.right, want.right) << "step " << i;
            EXPECT_EQ(got.soundIds, want.soundIds) << "step " << i;
            EXPECT_EQ(got.vibrating, want.vibrating) << "step " << i;
        }
        // One more frame without input, to see that the rest lasts. A failed assertion leaves only
        // this function; the caller still goes on with its next case.
        h.Step();
        ASSERT_EQ(Now(), Pouring{}) << "the case left something pouring";
    }

    HeadlessHarness h;
    RecordingHaptics* haptics = nullptr;
    TapperController* controller = nullptr;
    Tapper* left = nullptr;
    Tapper* right = nullptr;
};

TEST_F(DispenserTest, FingersStartTheTapTheyLandOnAndStopItWhenLifted) {
    using enum Spot;
    // A press decides which tap a finger owns, and moves do not change that. In the second case
    // finger 0 slides from the left tap onto the right one: the left keeps pouring with sound 0,
    // the right stays shut, and the lift over the right tap stops the left.
    const std::vector<FingerCase> cases = {
        {"sliding onto a tap does not start it",
         {{Step::Down, 0, Beside, false, false, {}, false},
          {Step::Move, 0, LeftTap, false, false, {}, false},
          {Step::Up, 0, LeftTap, false, false, {}, false}}},
        {"sliding off a pouring tap keeps it pouring until the finger lifts",
         {{Step::Down, 0, LeftTap, true, false, {0}, true},
          {Step::Move, 0, Beside, true, false, {0}, true},
          {Step::Move, 0, RightTap, true, false, {0}, true},
          {Step::Up, 0, RightTap, false, false, {}, false}}},
        {"two fingers pour both colours; the vibration lasts until both are lifted",
         {{Step::Down, 0, LeftTap, true, false, {0}, true},
          {Step::Down, 1, RightTap, true, true, {0, 1}, true},
          {Step::Up, 0, LeftTap, false, true, {1}, true},
          {Step::Up, 1, RightTap, false, false, {}, false}}},
        {"the second finger alone pours with its own sound",
         {{Step::Down, 1, RightTap, false, true, {1}, true},
          {Step::Down, 0, LeftTap, true, true, {0, 1}, true},
          {Step::Up, 1, RightTap, true, false, {0}, true},
          {Step::Up, 0, LeftTap, false, false, {}, false}}},
        {"fingers 2 and above are ignored, also their lifting",
         {{Step::Down, 2, LeftTap, false, false, {}, false},
          {Step::Down, 3, RightTap, false, false, {}, false},
          {Step::Down, 0, LeftTap, true, false, {0}, true},
          {Step::Up, 2, LeftTap, true, false, {0}, true},
          {Step::Up, 3, RightTap, true, false, {0}, true},
          {Step::Up, 0, LeftTap, false, false, {}, false}}},
        {"a tapper off the touch layers, or a touch area without one, does nothing",
         {{Step::Down, 0, OffMask, false, false, {}, false},
          {Step::Down, 1, NoTapper, false, false, {}, false},
          {Step::Up, 0, OffMask, false, false, {}, false},
          {Step::Up, 1, NoTapper, false, false, {}, false}}},
    };
    // Two colours bring up the two-tap tube. White and black are arbitrary here, as the cases do
    // not look at colour.
    controller->Setup({Color::White(), Color::Black()});
    for (const FingerCase& c : cases) Play(c);
    // Cases two to five contain one spell each, while the first and last never pour. A second
    // finger joining, or one of two lifting, belongs to the same spell, which gives 4.
    EXPECT_EQ(haptics->continuousStarts(), 4) << "one vibration per pouring spell";
}

TEST_F(DispenserTest, AFingerThatLandsOnAButtonNeverPours) {
    using enum Spot;
    controller->Setup({Color::White(), Color::Black()});
    int clicks = 0;
    glm::vec2 over = At(ButtonOverRightTap);
    GameObject* canvas = UI::CreateCanvas("Canvas");
    GameObject* button = UI::CreateElement("buttonOverTap", canvas->transform());
    // Turns the touch point into an offset from the screen's centre with y upwards: (684, 480)
    // becomes (144, 480). At 200 pixels wide the button spans offsets 44 to 244, so the left tap
    // at -144 stays uncovered.
    button->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {over.x - 540.0f, 960.0f - over.y},
                                                 {200.0f, 200.0f});
    button->AddComponent<Image>();
    // The counter is captured by reference and keeps counting over all the cases below.
    button->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    const std::vector<FingerCase> cases = {
        {"a tap on the button",
         {{Step::Down, 0, ButtonOverRightTap, false, false, {}, false},
          {Step::Up, 0, ButtonOverRightTap, false, false, {}, false}}},
        {"a press on the button that slides onto the other tap",
         {{Step::Down, 1, ButtonOverRightTap, false, false, {}, false},
          {Step::Move, 1, LeftTap, false, false, {}, false},
          {Step::Up, 1, LeftTap, false, false, {}, false}}},
        {"the other tap beside the button pours as before",
         {{Step::Down, 0, LeftTap, true, false, {0}, true}, {Step::Up, 0, LeftTap, false, false, {}, false}}},
    };
    for (const FingerCase& c : cases) Play(c);
    // The first case presses and releases on the button and gives the one click. The second
    // releases over the left tap, and the third does not touch the button.
    EXPECT_EQ(clicks, 1) << "only the tap that was released on the button clicks it";
}

TEST_F(DispenserTest, TheRecipesColourCountPicksTheTube) {
    const Color tea{0.55f, 0.35f, 0.23f, 1.0f}, milk{0.95f, 0.9f, 0.83f, 1.0f},
        mango{1.0f, 0.7f, 0.24f, 1.0f};
    struct Case {
        std::vector<Color> colours;
        bool tubeOne, tubeTwo;
    };
    // One colour selects the first tube and two select the second. No colours, or more than two,
    // leave both hidden.
    const std::vector<Case> cases = {
        {{}, false, false},
        {{tea}, true, false},
        {{tea, milk}, false, true},
        {{tea, milk, mango}, false, false},
    };
    auto colourOf = [](Tapper* t) { return t->tintSprite->color; };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colours.size()) + " colours");
        // The taps are painted white first, so that a colour left from an earlier case cannot pass
        // for one set now, and so that an untouched tap can be recognised.
        for (Tapper* t : {controller->TubeOneTapOne.get(), left, right}) t->ChangeColor(Color::White());
        controller->Clean();
        controller->Setup(c.colours);
        EXPECT_EQ(controller->TubeOne->activeSelf(), c.tubeOne);
        EXPECT_EQ(controller->TubeTwo->activeSelf(), c.tubeTwo);
        if (c.tubeOne) {
            EXPECT_EQ(colourOf(controller->TubeOneTapOne.get()), tea);
            // The recipe's colour has to reach both the tap's sprite and the liquid it pours;
            // these are separate fields.
            EXPECT_EQ(controller->TubeOneTapOne->waterSpawner->fillColor, tea);
        }
        if (c.tubeTwo) {
            // Colours are handed out in recipe order, the first to the left tap and the second to
            // the right.
            EXPECT_EQ(colourOf(left), tea);
            EXPECT_EQ(colourOf(right), milk);
            EXPECT_EQ(left->waterSpawner->fillColor, tea);
            EXPECT_EQ(right->waterSpawner->fillColor, milk);
        }
        if (!c.tubeOne && !c.tubeTwo) {
            // With no tube chosen, the taps must keep the white they were given above.
            for (Tapper* t : {controller->TubeOneTapOne.get(), left, right})
                EXPECT_EQ(colourOf(t), Color::White());
        }
    }
    // A touch where a hidden tube's tap would be starts nothing.
    controller->Clean();
    // With both tubes hidden, this point is the centre of the single tap. It also falls in the gap
    // between the areas of the other two.
    glm::vec2 p = At(Spot::OneTap);
    h.TouchDown(0, p.x, p.y);
    h.Step();
    EXPECT_FALSE(controller->TubeOneTapOne->pouring());
    // Lifts the finger again so that no touch is left held.
    h.TouchUp(0);
    h.Step();
}

TEST_F(DispenserTest, CleanTakesBackAllPouredLiquidAtOnce) {
    controller->Setup({Color::White()});
    controller->TubeOneTapOne->StartFunctioning();
    // At 300 drops a second this is about 60 drops, well short of the batch of 200, so the emitter
    // is still busy when the tap is stopped.
    h.StepSeconds(0.2);
    controller->TubeOneTapOne->StopFunctioning();
    // There has to be liquid to take back, otherwise the later count of zero would say nothing
    // about Clean.
    ASSERT_GT(controller->TubeOneTapOne->waterSpawner->liveCount(), 0);
    controller->Clean();
    controller->Setup({Color::White(), Color::Black()});
    left->StartFunctioning();
    right->StartFunctioning();
    h.StepSeconds(0.2);
    std::vector<LiquidEmitter*> emitters;
    for (Tapper* t : {controller->TubeOneTapOne.get(), left, right})
        emitters.push_back(t->waterSpawner.get());
    // Checked only now, after the second recipe has been pouring, so the first tube's liquid must
    // have gone and stayed away.
    EXPECT_EQ(emitters[0]->liveCount(), 0) << "the first recipe's liquid stayed";
    EXPECT_GT(emitters[1]->liveCount(), 0);
    EXPECT_GT(emitters[2]->liveCount(), 0);

    controller->Clean();  // while two taps pour
    // Nothing is stepped between Clean and these checks: the drops must be gone and the emitters
    // stopped when the call returns.
    for (LiquidEmitter* e : emitters) {
        EXPECT_EQ(e->liveCount(), 0);
        EXPECT_FALSE(e->emitting());
    }
    int dropsShown = 0;
    // Searches the whole engine and not the emitters' own counts, so a drop that its emitter has
    // lost track of but that is still shown would be found. Pooled drops may exist as long as they
    // are inactive.
    for (auto* d : h.engine().FindObjectsOfType<LiquidParticle>())
        dropsShown += d->gameObject()->activeInHierarchy();
    EXPECT_EQ(dropsShown, 0);
    EXPECT_FALSE(controller->TubeOne->activeSelf());
    EXPECT_FALSE(controller->TubeTwo->activeSelf());
    // Gives a tap that was cut off in mid-pour time to emit again, had Clean left it running.
    h.StepSeconds(0.2);
    for (LiquidEmitter* e : emitters) EXPECT_EQ(e->liveCount(), 0) << "a cleaned tap kept pouring";
}

TEST_F(DispenserTest, ATapShakesWhilePouringAndStopsExactlyWhereItStood) {
    controller->Setup({Color::White(), Color::Black()});
    // The position relative to the tube, (1.5, 0, 0). It is taken before any shaking and serves as
    // the reference for both rounds.
    const glm::vec3 home = right->transform().localPosition();
    ASSERT_EQ(right->originalPosition, home);
    for (int spell = 0; spell < 2; ++spell) {
        SCOPED_TRACE(spell == 0 ? "a pour" : "a pour restarted while pouring");
        right->StartFunctioning();
        float furthest = 0.0f;
        for (int i = 0; i < 30; ++i) {
            h.Step();
            // This restart comes while the tap is displaced by the shake. The original position
            // must not be replaced by the displaced one, or the limits below and the return to
            // home would no longer hold.
            if (i == 15 && spell == 1) right->StartFunctioning();
            glm::vec3 d = right->transform().localPosition() - home;
            // The shake may move the tap by at most 0.02 units on x and on y, measured from home
            // and not from the previous frame, so offsets cannot add up. The 1e-5 is for rounding.
            EXPECT_LE(std::abs(d.x), 0.02f + 1e-5f);
            EXPECT_LE(std::abs(d.y), 0.02f + 1e-5f);
            EXPECT_EQ(d.z, 0.0f);
            furthest = std::max({furthest, std::abs(d.x), std::abs(d.y)});
        }
        // Asks for a tenth of the allowed range at least once in 30 frames, since a tap that
        // stands still would also pass the limits above.
        EXPECT_GT(furthest, 0.002f) << "the tap did not shake";
        right->StopFunctioning();
        // Compared exactly and before another frame runs, so the stop itself has to put the tap
        // back. The wait that follows shows that no leftover motion shifts it again.
        EXPECT_EQ(right->transform().localPosition(), home);
        h.StepSeconds(0.1);
        EXPECT_EQ(right->transform().localPosition(), home) << "the shake went on after the stop";
    }
}

}  // namespace
