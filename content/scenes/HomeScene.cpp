/*
 * Puts the playable scene together: sounds, cameras, the boba and juice groups, an empty buffet
 * group, the front-end panels and then the GameManager, which is handed the three groups. The
 * order matters, because creating GameManager opens the menu and so relies on what was built
 * before it. The mode groups are still inactive when they are handed over.
 */
#include "content/scenes/HomeScene.h"

#include "content/GameContent.h"
#include "content/kit/SceneKit.h"
#include "content/scenes/BobaMode.h"
#include "content/scenes/JuiceMode.h"
#include "content/scenes/LaunchObjects.h"
#include "content/scenes/ShellObjects.h"
#include "content/scenes/StartupDirector.h"
#include "content/ui/EscapeKey.h"
#include "content/ui/FrontEnd.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/boba/screenshot.h"
#include "game/data/DataManager.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameManagerBuffet.h"
#include "game/shell/GravityManager.h"

namespace content {
namespace {

void AddAudioManager(sip::Scene& scene) {
    using sip::AudioClip;
    auto* am = AddObject<game::AudioManager>(scene, "AudioManager");
    am->sound_blender_mixing = AudioClip::Find("sound_blender_mixing");
    am->sound_button_click = AudioClip::Find("sound_button_click");
    am->sound_water_spawn = AudioClip::Find("sound_water_spawn");
    am->sound_water_spill = AudioClip::Find("sound_water_spill");
    am->sound_water_drink = AudioClip::Find("sound_water_drink");
    am->sound_fruit_drop = AudioClip::Find("sound_fruit_drop");
    // Collects the clips named stem_1 to stem_n: for sound_cup_spawn and 2 it tries
    // sound_cup_spawn_1 and sound_cup_spawn_2. A clip that is not found is left out, so the list
    // can be shorter than n, or empty.
    auto variants = [](const std::string& stem, int n) {
        std::vector<std::shared_ptr<AudioClip>> clips;
        for (int i = 1; i <= n; ++i)
            if (auto c = AudioClip::Find(stem + "_" + std::to_string(i))) clips.push_back(c);
        return clips;
    };
    am->sound_ice_spawn = variants("sound_ice_spawn", 3);
    am->sound_cup_spawn = variants("sound_cup_spawn", 2);
    am->sound_water_impact = variants("sound_water_impact", 3);
    auto* music = Child(am->gameObject(), "background")->AddComponent<sip::AudioSource>();
    music->clip = AudioClip::Find("background_music");
    music->SetLoop(true);
    music->SetVolume(0.5f);
    music->playOnAwake = true;
    am->background = music;
}

}  // namespace

void BuildHomeScene(sip::Scene& scene) {
    // Made by the boot scene, unless `--start` skipped it.
    if (!LaunchObjectsExist()) AddLaunchObjects(scene);
    AddAudioManager(scene);

    AddCamerasAndBackground(scene);

    AddObject<game::GravityManager>(scene, "GravityManager");
    sip::GameObject* boba = BuildBobaMode(scene);
    AddCupSparkles(*boba);
    sip::GameObject* juice = BuildJuiceMode(scene);
    // The buffet group gets no children here; it gives GameManager a third object to hold beside
    // the other two.
    sip::GameObject* buffet = sip::GameObject::Create("GameplayBuffet", &scene);
    buffet->SetActive(false);
    AddObject<game::GameManagerBuffet>(scene, "GameManagerBuffet");
    ui::BuildFrontEnd(scene);

    // Last: its creation opens the menu, which needs the saved state, the panels and the ads.
    auto* gmObject = sip::GameObject::Create("GameManager", &scene);
    // Inactive while the component is added, so GameManager does not wake with its three groups
    // still unset; SetActive(true) below lets it start.
    gmObject->SetActive(false);
    auto* gm = gmObject->AddComponent<game::GameManager>();
    gm->GameplayNormal = boba;
    gm->GameplayJuice = juice;
    gm->GameplayBuffet = buffet;
    gmObject->SetActive(true);
    AddObject<game::screenshot>(scene, "screenshot");
    AddObject<StartupDirector>(scene, "StartupDirector");
    AddObject<ui::EscapeKey>(scene, "EscapeKey");
}

}  // namespace content
