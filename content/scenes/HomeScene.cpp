#include "content/scenes/HomeScene.h"

#include "content/GameContent.h"
#include "content/scenes/BobaMode.h"
#include "content/scenes/JuiceMode.h"
#include "content/scenes/JuicePanel.h"
#include "content/scenes/ServiceObjects.h"
#include "content/scenes/StartupDirector.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "game/data/DataManager.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameManager.h"
#include "game/shell/GravityManager.h"

namespace content {
namespace {

void AddAudioManager(sip::Scene& scene) {
    using sip::AudioClip;
    auto* go = sip::GameObject::Create("AudioManager", &scene);
    auto* am = go->AddComponent<game::AudioManager>();
    am->sound_blender_mixing = AudioClip::Find("sound_blender_mixing");
    am->sound_button_click = AudioClip::Find("sound_button_click");
    am->sound_water_spawn = AudioClip::Find("sound_water_spawn");
    am->sound_water_spill = AudioClip::Find("sound_water_spill");
    am->sound_water_drink = AudioClip::Find("sound_water_drink");
    am->sound_fruit_drop = AudioClip::Find("sound_fruit_drop");
    auto variants = [](const std::string& stem, int n) {
        std::vector<std::shared_ptr<AudioClip>> clips;
        for (int i = 1; i <= n; ++i)
            if (auto c = AudioClip::Find(stem + "_" + std::to_string(i))) clips.push_back(c);
        return clips;
    };
    am->sound_ice_spawn = variants("sound_ice_spawn", 3);
    am->sound_cup_spawn = variants("sound_cup_spawn", 2);
    am->sound_water_impact = variants("sound_water_impact", 3);
    auto* music = sip::GameObject::Create("background", go->transform())->AddComponent<sip::AudioSource>();
    music->clip = AudioClip::Find("background_music");
    music->SetLoop(true);
    music->SetVolume(0.5f);
    music->playOnAwake = true;
    am->background = music;
}

}  // namespace

void BuildHomeScene(sip::Scene& scene) {
    // The saved state first: the menu's first opening depends on its first initialisation.
    auto* dm = sip::GameObject::Create("DataManager", &scene)->AddComponent<game::DataManager>();
    FillDataManager(*dm);
    AddServiceObjects(scene);
    AddAudioManager(scene);

    auto* cameraObject = sip::GameObject::Create("Main Camera", &scene);
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cameraObject->AddComponent<sip::Camera>();
    camera->orthographicSize = 10.0f;
    camera->backgroundColor = {0.99f, 0.95f, 0.90f, 1.0f};

    sip::GameObject::Create("GravityManager", &scene)->AddComponent<game::GravityManager>();
    sip::GameObject* boba = BuildBobaMode(scene);
    sip::GameObject* juice = BuildJuiceMode(scene);
    BuildJuicePanel(sip::UI::CreateCanvas("UICanvas")->transform());
    auto* gm = sip::GameObject::Create("GameManager", &scene)->AddComponent<game::GameManager>();
    gm->GameplayNormal = boba;
    gm->GameplayJuice = juice;
    sip::GameObject::Create("StartupDirector", &scene)->AddComponent<StartupDirector>();
}

}  // namespace content
