#include "content/kit/SceneKit.h"

#include "content/Art.h"
#include "engine/render/SpriteRenderer.h"

namespace content {

sip::GameObject* Child(sip::GameObject* parent, const std::string& name, glm::vec2 local) {
    sip::GameObject* go = sip::GameObject::Create(name, parent->transform());
    go->transform().SetLocalPosition({local.x, local.y, 0.0f});
    return go;
}

sip::SpriteRenderer* AddSprite(sip::GameObject* go, const std::string& picture, int sortingOrder) {
    auto* r = go->AddComponent<sip::SpriteRenderer>();
    r->sprite = Art(picture);
    r->sortingOrder = sortingOrder;
    return r;
}

}  // namespace content
