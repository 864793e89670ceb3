/*
 * Checks the menu, the settings, the button animations, the cheat button and the particle effects
 * by running them in a headless engine and looking at what a player would see or hear. The fixture
 * structs hold plain pointers that stay null until their Build runs inside a scene callback, so a
 * fixture is declared first, the rig second, and the pointers are used only after the rig is
 * constructed. Most tests then tap an element by its object name, step frames and compare active
 * flags, sprites, scales, saved flags or logged events. The wait and scaler checks call static
 * functions directly, and the particle tests boot a bare harness without the saved state or the
 * ads.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGroup.h"
#include "game/shell/AudioManager.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIPopupController.h"
#include "game/ui/AdaptiveUiScaler.h"
#include "game/ui/ButtonAnimation.h"
#include "game/ui/ButtonAnimationShake.h"
#include "game/ui/FrontEndRig.h"
#include "game/ui/ParticleMove.h"
#include "game/ui/UIManagerCheat.h"
#include "game/ui/UIMenuController.h"
#include "game/ui/UISettingsController.h"
#include "support/SilentDevices.h"

using namespace sip;
using namespace game;
using frontend_test::Box;
using frontend_test::FrontEndRig;

namespace {

// The menu panel with its two mode buttons and the two popups a press can open. The popups are
// bare objects, since the tests look only at their active flags.
struct Menu {
    GameObject *rate = nullptr, *choose = nullptr, *panel = nullptr;
    UIMenuController* menu = nullptr;
    // Must run inside the rig's scene callback, when the data, analytics and ad services are
    // already active. The controllers sit on holders that stay inactive until their fields are
    // filled, so that they wake with buttons and popups already assigned.
    void Build() {
        GameObject* canvas = UI::CreateCanvas("Canvas");
        panel = Box("panelMenu", canvas->transform(), {0, 0}, {1000, 1000});
        auto* holder = GameObject::Create("UIMenuController", panel->transform());
        holder->SetActive(false);
        menu = holder->AddComponent<UIMenuController>();
        menu->buttonPlay =
            Box("buttonPlay", panel->transform(), {0, 200}, {400, 150})->AddComponent<Button>();
        menu->buttonBuffet =
            Box("buttonBuffet", panel->transform(), {0, 0}, {400, 150})->AddComponent<Button>();
        holder->SetActive(true);
        rate = GameObject::Create("popRateUs");
        choose = GameObject::Create("popChooseBoba");
        rate->SetActive(false);
        choose->SetActive(false);
        auto* popups = GameObject::Create("UIPopupController");
        popups->SetActive(false);
        auto* c = popups->AddComponent<UIPopupController>();
        c->popRateUs = rate;
        c->popChooseBoba = choose;
        popups->SetActive(true);
        // UIManager gets its panel after it has been added to an active object, unlike the
        // controllers above. The panel is what a Play press hides.
        GameObject::Create("UIManager")->AddComponent<UIManager>()->panelMenu = panel;
    }
};

// The chooser opens on all six presses, and the rate popup joins it on one of them at most.
// Unrated, press 4 shows both popups while presses 3 and 5 show the chooser alone; rated, press 4
// is like the others.
TEST(UIMenuController, OnlyTheFourthPlayPressOffersTheRateUsPopupUntilRated) {
    for (bool rated : {false, true}) {
        Menu m;
        FrontEndRig rig([&](Scene&) { m.Build(); });
        rig.data->SetIsRated(rated);
        for (int press = 1; press <= 6; ++press) {
            // A press hides the panel and opens popups, so the starting state is put back before
            // the next one. Without this the button would be gone with its panel, and a popup left
            // open would pass for a new one.
            m.panel->SetActive(true);
            m.rate->SetActive(false);
            m.choose->SetActive(false);
            rig.ads->calls.clear();
            rig.Tap("buttonPlay");
            EXPECT_TRUE(m.choose->activeSelf()) << press;
            EXPECT_EQ(m.rate->activeSelf(), press == 4 && !rated) << press << " rated " << rated;
            EXPECT_FALSE(m.panel->activeSelf()) << press;
            // The list was emptied before the tap, so its front is the first thing this press
            // asked of the ads.
            EXPECT_EQ(rig.ads->calls.front(), "ShowInterstitial");
        }
        // Presses are counted whether or not the popup was offered or the player has rated.
        EXPECT_EQ(m.menu->bobaSceneOpenedCount, 6);
    }
}

TEST(UIMenuController, EachModeButtonSendsItsEventFirst) {
    Menu m;
    FrontEndRig rig([&](Scene&) { m.Build(); });
    rig.Tap("buttonBuffet");
    rig.Tap("buttonPlay");
    std::vector<std::string> events = rig.Events();
    // Only the last two events are compared, because starting the scene may log others before
    // them.
    EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
              (std::vector<std::string>{"Home_btn_buffet_tap", "Home_btn_play_tap"}));
    EXPECT_FALSE(m.choose->activeSelf() && m.rate->activeSelf());
}

// The settings controller with its two icon buttons and a music source whose mute flag can be
// read.
struct Settings {
    UISettingsController* settings = nullptr;
    UISpriteChanger *sound = nullptr, *vibration = nullptr;
    AudioSource* music = nullptr;
    // Two separate sprite objects: Shows compares pointers, so what they look like doesn't matter,
    // only that they are not the same object.
    std::shared_ptr<const Sprite> on = Sprite::White(8.0f), off = Sprite::White(6.0f);

    // Builds a button with its icon as a child and returns the icon's changer. The tappable object
    // is the parent, named with "Button" appended, so "buttonSound" is the icon itself. The icon
    // lies on the button's centre, and tapping by either name presses that same point.
    UISpriteChanger* Icon(Transform& canvas, const std::string& name, float y) {
        GameObject* button = Box(name + "Button", canvas, {0, y}, {160, 160});
        button->AddComponent<Button>();
        GameObject* icon = Box(name, button->transform(), {0, 0}, {100, 100});
        // The icon covers the point that is tapped, so it is left out of raycasts and the button
        // beneath receives the touch.
        icon->GetComponent<Image>()->raycastTarget = false;
        auto* changer = icon->AddComponent<UISpriteChanger>();
        changer->onSprite = on;
        changer->offSprite = off;
        return changer;
    }
    // The audio manager is created with its music source before the settings controller wakes.
    void Build() {
        auto* am = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        music = GameObject::Create("background", am->transform())->AddComponent<AudioSource>();
        am->background = music;
        GameObject* canvas = UI::CreateCanvas("Canvas");
        auto* holder = GameObject::Create("UISettingsController", canvas->transform());
        holder->SetActive(false);
        settings = holder->AddComponent<UISettingsController>();
        settings->buttonSound = sound = Icon(canvas->transform(), "buttonSound", 200);
        settings->buttonVibration = vibration = Icon(canvas->transform(), "buttonVibration", 0);
        holder->SetActive(true);
    }
    bool Shows(UISpriteChanger* c, const std::shared_ptr<const Sprite>& s) const {
        return c->gameObject()->GetComponent<Image>()->sprite == s;
    }
};

TEST(UISettingsController, TheSoundButtonSwitchesEffectsAndMusicAndTheIconShowsTheMusic) {
    struct Case {
        bool cheat;
        bool sound, music;  // before the tap
        bool soundAfter, musicAfter;
    };
    // Third row: effects on and music off become effects off and music on, so the button does not
    // copy one flag to the other. The icon follows the music there, showing "on" although the
    // effects have just gone off.
    const Case cases[] = {
        {false, true, true, false, false},
        {false, false, false, true, true},
        {false, true, false, false, true},  // each flag flips its own value
        {true, true, true, true, false},    // the developer switch leaves the effects alone
    };
    for (const Case& c : cases) {
        Settings s;
        FrontEndRig rig([&](Scene&) { s.Build(); }, "", "", c.cheat);
        rig.data->SetHasSound(c.sound);
        rig.data->SetHasMusic(c.music);
        // The flags were changed after the scene had started, so the controller is initialized
        // again to bring the icon in line with them before the tap.
        s.settings->Initialized();
        EXPECT_TRUE(s.Shows(s.sound, c.music ? s.on : s.off));
        rig.Tap("buttonSound");
        EXPECT_EQ(rig.data->hasSound(), c.soundAfter);
        EXPECT_EQ(rig.data->hasMusic(), c.musicAfter);
        EXPECT_TRUE(s.Shows(s.sound, c.musicAfter ? s.on : s.off));
        EXPECT_EQ(s.music->mute(), !c.musicAfter);
        EXPECT_EQ(rig.Events().back(), "Home_btn_sound_tap");
    }
}

TEST(UISettingsController, TheVibrationButtonSwitchesOnlyTheVibration) {
    Settings s;
    FrontEndRig rig([&](Scene&) { s.Build(); });
    rig.h.Step();
    ASSERT_TRUE(rig.data->hasVibration());
    EXPECT_TRUE(s.Shows(s.vibration, s.on));
    rig.Tap("buttonVibration");
    EXPECT_FALSE(rig.data->hasVibration());
    EXPECT_TRUE(s.Shows(s.vibration, s.off));
    EXPECT_TRUE(rig.data->hasSound() && rig.data->hasMusic());
    EXPECT_EQ(rig.Events().back(), "Home_btn_vibrate_tap");
}

// The quotient is a whole-number division and the result is capped at 1. For 1080x2400, 2400 /
// 1080 gives 2, and 1.7778 / 2 = 0.8889; for 1080x1920 it gives 1, and 1.7778 is cut to 1. 100x650
// gives 6, hence 0.2963. A quotient of zero (16x9) and a width of zero both yield 1 instead of a
// division by zero.
TEST(AdaptiveUiScaler, MatchIsTheReferenceRatioOverTheWholeHeightToWidthQuotient) {
    struct Case {
        int w, h;
        float match;
    };
    const Case cases[] = {
        {9, 20, 0.8888889f},      {9, 16, 1.0f},  {1080, 1920, 1.0f},
        {1080, 2400, 0.8888889f}, {16, 9, 1.0f},  // wider than tall
        {100, 650, 0.2962963f},   {0, 100, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AdaptiveUiScaler::MatchFor(c.w, c.h, 16.0f / 9.0f), c.match, 1e-6f) << c.w << "x" << c.h;
}

// One animated button, with a click clip of one second that makes no sound.
struct Animated {
    Kestrune::ButtonAnimation* anim = nullptr;
    AudioManager* audio = nullptr;
    // The options are set, and the shake component added, while the button is inactive, so the
    // animation finds them in place when it wakes.
    void Build(bool breathing, bool wiggling = false) {
        audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        audio->sound_button_click = AudioClip::Silent("sound_button_click", 1.0f);
        GameObject* canvas = UI::CreateCanvas("Canvas");
        GameObject* b = Box("button", canvas->transform(), {0, 0}, {300, 150});
        b->SetActive(false);
        b->AddComponent<Button>();
        anim = b->AddComponent<Kestrune::ButtonAnimation>();
        anim->allowBreathing = breathing;
        if (wiggling) b->AddComponent<ButtonAnimationShake>();
        b->SetActive(true);
    }
};

TEST(ButtonAnimation, QuickTapsRestartThePunchFromTheOriginalScaleAndEveryTapClicks) {
    Animated a;
    FrontEndRig rig([&](Scene&) {
        // This runs while rig is still being constructed; h is its first member and already exists
        // by then.
        sip::test::AddSilentDevices(rig.h);
        a.Build(false);
    });
    Transform& t = a.anim->transform();
    for (int tap = 0; tap < 3; ++tap) {
        rig.Tap("button");
        // Six frames on, the punch is still under way, so the next tap interrupts it. If a punch
        // took the current scale as its base, the taps would add up and break the upper bound.
        rig.h.Step(6);
        EXPECT_GT(t.localScale().x, 1.0f) << tap;  // swung away, never stacked past one punch
        EXPECT_LT(t.localScale().x, 1.0f + a.anim->scaleMultiplier + 1e-4f) << tap;
    }
    // One source per tap: the taps are a few frames apart and the clip lasts a second, so no
    // earlier click has ended.
    EXPECT_EQ(a.audio->audioSources.size(), 3u);
    rig.h.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
}

TEST(ButtonAnimation, ABreathingButtonClicksButIsNeverPunched) {
    Animated a;
    FrontEndRig rig([&](Scene&) {
        sip::test::AddSilentDevices(rig.h);
        a.Build(true);
    });
    EXPECT_TRUE(a.anim->isBreathing);
    // Both start outside the expected range, so the first frame replaces them.
    float peak = 0.0f, low = 10.0f;
    for (int i = 0; i < 120; ++i) {
        rig.h.Step();
        peak = std::max(peak, a.anim->transform().localScale().x);
        low = std::min(low, a.anim->transform().localScale().x);
    }
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    EXPECT_NEAR(low, 1.0f, 0.02f);
    // Called directly instead of through a tap; the click must still sound although the punch is
    // skipped.
    a.anim->PunchScale();
    EXPECT_EQ(a.audio->audioSources.size(), 1u);
    rig.h.StepSeconds(0.4);
    EXPECT_LE(a.anim->transform().localScale().x, 1.1f + 1e-4f);  // still breathing, no punch on top
}

// The fruit-juice and rate-us Yes buttons punch and wiggle: a tap cuts the wiggle short wherever it
// is, and the button must stand upright again, not keep the angle it had at the tap.
TEST(ButtonAnimationShake, ATapDuringTheWiggleLeavesTheButtonUpright) {
    // The moments are spread over the wiggle so that the taps catch the button at different
    // angles.
    for (double tapAt : {0.05, 0.2, 0.45, 0.7}) {
        Animated a;
        FrontEndRig rig([&](Scene&) {
            sip::test::AddSilentDevices(rig.h);
            a.Build(false, true);
        });
        Transform& t = a.anim->transform();
        rig.h.StepSeconds(tapAt);
        const float atTap = t.localRotation();
        rig.Tap("button");
        // Shorter than the smallest wait of two seconds, so the next wiggle has not begun when the
        // angle is read.
        rig.h.StepSeconds(0.5);
        EXPECT_NEAR(t.localRotation(), 0.0f, 1e-3f) << "tap at " << tapAt << " s, angle then " << atTap;
        // Later wiggles swing about upright too.
        float lo = 0.0f, hi = 0.0f;
        // Five seconds outlast the longest wait of four, so at least one later wiggle falls into
        // the window. One swinging about a leftover angle would pass the limit on one side.
        for (int i = 0; i < 120 * 5; ++i) {
            rig.h.Step();
            lo = std::min(lo, t.localRotation());
            hi = std::max(hi, t.localRotation());
        }
        EXPECT_LT(hi, 10.5f) << tapAt;
        EXPECT_GT(lo, -10.5f) << tapAt;
    }
}

TEST(ButtonAnimationShake, WaitsTwoThreeOrFourSeconds) {
    Engine engine;  // the engine's random source belongs to a run
    Random::Seed(11);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) seen.insert(ButtonAnimationShake::NextWaitSeconds());
    // Comparing the whole set shows both that no other value turns up and that none of the three
    // is missing.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

// With the switch on, the first tap hides the group and the listed object and the second brings
// them back. With it off, both taps change nothing, so the final checks are the same in either
// case.
TEST(UIManagerCheat, TheHideButtonWorksOnlyWithTheDeveloperSwitch) {
    for (bool cheat : {false, true}) {
        UIGroup* group = nullptr;
        GameObject* extra = nullptr;
        FrontEndRig rig(
            [&](Scene&) {
                GameObject* canvas = UI::CreateCanvas("Canvas");
                GameObject* ui = Box("ui", canvas->transform(), {0, 0}, {500, 500});
                group = ui->AddComponent<UIGroup>();
                extra = GameObject::Create("extra");
                auto* holder = GameObject::Create("UIManagerCheat");
                holder->SetActive(false);
                auto* c = holder->AddComponent<UIManagerCheat>();
                c->uiGroup = group;
                c->objectList.emplace_back(extra);
                // The button hangs on the canvas and not inside the group, so it can still be
                // tapped once the group is hidden and no longer interactable.
                c->buttonHide =
                    Box("buttonHide", canvas->transform(), {0, 700}, {150, 150})->AddComponent<Button>();
                holder->SetActive(true);
            },
            "", "", cheat);
        rig.Tap("buttonHide");
        EXPECT_EQ(group->alpha, cheat ? 0.0f : 1.0f);
        EXPECT_EQ(group->interactable, !cheat);
        EXPECT_EQ(extra->activeSelf(), !cheat);
        rig.Tap("buttonHide");
        EXPECT_EQ(group->alpha, 1.0f);
        EXPECT_TRUE(extra->activeSelf());
    }
}

TEST(ParticleMove, AfterItsDelayPullsEachParticleATenthOfTheWayPerFrameAndLeavesNearOnesAlone) {
    HeadlessHarness h;
    ParticleSystem* fx = nullptr;
    Utils::ParticleMove* move = nullptr;
    h.Boot("Main", [&](Scene&) {
        GameObject* target = GameObject::Create("Target");
        target->transform().SetPosition({10.0f, 0.0f, 0.0f});
        GameObject* go = GameObject::Create("Effect");
        go->SetActive(false);
        fx = go->AddComponent<ParticleSystem>();
        // No burst and no damping: the two particles set below are the only ones, and only the
        // pull changes their motion.
        fx->burstOnEnable = false;
        fx->damping = 0.0f;
        move = go->AddComponent<Utils::ParticleMove>();
        move->system = fx;
        move->target = target;
        go->SetActive(true);
    });
    std::vector<ParticleSystem::Particle> start(2);
    start[0].lifetime = start[1].lifetime = 100.0f;
    // This one starts 0.05 from the target, close enough to be left where it is; the other starts
    // 10 away.
    start[1].position = {9.95f, 0.0f, 0.0f};
    fx->SetParticles(start);
    Time::SetTimeScale(0.0f);  // the delay is real time
    h.StepSeconds(0.9);
    EXPECT_FALSE(move->showFx);
    std::vector<ParticleSystem::Particle> now;
    fx->GetParticles(now);
    EXPECT_EQ(now[0].position.x, 0.0f);
    // 1.1 s in all, past the delay. The pull works at time scale 0 too, as it goes by frames and
    // not by game time.
    h.StepSeconds(0.2);
    ASSERT_TRUE(move->showFx);
    fx->GetParticles(now);
    // The distance left, not the distance covered, shrinks by a tenth per frame: 10 becomes 9,
    // then 8.1.
    float before = 10.0f - now[0].position.x;
    EXPECT_GT(now[0].position.x, 0.0f);
    h.Step();
    fx->GetParticles(now);
    EXPECT_NEAR(10.0f - now[0].position.x, before * 0.9f, 1e-4f);  // 5 x the 0.02 s step
    EXPECT_EQ(now[1].position.x, 9.95f);
    // Enabled again, it waits again.
    move->gameObject()->SetActive(false);
    move->gameObject()->SetActive(true);
    EXPECT_FALSE(move->showFx);
}

TEST(ParticleSystem, ABurstLivesItsLifetimeAndACopyStartsWithoutParticles) {
    HeadlessHarness h;
    ParticleSystem* fx = nullptr;
    h.Boot("Main", [&](Scene&) {
        GameObject* go = GameObject::Create("Effect");
        go->SetActive(false);
        fx = go->AddComponent<ParticleSystem>();
        fx->burstCount = 12;
        fx->lifetime = 0.5f;
        go->SetActive(true);
    });
    EXPECT_EQ(fx->particleCount(), 12);
    // A copy bursts on its own: the original's particles are not shared with it.
    auto* copy = Engine::Get().Instantiate(*fx->gameObject())->GetComponent<ParticleSystem>();
    // Twelve and not 24: the copy holds its own burst alone, without the original's particles on
    // top.
    EXPECT_EQ(copy->particleCount(), 12);
    EXPECT_EQ(fx->particleCount(), 12);
    // Emptying the original must leave the copy's count untouched, which shows that they share no
    // storage.
    fx->Clear();
    EXPECT_EQ(copy->particleCount(), 12);
    fx->Emit(3);
    // Longer than the 0.5 s lifetime, so the three new particles and the copy's burst have both
    // run out.
    h.StepSeconds(0.6);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_EQ(copy->particleCount(), 0);
}

}  // namespace
