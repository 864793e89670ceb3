/*
 * Plays short sequences of touches, mouse presses and ad openings in a headless game and checks
 * who receives each: an ad, the button or the world. Every case of the table gets a fresh Rig, in
 * which WorldLog writes down what the world hears, ad listeners fill a second list and the button
 * counts its clicks. Play turns one Step into input at a Spot and advances a frame, so the lists
 * follow the order of the steps. The log's target is a static pointer, so only one Rig may be
 * alive at a time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/harness/HeadlessHarness.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "sdk/ads/TestAdOverlay.h"
#include "sdk/core/Services.h"

using namespace sdk;

namespace {

// What the world hears: presses of the primary pointer (and whether they count as off the world),
// and its touches other than the stationary ones.
class WorldLog : public sip::Component {
    SIP_COMPONENT(WorldLog)
  public:
    // Set by the Rig before it boots the scene and cleared when the Rig goes. Update uses it
    // unchecked, so it must be set whenever a WorldLog is running.
    static inline std::vector<std::string>* out = nullptr;
    void Update() override {
        // Indexed by the value of TouchPhase, so the order must match that enum.
        static const char* phases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        // The first finger also acts as mouse button 0, so a tap on the scene logs "press" before
        // "f0 Began". When an ad or the button takes the finger, the press is still seen here,
        // marked as off world, but its touch is expected to be missing from the list below.
        if (sip::Input::GetMouseButtonDown(0))
            out->push_back(sip::UI::IsPointerOverUI() ? "press off world" : "press");
        for (const sip::Touch& t : sip::Input::touches())
            if (t.phase != sip::TouchPhase::Stationary)
                out->push_back("f" + std::to_string(t.fingerId) + " " + phases[int(t.phase)]);
    }
};

enum class Ad { None, Banner, Interstitial };
enum class Spot { Button, Scene, OtherScene, Banner, Close };

struct Step {
    // Up and MouseUp ignore the spot: a release happens wherever the pointer last was.
    enum { Down, Move, Up, MouseDown, MouseUp, ShowInterstitial } what;
    int finger = 0;
    Spot spot = Spot::Scene;
};

// A headless game of one canvas with a button, the test ads and a component of the world that
// writes down what reaches it.
struct Rig {
    std::unique_ptr<sip::HeadlessHarness> h = std::make_unique<sip::HeadlessHarness>();
    Services* services = nullptr;
    TestAdOverlay* overlay = nullptr;
    std::vector<std::string> world, heard;
    int clicks = 0;

    Rig() {
        ServicesConfig config;
        config.mediation.loadLatency = 0.0;
        services = &h->engine().AddSystem<Services>(config);
        services->SetNetworkProbe([] { return true; });
        auto presenter = std::make_unique<TestAdOverlay>(m());
        // The raw pointer is taken before ownership moves to the services; the Rig only borrows it
        // to read the layout and state.
        overlay = presenter.get();
        services->SetAdPresenter(std::move(presenter));
        WorldLog::out = &world;
        h->Boot("Main", [this](sip::Scene&) {
            sip::GameObject::Create("World")->AddComponent<WorldLog>();
            sip::GameObject* canvas = sip::UI::CreateCanvas("Canvas");
            sip::GameObject* b = sip::UI::CreateElement("Button", canvas->transform());
            // On the 1080x1920 screen the centre plus the offset of 300 puts the button at (540,
            // 1260), covering x 390 to 690 and y 1160 to 1360. Spot::Button is that centre, and
            // both scene spots lie well below it; move them together.
            b->GetComponent<sip::RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 300.0f}, {300.0f, 200.0f});
            b->AddComponent<sip::Image>();
            b->AddComponent<sip::Button>()->onClick.AddListener([this] { ++clicks; });
        });
        m().callbacks(AdFormat::Interstitial)
            .onClicked.AddListener(
                [this](const std::string&, const AdInfo&) { heard.push_back("ad clicked"); });
        m().callbacks(AdFormat::Interstitial).onHidden.AddListener([this](const std::string&, const AdInfo&) {
            heard.push_back("ad closed");
        });
        m().callbacks(AdFormat::Banner).onClicked.AddListener([this](const std::string&, const AdInfo&) {
            heard.push_back("banner clicked");
        });
        m().SetSdkKey(std::string(86, 'k'));
        m().InitializeSdk();
        // Gives the SDK time to start before anything is loaded. With a latency of 0 the single
        // step below then completes the loads, so the cases can show ads at once.
        h->StepSeconds(0.2);
        m().LoadInterstitial("int");
        m().CreateBanner("ban", AdViewPosition::BottomCenter);
        h->Step();
    }
    ~Rig() { WorldLog::out = nullptr; }

    LocalMediation& m() { return services->localMediation(); }

    // Screen pixels, origin bottom left.
    glm::vec2 At(Spot s) const {
        switch (s) {
            case Spot::Button:
                return {540.0f, 1260.0f};
            case Spot::Scene:
                return {540.0f, 600.0f};
            case Spot::OtherScene:
                return {300.0f, 700.0f};
            case Spot::Banner:
                // Asked of the overlay and not written as numbers, so the tap follows its layout;
                // the ad has to be on screen by then.
                return overlay->layout().banner.center();
            case Spot::Close:
                return overlay->layout().closeControl.center();
        }
        return {};
    }

    void Play(const Step& s) {
        glm::vec2 p = At(s.spot);
        // The touch calls count y from the top, so the button's 1260 becomes 660. The mouse calls
        // take the point as it is.
        float y = 1920.0f - p.y;
        switch (s.what) {
            case Step::Down:
                h->TouchDown(s.finger, p.x, y);
                break;
            case Step::Move:
                h->TouchMove(s.finger, p.x, y);
                break;
            case Step::Up:
                h->TouchUp(s.finger);
                break;
            case Step::MouseDown:
                // The pointer is moved first, so that the press lands on the spot and not where
                // the mouse was before.
                h->input().PointerMove(p);
                h->input().PointerButton(0, true);
                break;
            case Step::MouseUp:
                h->input().PointerButton(0, false);
                break;
            case Step::ShowInterstitial:
                m().ShowInterstitial("int");
                break;
        }
        // One frame for each step keeps a press and its release apart; each phase is then seen in
        // a frame of its own.
        h->Step();
    }
};

}  // namespace

TEST(FingerClaims, AnAdThenTheUiThenTheWorldTakeAFingerUntilItLifts) {
    // Each world's engine starts with the default 1080x1920 screen and no insets.
    using enum Spot;
    const Step down0{Step::Down, 0, Scene}, up0{Step::Up, 0}, up1{Step::Up, 1};
    auto down = [](Spot s, int finger = 0) { return Step{Step::Down, finger, s}; };
    auto move = [](Spot s) { return Step{Step::Move, 0, s}; };
    const std::vector<std::string> worldTap = {"press", "f0 Began", "f0 Ended"};
    struct Case {
        const char* name;
        Ad ad;
        std::vector<Step> steps;
        std::vector<std::string> world, heard;
        int clicks;
    };
    // In the case of the ad that opens under a held finger, the first touch logs "press" and "f0
    // Began", and its move and lift still reach the world although the ad is up. The second touch
    // lands on the ad, so the world gets only "press off world" and its lift gives "ad clicked".
    // The case is marked Ad::None because its ad opens during the steps.
    const std::vector<Case> cases = {
        {"a tap on the scene is the world's", Ad::None, {down0, up0}, worldTap, {}, 0},
        {"a tap on a button clicks it and never reaches the world",
         Ad::None,
         {down(Button), up0},
         {"press off world"},
         {},
         1},
        {"a press that starts on a button and slides onto the scene is no scene press",
         Ad::None,
         {down(Button), move(Scene), up0},
         {"press off world"},
         {},
         0},
        {"a finger that lands on the scene stays the world's over a button",
         Ad::None,
         {down0, move(Button), up0},
         {"press", "f0 Began", "f0 Moved", "f0 Ended"},
         {},
         0},
        {"each finger goes to what it lands on",
         Ad::None,
         {down0, down(Button, 1), up1, up0},
         worldTap,
         {},
         1},
        {"the mouse on a button clicks it and stays off the world",
         Ad::None,
         {{Step::MouseDown, 0, Button}, {Step::MouseUp}},
         {"press off world"},
         {},
         1},
        {"a full-screen ad takes a tap over a button",
         Ad::Interstitial,
         {down(Button), up0},
         {"press off world"},
         {"ad clicked"},
         0},
        {"a full-screen ad takes a tap over the scene, and the mouse's",
         Ad::Interstitial,
         {down0, up0, {Step::MouseDown, 0, Scene}, {Step::MouseUp}},
         {"press off world", "press off world"},
         {"ad clicked", "ad clicked"},
         0},
        {"once its close control closed it, the next tap is the world's",
         Ad::Interstitial,
         {down(Close), up0, down0, up0},
         {"press off world", "press", "f0 Began", "f0 Ended"},
         {"ad closed"},
         0},
        {"an ad that opens under a held finger leaves it with the world until it lifts",
         Ad::None,
         {down0, {Step::ShowInterstitial}, move(OtherScene), up0, down0, up0},
         {"press", "f0 Began", "f0 Moved", "f0 Ended", "press off world"},
         {"ad clicked"},
         0},
        {"a tap on the banner never reaches the game",
         Ad::Banner,
         {down(Banner), up0},
         {"press off world"},
         {"banner clicked"},
         0},
        {"beside the banner the scene is the world's", Ad::Banner, {down0, up0}, worldTap, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        if (c.ad == Ad::Banner) rig.m().ShowBanner("ban");
        if (c.ad == Ad::Interstitial) rig.m().ShowInterstitial("int");
        rig.h->Step(2);
        // Both ads are checked in both directions, so a case cannot pass because its ad failed to
        // appear or another one was there.
        ASSERT_EQ(rig.overlay->state().banner.shown, c.ad == Ad::Banner);
        ASSERT_EQ(rig.overlay->state().fullscreen.has_value(), c.ad == Ad::Interstitial);
        for (const Step& s : c.steps) rig.Play(s);
        // Two further frames let callbacks still under way arrive before the lists are compared.
        rig.h->Step(2);
        EXPECT_EQ(rig.world, c.world);
        EXPECT_EQ(rig.heard, c.heard);
        EXPECT_EQ(rig.clicks, c.clicks);
    }
}
