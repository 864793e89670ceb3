/*
 * Checks the JSON document that describes the running engine: first its fields and values for a
 * scene built to give known answers, then how contributors change it. StateDump::Build takes no
 * arguments and reads the live engine, so each test keeps a harness in scope around its calls.
 * Contributors are registered by name for the whole process and run as part of Build, so the
 * second test withdraws its own before it ends.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/StateDump.h"
#include "engine/core/Layers.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/harness/HeadlessHarness.h"

using namespace sip;
using nlohmann::json;

namespace {

// Has no behaviour; it is there so that its class name can turn up in the component lists.
class Marker : public Component {
    SIP_COMPONENT(Marker)
};

TEST(StateDump, HasEveryFieldWithTheRightShape) {
    HeadlessHarness h;
    h.engine().AddSystem<HapticsSystem>(std::make_unique<RecordingHaptics>());
    // Added before Boot because the AudioSource created there starts playing on awake and needs an
    // audio system to play it.
    h.engine().AddSystem<AudioSystem>(AudioSystem::Mode::Silent);
    h.Boot("Home", [](Scene&) {
        auto* root = GameObject::Create("Canvas");
        // The parent's scale makes world and local values differ: the child's local position (1,
        // 2, 3) becomes (2, 4, 3) in the world, and its scale reads (2, 2, 1) while its local
        // scale stays at 1.
        root->transform().SetLocalScale({2, 2, 1});
        auto* child = GameObject::Create("buttonPlay", root->transform());
        child->transform().SetLocalPosition({1, 2, 3});
        child->transform().SetLocalRotation(30.0f);
        child->SetTag("Player");
        child->SetLayer(5);
        child->AddComponent<Marker>();
        // A second component of the same type, switched off, shows that "components" lists both
        // while "disabled" names just this one.
        child->AddComponent<Marker>()->SetEnabled(false);
        auto* hidden = GameObject::Create("popPolicy", root->transform());
        hidden->SetActive(false);
        auto* music = GameObject::Create("AudioManager");
        auto* src = music->AddComponent<AudioSource>();
        // Three steps last only 0.025 s, so a clip of 10 s is still playing when the dump is
        // built.
        src->clip = AudioClip::Silent("music", 10.0f);
        src->SetLoop(true);
        src->SetMute(true);
        src->playOnAwake = true;
    });
    h.engine().prefs().SetInt("hasSound", 1);
    h.engine().prefs().SetString("lockedCupIds", "1,2");
    Haptics::PlayPattern(HapticKind::MediumImpact);
    // Has to be still running three frames later, when the dump reports it as continuous. It does
    // not add to the impact count, which stays at 1 from the call above.
    Haptics::PlayContinuous({0.2f, 0.2f, 10000.0f, HapticKind::SoftImpact, true});
    h.Step(3);

    json d = StateDump::Build();
    // Sections with nothing to report are still present, as empty arrays, zeros or null values, so
    // a reader can use a key without testing for it.
    for (const char* key : {"time", "realtime", "timeScale", "gravity", "objects", "cameras", "audio",
                            "haptics", "liquid", "ads", "popups", "prefs"})
        EXPECT_TRUE(d.contains(key)) << key;
    EXPECT_NEAR(d["realtime"].get<double>(), 3.0 / 120.0, 1e-9);
    EXPECT_EQ(d["timeScale"], 1.0);
    // No physics system was added and the scene has no camera, so gravity and cameras show their
    // empty values.
    EXPECT_EQ(d["gravity"], json::array({0.0, 0.0}));
    EXPECT_EQ(d["cameras"], json::array());
    EXPECT_EQ(d["liquid"], json::array());
    EXPECT_EQ(d["popups"], json::array());
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    EXPECT_EQ(d["ads"], (json{{"banner", false}, {"mrec", false}, {"fullscreen", nullptr}}));
    EXPECT_EQ(d["prefs"], (json{{"hasSound", 1}, {"lockedCupIds", "1,2"}}));
    EXPECT_EQ(d["haptics"]["continuous"], true);
    EXPECT_EQ(d["haptics"]["choke"], false);
    EXPECT_EQ(d["haptics"]["impacts"], 1);
    EXPECT_EQ(d["audio"], (json::array({{{"clip", "music"},
                                         {"loop", true},
                                         {"id", -1},
                                         {"muted", true},
                                         {"volume", 1.0},
                                         {"path", "Home/AudioManager"}}})));
    // Every start counts, also of sounds that have ended since.
    auto* src = h.Find("AudioManager")->GetComponent<AudioSource>();
    // The first start came from playOnAwake at boot, so this one brings the count to 2, and the
    // Stop after it must not lower it.
    src->Play();
    src->Stop();
    EXPECT_EQ(StateDump::Build()["audioPlays"], (json{{"music", 2}}));

    // Hierarchy order, inactive objects included, world values.
    std::vector<std::string> paths;
    // The document was built before the Play and Stop above and is a snapshot, so they do not
    // affect it.
    for (auto& o : d["objects"]) paths.push_back(o["path"]);
    EXPECT_EQ(paths, (std::vector<std::string>{"Home/Canvas", "Home/Canvas/buttonPlay",
                                               "Home/Canvas/popPolicy", "Home/AudioManager"}));
    // Index 1 follows from the order just checked: a parent comes first, then its children, then
    // the next root. The reference points into the document and is valid as long as that stays
    // unchanged.
    const json& button = d["objects"][1];
    EXPECT_EQ(button["position"], json::array({2.0, 4.0, 3.0}));
    EXPECT_NEAR(button["rotation"].get<double>(), 30.0, 1e-4);
    EXPECT_EQ(button["scale"], json::array({2.0, 2.0, 1.0}));
    EXPECT_EQ(button["localScale"], json::array({1.0, 1.0, 1.0}));
    EXPECT_EQ(button["tag"], "Player");
    EXPECT_EQ(button["layer"], Layers::LayerToName(5));
    EXPECT_EQ(button["components"], json::array({"Marker", "Marker"}));
    EXPECT_EQ(button["disabled"], json::array({"Marker"}));
    EXPECT_EQ(d["objects"][0]["disabled"], json::array());
    EXPECT_EQ(button["activeSelf"], true);
    EXPECT_EQ(d["objects"][2]["activeSelf"], false);
    EXPECT_EQ(d["objects"][2]["active"], false);
}

TEST(StateDump, ContributorsFillAndAmendSections) {
    HeadlessHarness h;
    StateDump::Contribute("physics", [](json& d) { d["gravity"] = json::array({0.0, -9.81}); });
    // Works on a document whose sections are already filled in: it changes one haptics field and
    // leaves the others, and appends to the popups array.
    StateDump::Contribute("shell", [](json& d) {
        d["haptics"]["choke"] = true;
        d["popups"].push_back("popChooseBoba");
    });
    // The same name is used again; the later value is the one dumped, and a single Withdraw is
    // enough to bring the default back.
    StateDump::Contribute("physics", [](json& d) { d["gravity"] = json::array({1.0, -9.0}); });
    json d = StateDump::Build();
    EXPECT_EQ(d["gravity"], json::array({1.0, -9.0}));
    EXPECT_EQ(d["haptics"]["choke"], true);
    EXPECT_EQ(d["popups"], json::array({"popChooseBoba"}));
    // Registrations are not tied to the harness, so without these calls they would also change the
    // dumps of later tests.
    StateDump::Withdraw("physics");
    StateDump::Withdraw("shell");
    EXPECT_EQ(StateDump::Build()["gravity"], json::array({0.0, 0.0}));
}

}  // namespace
