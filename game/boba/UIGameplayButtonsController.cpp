/*
 * Drives the play toolbar: menu toggles, the way back and the photo. Each toggle handler reads the
 * real menu state through SyncFlags, flips its own flag and passes it to the scroll view
 * controller. A photo runs as a coroutine that hides the UI, requests a capture, restores the UI
 * and then shows a flash and a note. hiddenAlpha_ is shared between that coroutine and OnDisable,
 * so whichever comes first restores the opacity.
 */
#include "game/boba/UIGameplayButtonsController.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/NameClock.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/core/StringCollection.h"
#include "game/shell/GameManager.h"
#include "game/shell/UIGameplayScrollViewsController.h"
#include "game/ui/TapEvent.h"

namespace game {
namespace {

UIGameplayScrollViewsController* Menus() {
    return UIGameplayScrollViewsController::Instance();
}

void OpenMenu(ItemType type, bool state) {
    if (UIGameplayScrollViewsController* menus = Menus()) menus->OpenMenu(type, state);
}

}  // namespace

void UIGameplayButtonsController::Awake() {
    // Takes the handler as a member pointer, so one lambda serves all the buttons; an unset button
    // is skipped.
    auto wire = [this](sip::Handle<sip::Button>& button, void (UIGameplayButtonsController::*handler)()) {
        if (sip::Button* b = button.get())
            b->onClick.AddListener([this, handler] { (this->*handler)(); }, this);
    };
    wire(buttonBack, &UIGameplayButtonsController::OnButtonBackClickHandler);
    wire(buttonTopping, &UIGameplayButtonsController::OnbuttonToppingClickHandler);
    wire(buttonStraw, &UIGameplayButtonsController::OnbuttonStrawClickHandler);
    wire(buttonPhoto, &UIGameplayButtonsController::OnbuttonPhotoClickHandler);
    wire(buttonCup, &UIGameplayButtonsController::OnbuttonCupClickHandler);
}

void UIGameplayButtonsController::RestoreHiddenGroup() {
    // A negative value means nothing is hidden. Resetting it below makes a second call harmless,
    // which matters because both the photo routine and OnDisable call this.
    if (hiddenAlpha_ < 0.0f) return;
    if (sip::UIGroup* group = photoHiddenGroup.get()) group->alpha = hiddenAlpha_;
    hiddenAlpha_ = -1.0f;
}

void UIGameplayButtonsController::OnDisable() {
    RestoreHiddenGroup();
    if (sip::GameObject* flash = photoFlash.get()) flash->SetActive(false);
    if (sip::GameObject* note = photoNote.get()) note->SetActive(false);
}

void UIGameplayButtonsController::SyncFlags() {
    UIGameplayScrollViewsController* menus = Menus();
    // Without a menu controller the flags keep their last values, and the toggles work from those.
    if (!menus) return;
    isToppingsOn = menus->IsMenuOpen(ItemType::Topping);
    isStrawsOn = menus->IsMenuOpen(ItemType::Straw);
    isCupsOn = menus->IsMenuOpen(ItemType::Cup);
}

void UIGameplayButtonsController::OnButtonBackClickHandler() {
    LogTapEvent(StringCollection::GAMEPLAY_BTN_BACK_TAP);
    if (GameManager* gm = GameManager::Instance()) gm->PrepareNormalGame(false);
}

void UIGameplayButtonsController::OnbuttonToppingClickHandler() {
    LogTapEvent(StringCollection::GAMEPLAY_BTN_TOPPING_TAP);
    // Menus can change without this toolbar, so the flag is refreshed before it is flipped. If it
    // still said open for a closed menu, the first tap would only close it again.
    SyncFlags();
    isToppingsOn = !isToppingsOn;
    OpenMenu(ItemType::Topping, isToppingsOn);
}

void UIGameplayButtonsController::OnbuttonStrawClickHandler() {
    LogTapEvent(StringCollection::GAMEPLAY_BTN_STRAW_TAP);
    // With the cup menu open and straws closed, the flags become cups true and straws false; the
    // flip opens straws and the lines after it close cups. The topping menu is left alone.
    SyncFlags();
    isStrawsOn = !isStrawsOn;
    OpenMenu(ItemType::Straw, isStrawsOn);
    isCupsOn = false;
    OpenMenu(ItemType::Cup, false);
}

void UIGameplayButtonsController::OnbuttonCupClickHandler() {
    LogTapEvent(StringCollection::GAMEPLAY_BTN_GLASSES_TAP);
    SyncFlags();
    isCupsOn = !isCupsOn;
    OpenMenu(ItemType::Cup, isCupsOn);
    isStrawsOn = false;
    OpenMenu(ItemType::Straw, false);
}

void UIGameplayButtonsController::OnbuttonPhotoClickHandler() {
    LogTapEvent(StringCollection::GAMEPLAY_BTN_CAMERA_TAP);
    StartCoroutine(IETakePhoto());
}

std::string UIGameplayButtonsController::NextPhotoPath() {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(sip::LaunchOptions::Current().dataDir) / "photos";
    std::tm local = sip::NameClock::Now();
    // The format yields 15 characters for a four-digit year, plus the terminator, so 32 is ample.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
    // Two photos in the same second get their own files.
    for (int n = 1;; ++n) {
        fs::path p = dir / ("drink_" + std::string(stamp) + "_" + std::to_string(n) + ".png");
        std::error_code ec;
        // The error_code form doesn't throw, and a failed lookup returns false, which ends the
        // search with that name.
        if (!fs::exists(p, ec)) return p.string();
    }
}

sip::Routine UIGameplayButtonsController::IETakePhoto() {
    sip::RenderSystem* renderer = sip::RenderSystem::Current();
    if (!renderer) co_return;  // nothing draws the screen, so there is nothing to take
    std::string path = NextPhotoPath();
    std::error_code ec;
    // An existing folder is not an error here, so only a real failure leads to the warning branch.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!ec) {
        // The drink without the toolbar and menus over it.
        if (sip::UIGroup* group = photoHiddenGroup.get(); group && hiddenAlpha_ < 0.0f) {
            hiddenAlpha_ = group->alpha;
            group->alpha = 0.0f;
        }
        renderer->RequestCapture(path, 1);
        // Keeps the UI transparent until the frame ends; restoring it right after the request
        // would put it back within the frame being captured.
        co_await sip::Wait::EndOfFrame();
        RestoreHiddenGroup();
        sip::Log::Info("Photo saved: " + path);
    } else {
        sip::Log::Warning("The photo could not be saved" + (ec ? ": " + ec.message() : std::string()));
        co_return;
    }
    if (sip::GameObject* flash = photoFlash.get()) {
        flash->SetActive(true);
        if (auto* image = flash->GetComponent<sip::Image>()) {
            image->color.a = 0.9f;
            sip::Handle<sip::GameObject> f(flash);
            // Fades the cover from 0.9 to 0 in 0.35 seconds of real time. The completion callback
            // goes through a handle, since the cover may be gone by then.
            sip::Tweens::Float([image] { return image->color.a; }, [image](float a) { image->color.a = a; },
                               0.0f, 0.35f, image)
                .InRealTime()
                .OnComplete([f] {
                    if (sip::GameObject* go = f.get()) go->SetActive(false);
                });
        }
    }
    if (sip::GameObject* note = photoNote.get()) {
        note->SetActive(true);
        co_await sip::Wait::RealSeconds(photoNoteSeconds);
        // Looked up again after the wait, because the note may have been destroyed in the
        // meantime.
        if (sip::GameObject* n = photoNote.get()) n->SetActive(false);
    }
}

}  // namespace game
