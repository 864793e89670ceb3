/*
 * Switches the game between the menu and its modes by showing one group of objects and one panel
 * and hiding the others. The two Prepare methods do this for the normal and the juice mode: true
 * enters the mode, false returns to the menu. They also bring the camera, background and leftovers
 * of the last round into the state the mode expects. A boba item message enters the normal mode
 * and then loads the chosen recipe into it. MoveToPosition is the shared way to move an object, at
 * once or over time.
 */
#include "game/shell/GameManager.h"

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/analytics/HandleFireBase.h"
#include "game/boba/CupController.h"
#include "game/boba/IngredientController.h"
#include "game/boba/StrawController.h"
#include "game/boba/TapperController.h"
#include "game/core/ItemPayload.h"
#include "game/juice/BlenderController.h"
#include "game/core/Observer.h"
#include "game/core/StringCollection.h"
#include "game/shell/AutoSpriteStretch.h"
#include "game/shell/BackgroundController.h"
#include "game/shell/CameraManager.h"
#include "game/shell/GravityManager.h"
#include "game/shell/UIGameplayScrollViewsController.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIPopupController.h"

namespace game {

void GameManager::Awake() {
    sip::Time::SetTargetFrameRate(120);
    if (HandleFireBase* fb = HandleFireBase::Instance())
        fb->LogEventWithParameterString(StringCollection::OPEN_APP, "", "");
    if (UIManager* ui = UIManager::Instance()) ui->OpenMenuPanel(true);
    // Only the boba topic is subscribed here, so cup, fruit and topping choices don't restart the
    // mode.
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
    // The first test covers a mode without a case, the second a group that isn't set in the scene.
    if (group && *group) (*group)->SetActive(state);
}

void GameManager::OpenAllPanels(Gamemode shown, bool state) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // At most one panel ends up open. Juice with true opens the juice panel and closes the other
    // two; with false all three close.
    for (Gamemode mode : {Gamemode::Normal, Gamemode::Juice, Gamemode::Buffet})
        ui->OpenGameplayPanel(mode, mode == shown && state);
}

// Undoes the offset the juice flow gives both objects for its glass view, by default 5 units down.
void GameManager::CentreCameraAndBackground() {
    if (CameraManager* camera = CameraManager::Instance())
        MoveToPosition(camera->gameObject(), glm::vec3(0.0f), 0.0f, nullptr);
    if (BackgroundController* bg = BackgroundController::Instance())
        MoveToPosition(bg->gameObject(), glm::vec3(0.0f), 0.0f, nullptr);
}

void GameManager::PrepareNormalGame(bool state) {
    OpenGameplayObject(Gamemode::Normal, state);
    OpenGameplayObject(Gamemode::Juice, false);
    OpenGameplayObject(Gamemode::Buffet, false);
    if (UIManager* ui = UIManager::Instance()) ui->OpenMenuPanel(!state);
    if (GravityManager* gravity = GravityManager::Instance()) {
        gravity->SetIsRegravity(state);
        // Leaving switches the faster gravity off. Entering doesn't touch it.
        if (!state) gravity->AccelerateGravity(state);
    }
    OpenAllPanels(Gamemode::Normal, state);
    CentreCameraAndBackground();
    if (!state) {
        // The poured drink goes with the mode: its drops are no objects of the hidden group.
        if (TapperController* c = TapperController::Instance()) c->Clean();
        // The rest prepares a new round and is needed only on entering.
        return;
    }
    if (CameraManager* camera = CameraManager::Instance()) camera->Zoom(ZoomType::In, true, nullptr);
    // Comes after the zoom, because the stretch uses the camera's current orthographic size.
    if (AutoSpriteStretch* stretch = AutoSpriteStretch::Instance()) stretch->Stretch();
    if (IngredientController* c = IngredientController::Instance()) c->Clean();
    if (TapperController* c = TapperController::Instance()) c->Clean();
    if (StrawController* c = StrawController::Instance()) c->Clean();
    if (CupController* c = CupController::Instance()) c->Clean();
    if (UIPopupController* popups = UIPopupController::Instance()) popups->ClosePopup();
    if (UIGameplayScrollViewsController* menus = UIGameplayScrollViewsController::Instance())
        menus->CloseAllMenu();
}

// Entering does not clear the last round here: UIGameplayJuiceController does that in its own
// OnEnable. Both use the origin and the wide zoom, so the view is the same whichever runs last.
void GameManager::PrepareJuiceGame(bool state) {
    OpenGameplayObject(Gamemode::Normal, false);
    OpenGameplayObject(Gamemode::Juice, state);
    OpenGameplayObject(Gamemode::Buffet, false);
    if (UIManager* ui = UIManager::Instance()) ui->OpenMenuPanel(!state);
    OpenAllPanels(Gamemode::Juice, state);
    CentreCameraAndBackground();
    if (CameraManager* camera = CameraManager::Instance())
        camera->Zoom(state ? ZoomType::Out : ZoomType::In, true, nullptr);
    if (AutoSpriteStretch* stretch = AutoSpriteStretch::Instance()) stretch->Stretch();
    // Each entry draws a picture from entries 1 and up, and leaving puts entry 0 back for the
    // menu.
    if (BackgroundController* bg = BackgroundController::Instance())
        bg->ChangeBackground(state ? BackgroundType::Random : BackgroundType::Default);
    if (!state)
        if (BlenderController* blender = BlenderController::Instance()) blender->ResetWater();
}

// With a duration above 0 the move is linear, runs in real time and returns before it is done,
// with the action following at the end. Otherwise the object jumps and the action runs before this
// returns. A null target returns without running the action.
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
    // Has to come before the recipe is loaded, because entering the mode cleans the tapper and the
    // cup.
    PrepareNormalGame(true);
    auto* recipe = dynamic_cast<const BobaItemData*>(ItemFromPayload(data));
    // The cast gives null for an item that isn't a boba recipe. The mode is then open and cleaned,
    // but no recipe is set.
    if (!recipe) return;
    TapperController::Instance()->Setup(recipe->tapperColors);
    TapperController::Instance()->SetMixing(recipe->mixing);
    // The extra cup is optional; without one, no cup is activated here.
    if (recipe->additionalCup) CupController::Instance()->ActiveCup(recipe->additionalCup->itemId);
}

}  // namespace game
