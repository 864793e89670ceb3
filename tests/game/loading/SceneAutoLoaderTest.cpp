#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"
#include "game/loading/SceneAutoLoader.h"

namespace {

// A preload scene with the loader, its caption, percentage and bar, and a scene "Main" beside it in
// the build list.
struct Preload {
    sip::HeadlessHarness h;
    game::SceneAutoLoader* loader = nullptr;
    sip::Text* caption = nullptr;
    sip::Text* percentage = nullptr;
    sip::Image* bar = nullptr;
    int mainBuilds = 0;
    sip::AnimationCurve loaderCurve = sip::AnimationCurve::Linear();

    Preload() {
        sip::SceneManager::ClearBuildList();
        sip::SceneManager::Register("Preload", [this](sip::Scene&) {
            sip::GameObject* canvas = sip::UI::CreateCanvas("Canvas");
            caption = sip::UI::CreateElement("textLoading", canvas->transform())->AddComponent<sip::Text>();
            percentage =
                sip::UI::CreateElement("textPercentage", canvas->transform())->AddComponent<sip::Text>();
            bar = sip::UI::CreateElement("loadingBar", canvas->transform())->AddComponent<sip::Image>();
            bar->SetFillAmount(0.0f);
            loader = sip::GameObject::Create("SceneAutoLoader")->AddComponent<game::SceneAutoLoader>();
            loader->textLoading = caption;
            loader->textPercentage = percentage;
            loader->loadingBar = bar;
            loader->loadingDuration = 2.0f;
            loader->loadingCurve = loaderCurve;
        });
        sip::SceneManager::Register("Main", [this](sip::Scene&) {
            ++mainBuilds;
            sip::GameObject::Create("MainContent");
        });
    }
};

}  // namespace

// The bar climbs to 0.99 and the percentage to 99, never 100; the caption's dots cycle every 0.5 s;
// "Main" replaces the preload scene no earlier than the loading duration after the load began.
TEST(SceneAutoLoader, LoadsMainBehindABarThatStopsAt99) {
    struct Case {
        const char* what;
        sip::AnimationCurve curve;
        int lowestTop;
    };
    // A curve that is done half-way shows the bar's end for a while; a linear one ends with the load.
    const Case cases[] = {
        {"linear", sip::AnimationCurve::Linear(), 97},
        {"done half-way",
         sip::AnimationCurve({{0.0f, 0.0f, 2.0f, 2.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}),
         99},
    };
    for (const Case& c : cases) {
        Preload p;
        p.loaderCurve = c.curve;
        sip::SceneManager::LoadScene(0);
        int highest = -1;
        float highestFill = 0.0f;
        std::vector<std::pair<double, std::string>> captions;
        double mainAt = -1.0;
        for (int i = 0; i < 120 * 4 && mainAt < 0.0; ++i) {
            std::string caption = p.caption->text;
            if (!p.percentage->text.empty()) highest = std::max(highest, std::stoi(p.percentage->text));
            highestFill = std::max(highestFill, p.bar->fillAmount());
            if (captions.empty() || captions.back().second != caption)
                captions.emplace_back(sip::Time::time(), caption);
            p.h.Step();
            if (p.mainBuilds > 0) mainAt = sip::Time::time();
        }
        ASSERT_GT(mainAt, 0.0);
        EXPECT_GE(mainAt, 0.15 + 2.0) << "not before the loading duration has passed";
        EXPECT_LT(mainAt, 0.15 + 2.0 + 0.1);
        EXPECT_EQ(sip::SceneManager::LoadedSceneNames(), (std::vector<std::string>{"Main"}));
        // The bar's own time is real time, the activation's game time: they end together.
        EXPECT_GE(highest, c.lowestTop) << c.what;
        EXPECT_LE(highest, 99) << c.what;
        EXPECT_LE(highestFill, 0.99f) << c.what;
        ASSERT_GE(captions.size(), 5u);
        const char* cycle[] = {"", "Loading", "Loading.", "Loading..", "Loading...", "Loading"};
        for (size_t i = 0; i < 6 && i < captions.size(); ++i) EXPECT_EQ(captions[i].second, cycle[i]) << i;
        for (size_t i = 2; i + 1 < captions.size(); ++i)
            EXPECT_NEAR(captions[i].first - captions[i - 1].first, 0.5, 1.0 / 120.0) << i;
    }
}

// With "Main" loaded already, the loader only unloads it: nothing loads and nothing animates.
TEST(SceneAutoLoader, WithMainAlreadyLoadedOnlyUnloadsIt) {
    Preload p;
    sip::SceneManager::LoadScene(1);
    sip::SceneManager::LoadScene(0, sip::LoadSceneMode::Additive);
    p.h.StepSeconds(1.0);
    EXPECT_EQ(sip::SceneManager::LoadedSceneNames(), (std::vector<std::string>{"Preload"}));
    EXPECT_EQ(p.mainBuilds, 1);
    EXPECT_TRUE(p.loader->isLoaded);
    EXPECT_EQ(p.caption->text, "");
    EXPECT_EQ(p.percentage->text, "");
    EXPECT_EQ(p.bar->fillAmount(), 0.0f);
}

// Its end stops every tween of the game, not only its own.
TEST(SceneAutoLoader, DestroyingItStopsEveryTween) {
    Preload p;
    sip::SceneManager::LoadScene(0);
    p.h.StepSeconds(0.5);
    sip::GameObject* other = sip::GameObject::Create("Other");
    sip::Tween unrelated = sip::Tweens::ScaleTo(other->transform(), 3.0f, 10.0f);
    ASSERT_TRUE(unrelated.IsActive());
    sip::Engine::Get().Destroy(p.loader->gameObject());
    p.h.Step();
    EXPECT_FALSE(unrelated.IsActive());
    EXPECT_EQ(sip::Tweens::activeCount(), 0);
}
