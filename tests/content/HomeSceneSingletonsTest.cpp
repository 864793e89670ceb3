#include <gtest/gtest.h>

#include "content/scenes/ServiceObjects.h"
#include "engine/harness/HeadlessHarness.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/HandleAppsflyer.h"
#include "game/analytics/HandleFireBase.h"
#include "game/core/Singleton.h"
#include "sdk/core/Services.h"

using namespace sip;

namespace {

// A controller of the scene itself, like the home scene's managers.
class SceneController : public game::Singleton<SceneController> {
    SIP_COMPONENT(SceneController)
};

// A singleton made on demand, like the event bus.
class OnDemand : public game::Singleton<OnDemand> {
    SIP_COMPONENT(OnDemand)
};

class Reader : public Component {
    SIP_COMPONENT(Reader)
  public:
    void Awake() override { OnDemand::Instance(); }
};

// Holds what the home scene holds, singleton-wise: the service objects, a controller of its own
// and a reader of an on-demand singleton.
void BuildSingletonScene(Scene& scene) {
    content::AddServiceObjects(scene);
    GameObject::Create("SceneController", &scene)->AddComponent<SceneController>();
    GameObject::Create("Reader", &scene)->AddComponent<Reader>();
}

TEST(HomeSceneSingletons, LoadingAgainKeepsTheFirstInstancesAndLogsEachDuplicateOnce) {
    HeadlessHarness h;
    h.engine().AddSystem<sdk::Services>(sdk::ServicesConfig{}).SetNetworkProbe([] { return true; });
    h.Boot("Home", BuildSingletonScene);
    h.Step();
    game::AdsManager* ads = game::AdsManager::Instance();
    game::HandleFireBase* analytics = game::HandleFireBase::Instance();
    game::HandleAppsflyer* attribution = game::HandleAppsflyer::Instance();
    OnDemand* onDemand = OnDemand::Instance();
    ASSERT_TRUE(ads && analytics && attribution && onDemand);
    ASSERT_TRUE(SceneController::Instance());
    h.log().Clear();

    SceneManager::LoadScene("Home");
    h.Step(2);

    EXPECT_EQ(game::AdsManager::Instance(), ads);
    EXPECT_EQ(game::HandleFireBase::Instance(), analytics);
    EXPECT_EQ(game::HandleAppsflyer::Instance(), attribution);
    EXPECT_EQ(OnDemand::Instance(), onDemand);
    EXPECT_EQ(h.engine().FindObjectsOfType<game::AdsManager>().size(), 1u);
    EXPECT_EQ(h.engine().FindObjectsOfType<game::HandleFireBase>().size(), 1u);
    EXPECT_EQ(h.engine().FindObjectsOfType<game::HandleAppsflyer>().size(), 1u);
    EXPECT_EQ(h.engine().FindObjectsOfType<OnDemand>().size(), 1u);
    // The scene's own controller died with the first load and does not come back.
    EXPECT_EQ(SceneController::Instance(), nullptr);
    EXPECT_EQ(
        h.log().lines(),
        (std::vector<std::string>{
            "[warning] [SINGLETON] There is more than one instance of class AdsManager in the scene!",
            "[warning] [SINGLETON] There is more than one instance of class HandleFireBase in the scene!",
            "[warning] [SINGLETON] There is more than one instance of class HandleAppsflyer in the scene!",
            "[debug] [<color=red>Singleton</color>] Instance SceneController already destroyed on "
            "application quit. Won't create again - returning null.",
        }));
}

}  // namespace
