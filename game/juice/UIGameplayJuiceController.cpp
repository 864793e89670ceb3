/*
 * Runs the juice game as a step counter that only moves forward on a Next press. A press applies
 * the change from the current step to the following one and hides Next, which stays hidden until a
 * bus message such as a cup, fruit or topping choice shows it again. ResetUI returns the counter,
 * hints, rows, blender and view to the first step, both on enabling and on Again. The other juice
 * controllers are reached through their singletons, mostly without a null check, so they must
 * exist before this object is enabled.
 */
#include "game/juice/UIGameplayJuiceController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/ads/AdsManager.h"
#include "game/analytics/HandleFireBase.h"
#include "game/boba/IngredientController.h"
#include "game/core/Observer.h"
#include "game/core/StringCollection.h"
#include "game/juice/BlenderController.h"
#include "game/juice/DecorController.h"
#include "game/juice/FruitController.h"
#include "game/juice/UIGameplaySelectionViewsController.h"
#include "game/shell/AutoSpriteStretch.h"
#include "game/shell/BackgroundController.h"
#include "game/shell/CameraManager.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameManagerJuice.h"
#include "game/shell/GravityManager.h"

namespace game {
namespace {

// An unset handle arrives here as null, so a scene that lacks one of the overlays still runs
// through all steps.
void SetShown(sip::GameObject* object, bool state) {
    if (object) object->SetActive(state);
}

// The topics that may show Next again, with the handler each one calls.
std::vector<std::pair<std::string, void (UIGameplayJuiceController::*)(const Payload&)>> Subscriptions() {
    using C = UIGameplayJuiceController;
    // Awake subscribes from this list and OnDestroy builds its bindings afresh from it, so a topic
    // added here is subscribed and removed together.
    return {{StringCollection::EVENT_HIDE_ENJOY, &C::OnEventHandlingEnjoyHidden},
            {StringCollection::EVENT_SHOW_BUTTON_NEXT, &C::OnEventHandlingButtonNext},
            {ItemTopic(ItemType::Cup), &C::OnEventHandlingButtonNext},
            {ItemTopic(ItemType::Fruit), &C::OnEventHandlingButtonNext},
            {ItemTopic(ItemType::Topping), &C::OnEventHandlingButtonNext},
            {StringCollection::EVENT_GLASS_FULL, &C::OnEventHandlingGlassFull}};
}

void ShowInterstitial() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial(false);
}

}  // namespace

void UIGameplayJuiceController::Awake() {
    for (auto& [topic, handler] : Subscriptions())
        Observer::Instance()->AddObserver(topic, CallBackObserver::Bind(this, handler));
    if (sip::Button* b = buttonBack.get())
        b->onClick.AddListener([this] { OnButtonBackClickHandler(); }, this);
    if (sip::Button* b = buttonNext.get())
        b->onClick.AddListener([this] { OnNextButtonClickHandler(); }, this);
    if (sip::Button* b = buttonAgain.get())
        b->onClick.AddListener([this] { OnAgainButtonClickHandler(); }, this);
}

void UIGameplayJuiceController::OnDestroy() {
    // With the bus already gone there is nothing to unsubscribe from, so its instance is not asked
    // for.
    if (!Observer::InstanceExists()) return;
    for (auto& [topic, handler] : Subscriptions())
        Observer::Instance()->RemoveObserver(topic, CallBackObserver::Bind(this, handler));
}

void UIGameplayJuiceController::OnEnable() {
    ResetUI();
}

void UIGameplayJuiceController::OpenNextButton(bool state) {
    if (sip::Button* b = buttonNext.get()) b->gameObject()->SetActive(state);
}

void UIGameplayJuiceController::OpenHold(bool state) {
    SetShown(objectHold.get(), state);
}

void UIGameplayJuiceController::OpenTap(bool state) {
    SetShown(objectTap.get(), state);
}

void UIGameplayJuiceController::OpenEnjoy(bool state) {
    SetShown(objectEnjoy.get(), state);
}

void UIGameplayJuiceController::OpenAgain(bool state) {
    SetShown(objectAgain.get(), state);
}

void UIGameplayJuiceController::OpenFull(bool state) {
    SetShown(objectFull.get(), state);
}

void UIGameplayJuiceController::OnEventHandlingGlassFull(const Payload&) {
    // Only while fruits go into the glass: steps 1 to 4. The hold hint gives way to it.
    if (progressCounter < 1 || progressCounter > 4) return;
    OpenHold(false);
    // The notice stays up until the following Next press or ResetUI closes it.
    OpenFull(true);
}

void UIGameplayJuiceController::FrameView(glm::vec3 position, bool close) {
    GameManager* gm = GameManager::Instance();
    if (CameraManager* camera = CameraManager::Instance()) {
        camera->Zoom(close ? ZoomType::In : ZoomType::Out, true, nullptr);
        // A duration of 0 moves at once. The background goes to the same point below, so the
        // picture stays behind the view.
        if (gm) gm->MoveToPosition(camera->gameObject(), position, 0.0f, nullptr);
    }
    // Must follow the zoom, because the stretch scales the picture by the main camera's current
    // orthographic size.
    if (AutoSpriteStretch* stretch = AutoSpriteStretch::Instance()) stretch->Stretch();
    if (BackgroundController* bg = BackgroundController::Instance())
        if (gm) gm->MoveToPosition(bg->gameObject(), position, 0.0f, nullptr);
}

void UIGameplayJuiceController::ResetUI() {
    progressCounter = 0;
    // Hidden before the glass row opens: that opening selects its first slot at once, and a cup
    // message sent then must be able to show Next again.
    OpenNextButton(false);
    FruitController::Instance()->Clean();
    DecorController::Instance()->Clean();
    IngredientController::Instance()->Clean();
    OpenHold(false);
    OpenTap(false);
    OpenEnjoy(false);
    OpenAgain(false);
    OpenFull(false);
    UIGameplaySelectionViewsController* rows = UIGameplaySelectionViewsController::Instance();
    rows->OpenGlassOption(true);
    rows->OpenFruitOption(false);
    rows->OpenToppingOption(false);
    rows->OpenDecorOption(false);
    GravityManager::Instance()->AccelerateGravity(false);
    GameManagerJuice::Instance()->SetBlenderObject(true);
    BlenderController::Instance()->ResetWater();
    BlenderController::Instance()->SetAllowMixing(false);
    FrameView(glm::vec3(0.0f), false);
    // Reads the counter, so it has to run after the counter went back to 0.
    ApplyStepMixing();
}

// Clamps the step into the list. With three entries, step 1 takes entry 1 and step 5 takes min(5,
// 2) = entry 2, the last one. An empty list gives 0.
void UIGameplayJuiceController::ApplyStepMixing() {
    float mixing = 0.0f;
    if (!stepMixing.empty())
        mixing =
            stepMixing[std::min(static_cast<size_t>(std::max(progressCounter, 0)), stepMixing.size() - 1)];
    BlenderController::Instance()->SetMixing(mixing);
}

void UIGameplayJuiceController::OnEventHandlingEnjoyHidden(const Payload&) {
    OpenEnjoy(false);
}

void UIGameplayJuiceController::OnEventHandlingButtonNext(const Payload&) {
    // At step 9 the flow is over and Again takes the place of Next, so a late message must not
    // bring Next back.
    if (progressCounter != kLastStep) OpenNextButton(true);
}

void UIGameplayJuiceController::OnNextButtonClickHandler() {
    ShowInterstitial();
    OpenNextButton(false);
    // Keeps the counter from passing 9, the value kLastStep is compared with.
    if (progressCounter > 8) return;
    OpenFull(false);
    UIGameplaySelectionViewsController* rows = UIGameplaySelectionViewsController::Instance();
    BlenderController* blender = BlenderController::Instance();
    // The case is the step being left, not the one being entered. A press at step 1 closes the
    // fruit row and allows mixing, and the blending then happens while the counter is 2.
    switch (progressCounter) {
        case 0:
            rows->OpenGlassOption(false);
            rows->OpenFruitOption(true);
            break;
        case 1:
        case 3:
            OpenHold(true);
            rows->OpenFruitOption(false);
            blender->SetAllowMixing(true);
            break;
        case 2:
            OpenHold(false);
            rows->OpenFruitOption(true);
            blender->SetAllowMixing(false);
            break;
        // The second blending ends here. The fruits and the blender go away, and the view closes
        // in on the glass, where it stays until ResetUI frames the wide view again.
        case 4:
            OpenHold(false);
            FruitController::Instance()->Clean();
            GameManagerJuice::Instance()->SetBlenderObject(false);
            blender->SetAllowMixing(false);
            FrameView(targetPosition, true);
            rows->OpenToppingOption(true);
            break;
        // Toppings are chosen twice. Opening the row draws its items anew, so the second round
        // gets a new offer.
        case 5:
            rows->OpenToppingOption(false);
            rows->OpenToppingOption(true);
            break;
        case 6:
            rows->OpenToppingOption(false);
            rows->OpenDecorOption(true);
            break;
        case 7:
            OpenEnjoy(true);
            // The faster gravity lasts for step 8 only: the press that leaves it switches it off,
            // and so does ResetUI.
            GravityManager::Instance()->AccelerateGravity(true);
            break;
        case 8:
            OpenEnjoy(false);
            OpenAgain(true);
            GravityManager::Instance()->AccelerateGravity(false);
            break;
    }
    // Counted up before the mixing rate is set, so that the rate is the new step's.
    ++progressCounter;
    ApplyStepMixing();
}

void UIGameplayJuiceController::OnButtonBackClickHandler() {
    if (HandleFireBase* fb = HandleFireBase::Instance())
        fb->LogEventWithParameterString(StringCollection::GAMEPLAY_BTN_BACK_TAP, "", "");
    // The step and hints are left as they are; OnEnable resets them when this object is enabled
    // again.
    GameManager::Instance()->PrepareJuiceGame(false);
}

void UIGameplayJuiceController::OnAgainButtonClickHandler() {
    ShowInterstitial();
    IngredientController::Instance()->Clean();
    ResetUI();
}

}  // namespace game
