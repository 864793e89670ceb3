#include "game/shell/GameManager.h"

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/analytics/HandleFireBase.h"
#include "game/boba/CupController.h"
#include "game/boba/IngredientController.h"
#include "game/boba/StrawController.h"
#include "game/boba/TapperController.h"
#include "game/core/ItemPayload.h"
#include "game/core/Observer.h"
#include "game/core/StringCollection.h"
#include "game/shell/GravityManager.h"

namespace game {

void GameManager::Awake() {
    sip::Time::SetTargetFrameRate(120);
    if (HandleFireBase* fb = HandleFireBase::Instance())
        fb->LogEventWithParameterString(StringCollection::OPEN_APP, "", "");
    itemClicks_ = Observer::Instance()->AddObserver(
        ItemTopic(ItemType::Boba), CallBackObserver::Bind(this, &GameManager::OnItemButtonClickHandler));
}

void GameManager::OpenGameplayObject(Gamemode mode, bool state) {
    sip::Handle<sip::GameObject>* group = nullptr;
    switch (mode) {
        case Gamemode::Normal:
            group = &GameplayNormal;
            break;
        case Gamemode::Juice:
            group = &GameplayJuice;
            break;
        case Gamemode::Buffet:
            group = &GameplayBuffet;
            break;
    }
    if (group && *group) (*group)->SetActive(state);
}

void GameManager::PrepareNormalGame(bool state) {
    OpenGameplayObject(Gamemode::Normal, state);
    OpenGameplayObject(Gamemode::Juice, false);
    OpenGameplayObject(Gamemode::Buffet, false);
    GravityManager::Instance()->SetIsRegravity(state);
    if (!state) GravityManager::Instance()->AccelerateGravity(state);
    if (!state) return;
    IngredientController::Instance()->Clean();
    TapperController::Instance()->Clean();
    StrawController::Instance()->Clean();
    CupController::Instance()->Clean();
}

void GameManager::PrepareJuiceGame(bool state) {
    OpenGameplayObject(Gamemode::Normal, false);
    OpenGameplayObject(Gamemode::Juice, state);
    OpenGameplayObject(Gamemode::Buffet, false);
}

void GameManager::MoveToPosition(sip::GameObject* target, glm::vec3 targetPosition, float Duration,
                                 std::function<void()> onCompleteAction) {
    if (!target) return;
    if (Duration > 0.0f) {
        auto tween = sip::Tweens::MoveTo(target->transform(), targetPosition, Duration);
        tween.WithEasing(sip::Easing::Linear).InRealTime();
        if (onCompleteAction) tween.OnComplete(std::move(onCompleteAction));
        return;
    }
    target->transform().SetPosition(targetPosition);
    if (onCompleteAction) onCompleteAction();
}

void GameManager::OnItemButtonClickHandler(const Payload& data) {
    PrepareNormalGame(true);
    auto* recipe = dynamic_cast<const BobaItemData*>(ItemFromPayload(data));
    if (!recipe) return;
    TapperController::Instance()->Setup(recipe->tapperColors);
    if (recipe->additionalCup) CupController::Instance()->ActiveCup(recipe->additionalCup->itemId);
}

}  // namespace game
