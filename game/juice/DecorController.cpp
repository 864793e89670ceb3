/*
 * Runs the decoration step from pick to landing. A tap on the decoration row spawns the item at
 * the left end and starts an endless sweep; Update then waits for a tap on the scene and casts a
 * ray down from the decoration. A hit on the tagged collider ends the sweep and starts the drop,
 * whose completion asks for the Next button and hides the tap hint. isTappingAllowed and
 * isObjectMoving must both be set for a tap to count.
 */
#include "game/juice/DecorController.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"
#include "game/core/ItemPayload.h"
#include "game/core/Observer.h"
#include "game/core/StringCollection.h"
#include "game/juice/UIGameplayJuiceController.h"
#include "game/juice/UIGameplaySelectionViewsController.h"

namespace game {
namespace {

constexpr float kSweepSeconds = 2.0f;
constexpr float kDropSeconds = 1.0f;
constexpr float kDropRayLength = 100.0f;

}  // namespace

// Both ends are measured from this object: at x = 1 with fixedLength 4 the sweep runs from -3 to
// 5.
glm::vec3 DecorController::leftPosition() const {
    return transform().position() - glm::vec3(fixedLength, 0.0f, 0.0f);
}

glm::vec3 DecorController::rightPosition() const {
    return transform().position() + glm::vec3(fixedLength, 0.0f, 0.0f);
}

void DecorController::Awake() {
    Observer::Instance()->AddObserver(
        ItemTopic(ItemType::Decor), CallBackObserver::Bind(this, &DecorController::OnItemButtonClickHandler));
}

void DecorController::OnDestroy() {
    if (Observer::InstanceExists())
        Observer::Instance()->RemoveObserver(
            ItemTopic(ItemType::Decor),
            CallBackObserver::Bind(this, &DecorController::OnItemButtonClickHandler));
}

void DecorController::Clean() {
    // Works on a copy of the child list, so destroying objects can't disturb the loop.
    std::vector<sip::Transform*> children = transform().children();
    for (sip::Transform* c : children) sip::Engine::Get().Destroy(c->gameObject());
}

void DecorController::OnItemButtonClickHandler(const Payload& param) {
    const ItemData* item = ItemFromPayload(param);
    if (!item) return;
    sip::GameObject* tpl = item->itemTemplate.get();
    if (!tpl) return;
    // Spawned at the left end because the sweep runs from the current position to the right one,
    // and parented here so that Clean finds it.
    currentDecor = sip::Engine::Get().Instantiate(*tpl, leftPosition(), 0.0f, &transform());
    if (!currentDecor) return;
    StartSweep();
    UIGameplayJuiceController::Instance()->OpenTap(true);
    UIGameplaySelectionViewsController::Instance()->OpenDecorOption(false);
    isTappingAllowed = true;
}

void DecorController::StartSweep() {
    isObjectMoving = true;
    movingTween = sip::Tweens::MoveTo(currentDecor->transform(), rightPosition(), kSweepSeconds);
    // Yoyo with -1 loops goes back and forth until Update kills the tween.
    movingTween.WithEasing(sip::Easing::InOutSine).WithLoops(-1, sip::LoopMode::Yoyo).InRealTime();
}

void DecorController::Update() {
    if (!isTappingAllowed || !isObjectMoving) return;
    if (!sip::Input::GetMouseButtonDown(0) || sip::UI::IsPointerOverUI()) return;
    // A reset of the flow may have removed the decoration while it swept.
    sip::GameObject* decor = currentDecor.get();
    sip::PhysicsWorld* world = sip::PhysicsWorld::Current();
    if (!decor || !world) return;
    glm::vec3 from = decor->transform().position();
    // Colliders without the tag are passed over, and the first tagged hit is the landing point. If
    // there is none, the tap has no effect and the sweep goes on.
    for (const sip::RaycastHit2D& hit : world->RaycastAll({from.x, from.y}, {0.0f, -1.0f}, kDropRayLength)) {
        sip::Collider2D* collider = hit.collider.get();
        if (!collider || !collider->gameObject()->CompareTag(colliderTag)) continue;
        // The sweep must end before the drop begins, or two tweens would write the same position.
        movingTween.Kill();
        isObjectMoving = false;
        isTappingAllowed = false;
        MoveObjectToCup({hit.point.x, hit.point.y, 0.0f});
        return;
    }
}

void DecorController::MoveObjectToCup(glm::vec3 target) {
    sip::Tweens::MoveTo(currentDecor->transform(), target, kDropSeconds)
        .WithEasing(sip::Easing::OutQuart)
        .OnComplete([] {
            if (Observer* bus = Observer::Instance()) bus->Notify(StringCollection::EVENT_SHOW_BUTTON_NEXT);
            UIGameplayJuiceController::Instance()->OpenTap(false);
        });
}

}  // namespace game
