#include "content/scenes/HomeScene.h"

#include "content/GameContent.h"
#include "engine/core/GameObject.h"
#include "game/data/DataManager.h"

namespace content {

void BuildHomeScene(sip::Scene& scene) {
    auto* dm = sip::GameObject::Create("DataManager", &scene)->AddComponent<game::DataManager>();
    FillDataManager(*dm);
}

}  // namespace content
