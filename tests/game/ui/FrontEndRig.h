#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/HandleFireBase.h"
#include "game/core/Observer.h"
#include "game/data/DataManager.h"

namespace frontend_test {

// A UI element with a picture, centred at `centre` with `size`, under `parent`.
inline sip::GameObject* Box(const std::string& name, sip::Transform& parent, glm::vec2 centre,
                            glm::vec2 size) {
    sip::GameObject* go = sip::UI::CreateElement(name, parent);
    go->GetComponent<sip::RectTransform>()->Place({0.5f, 0.5f}, centre, size);
    go->AddComponent<sip::Image>();
    return go;
}

// An ad orchestrator that only records what the game asks of it; a rewarded request keeps its
// callback for the test to grant (or not).
class RecordingAds : public game::AdsManager {
    SIP_COMPONENT(RecordingAds)
  public:
    std::vector<std::string> calls;
    Action pendingReward;

    void InitInterstitialCallback() override {}
    void LoadInterstitial() override {}
    void ShowInterstitial(bool) override { calls.push_back("ShowInterstitial"); }
    void InitRewardedCallback() override {}
    void LoadRewarded() override {}
    void ShowRewarded(Action callback, const std::string&, Action) override {
        calls.push_back("ShowRewarded");
        pendingReward = std::move(callback);
    }
    void InitBannerCallback() override {}
    void LoadBanner() override {}
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void InitAOACallback() override {}
    void LoadAOA() override {}
    void ShowAOA(Action, bool) override {}
    void InitMRECCallback() override {}
    void LoadMREC() override {}
    void ShowMREC() override { calls.push_back("ShowMREC"); }
    void HideMREC() override { calls.push_back("HideMREC"); }

    // The reward of the last rewarded request, as watching it to the end would grant.
    void Grant() {
        Action a = std::move(pendingReward);
        pendingReward = nullptr;
        if (a) a();
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }
};

// A headless engine with the saved state, the analytics wrapper and the recording ads: the services
// the front end talks to. `build` adds the objects under test to the scene.
struct FrontEndRig {
    sip::HeadlessHarness h;
    game::DataManager* data = nullptr;
    RecordingAds* ads = nullptr;

    explicit FrontEndRig(std::function<void(sip::Scene&)> build = nullptr,
                         std::string lockedCups = "4,6,8,10", std::string lockedToppings = "8,10",
                         bool cheat = false) {
        sip::Screen::Set(1080, 1920);
        sip::Screen::SetInsets(0, 0, 0, 0);
        h.Boot("Main", [&](sip::Scene& scene) {
            auto* go = sip::GameObject::Create("Services");
            go->SetActive(false);
            data = go->AddComponent<game::DataManager>();
            data->cheat = cheat;
            data->lockedGlassIds = lockedCups;
            data->lockedToppingIds = lockedToppings;
            go->AddComponent<game::HandleFireBase>();
            ads = go->AddComponent<RecordingAds>();
            go->SetActive(true);
            if (build) build(scene);
        });
        h.Step();
    }

    // The analytics events logged so far, by name, in order.
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        const std::string prefix = "FIREBASE EVENT : ";
        for (const std::string& line : h.log().lines()) {
            size_t at = line.find(prefix);
            if (at == std::string::npos) continue;
            std::string rest = line.substr(at + prefix.size());
            out.push_back(rest.substr(0, rest.find(' ')));
        }
        return out;
    }
    // A tap on a UI element as a finger would make it: down on its centre, a frame, up.
    void Tap(const std::string& name) {
        sip::GameObject* go = h.Find(name);
        ASSERT_NE(go, nullptr) << name;
        glm::vec2 c;
        ASSERT_TRUE(sip::UI::ScreenCenterTopLeft(*go, c)) << name;
        h.TouchDown(9, c.x, c.y);
        h.Step();
        h.TouchUp(9);
        h.Step();
    }
};

}  // namespace frontend_test
