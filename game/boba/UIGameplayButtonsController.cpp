/*
 * Turns toolbar taps into menu changes, an exit from the mode and saved photos of the scene. A
 * menu tap first rereads what is really open, then flips its own flag and tells the menus
 * controller. A photo passes through callbacks: the tap requests a capture, the capture's callback
 * starts the flash and hands the picture on for writing, and the result ends in the log and in a
 * timed note. Those callbacks can outlive the component, so they reach it through a handle.
 */
#include "game/boba/UIGameplayButtonsController.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/NameClock.h"
#include "engine/render/CaptureWriter.h"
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

void UIGameplayButtonsController::OnDisable() {
    // Without this reset, a capture still pending when the mode is left could block the first
    // photo after it is entered again.
    photoWaiting_ = false;
    for (auto* go : {photoFlash.get(), photoNote.get(), photoFailedNote.get()})
        if (go) go->SetActive(false);
}

void UIGameplayButtonsController::SyncFlags() {
    UIGameplayScrollViewsController* menus = Menus();
    // With no menus controller the flags keep their last values, and the toggles just flip them.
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
    SyncFlags();
    isToppingsOn = !isToppingsOn;
    OpenMenu(ItemType::Topping, isToppingsOn);
}

void UIGameplayButtonsController::OnbuttonStrawClickHandler() {
    LogTapEvent(StringCollection::GAMEPLAY_BTN_STRAW_TAP);
    // Must come before the flip. If the straw menu was closed elsewhere, a stale true would flip
    // to false and the tap would open nothing; the reread false flips to true and opens it.
    SyncFlags();
    isStrawsOn = !isStrawsOn;
    OpenMenu(ItemType::Straw, isStrawsOn);
    // The cup menu closes on every straw tap, also on the one that closes the straws, so the two
    // are never left open together by this handler.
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
    // Fingers lifted from the button in one frame are one tap: one photo.
    if (photoWaiting_) return;
    sip::RenderSystem* renderer = sip::RenderSystem::Current();
    if (!renderer) return;  // nothing draws the screen, so there is nothing to take
    // Set only after the renderer check, because the capture callback is what clears it: set
    // earlier, a missing renderer would leave it true and later taps would be ignored until
    // OnDisable.
    photoWaiting_ = true;
    sip::Handle<UIGameplayButtonsController> self(this);
    renderer->RequestCapture(1, sip::RenderSystem::CaptureScope::Scene,
                             [self](sip::SurfacePtr picture, const std::string& error) {
        UIGameplayButtonsController* me = self.get();
        // Cleared before the picture is examined, so a failed capture also frees the button for
        // another try.
        if (me) me->photoWaiting_ = false;
        // Logs the result even when the component is gone; only the note on screen needs it alive.
        auto outcome = [self](const sip::AtomicFile::Result& result) {
            if (result.ok)
                sip::Log::Info("Photo saved: " + result.path);
            else
                sip::Log::Warning("The photo could not be saved: " + result.error);
            if (UIGameplayButtonsController* c = self.get()) c->ShowPhotoOutcome(result);
        };
        if (!picture) {
            // The prefixed text is for the log, the bare error is the cause shown to the player.
            outcome({false, {}, "cannot take the picture: " + error, error});
            return;
        }
        // The flash follows a successful capture but does not wait for the file, so a failed write
        // still flashes and then shows the failure note.
        if (me) me->Flash();
        std::tm local = sip::NameClock::Now();
        // Eight date digits, an underscore and six time digits take 15 characters plus the
        // terminator, well inside the buffer.
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
        sip::CaptureFile file;
        file.picture = std::move(picture);
        file.folder = {PhotoFolder(), true, true};
        file.name = "drink_" + std::string(stamp);
        // The lambda owns a copy of the stamp, since the local buffer is gone if the writer asks
        // for a name after this callback returns. Photos taken within the same second share the
        // stamp and differ only in n.
        file.nameFor = [s = std::string(stamp)](int n) { return PhotoName(s, n); };
        file.removeTemporaries = true;
        // With no writer running, the file is written right here and its result goes through the
        // same outcome path.
        if (sip::CaptureWriter* writer = sip::CaptureWriter::Current())
            writer->Write(std::move(file), outcome);
        else
            outcome(file.Write());
    });
}

std::string UIGameplayButtonsController::PhotoFolder() {
    const std::string& data = sip::LaunchOptions::Current().dataDir;
    // Without a data folder the path is relative, so photos land below the working directory.
    return data.empty() ? "photos" : (std::filesystem::path(data) / "photos").string();
}

std::string UIGameplayButtonsController::PhotoName(const std::string& stamp, int n) {
    return "drink_" + stamp + "_" + std::to_string(n) + ".png";
}

std::string UIGameplayButtonsController::ShownPath(const std::string& path) {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return path;
    // Trailing slashes are dropped so the prefix test lines up: HOME "/home/me/" becomes
    // "/home/me", and "/home/me/photos/a.png" is shown as "~/photos/a.png".
    std::string h = home;
    while (h.size() > 1 && h.back() == '/') h.pop_back();
    // The character after the prefix must be a slash, otherwise "/home/menu/a.png" would be
    // shortened by mistake for the home "/home/me".
    if (path.size() > h.size() && path.compare(0, h.size(), h) == 0 && path[h.size()] == '/')
        return "~" + path.substr(h.size());
    return path;
}

void UIGameplayButtonsController::Flash() {
    sip::GameObject* flash = photoFlash.get();
    if (!flash || !gameObject()->activeInHierarchy()) return;
    flash->SetActive(true);
    if (auto* image = flash->GetComponent<sip::Image>()) {
        // The previous fade left the alpha at 0, so it is raised again before each new one.
        image->color.a = 0.9f;
        sip::Handle<sip::GameObject> f(flash);
        sip::Tweens::Float([image] { return image->color.a; }, [image](float a) { image->color.a = a; }, 0.0f,
                           0.35f, image)
            .InRealTime()
            .OnComplete([f] {
                if (sip::GameObject* go = f.get()) go->SetActive(false);
            });
    }
}

void UIGameplayButtonsController::ShowPhotoOutcome(const sip::AtomicFile::Result& result) {
    // The file result is already logged by now; only the note is dropped.
    if (!gameObject()->activeInHierarchy()) return;  // the player has left the mode
    if (result.ok) {
        if (sip::Text* where = photoNoteWhere.get()) where->text = ShownPath(result.path);
    } else if (sip::Text* why = photoFailedWhy.get()) {
        why->text = result.cause;
    }
    sip::Handle<sip::GameObject> show = result.ok ? photoNote : photoFailedNote;
    sip::Handle<sip::GameObject> other = result.ok ? photoFailedNote : photoNote;
    // The opposite note has to be hidden here: once a newer note raises the serial, the older
    // routine ends without hiding its own.
    if (sip::GameObject* o = other.get()) o->SetActive(false);
    if (show.get()) StartCoroutine(IEShowNote(show));
}

sip::Routine UIGameplayButtonsController::IEShowNote(sip::Handle<sip::GameObject> note) {
    if (sip::GameObject* n = note.get()) n->SetActive(true);
    // Each showing takes a new number. If note 1 appears at 0 s and note 2 at 1 s, with 1.6 s
    // each, routine 1 wakes at 1.6 s, sees serial 2 and leaves; routine 2 hides the note at 2.6 s.
    const unsigned serial = ++noteSerial_;
    co_await sip::Wait::RealSeconds(photoNoteSeconds);
    // A later photo's note keeps its own time.
    if (serial != noteSerial_) co_return;
    if (sip::GameObject* n = note.get()) n->SetActive(false);
}

}  // namespace game
