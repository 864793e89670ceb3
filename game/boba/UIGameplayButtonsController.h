#pragma once
#include <string>

#include "engine/platform/AtomicFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

// The bubble-tea toolbar: back to the menu, the topping, straw and cup menu toggles (straws and cups
// exclude each other) and the photo button. Each flag follows what its menu shows, so after leaving
// and entering the mode again the first tap on a toggle opens its menu.
class UIGameplayButtonsController : public sip::Component {
    SIP_COMPONENT(UIGameplayButtonsController)
  public:
    sip::Handle<sip::Button> buttonBack;
    sip::Handle<sip::Button> buttonTopping;
    sip::Handle<sip::Button> buttonStraw;
    sip::Handle<sip::Button> buttonPhoto;
    sip::Handle<sip::Button> buttonCup;
    bool isToppingsOn = false;
    bool isStrawsOn = false;
    bool isCupsOn = false;

    // The photo: the drink scene alone (no UI, ads or developer marks), a flash when it is taken,
    // then a note saying where it went or that it could not be saved.
    sip::Handle<sip::GameObject> photoFlash;       // a white cover that fades out
    sip::Handle<sip::GameObject> photoNote;        // "Photo saved", shown for a moment
    sip::Handle<sip::Text> photoNoteWhere;         // filled with where the file went
    sip::Handle<sip::GameObject> photoFailedNote;  // "Photo not saved", shown for a moment
    sip::Handle<sip::Text> photoFailedWhy;         // filled with the cause
    float photoNoteSeconds = 1.6f;

    void Awake() override;
    // Leaving mid-photo puts the UI back and clears the flash and the note.
    void OnDisable() override;
    void OnButtonBackClickHandler();
    void OnbuttonToppingClickHandler();
    void OnbuttonStrawClickHandler();
    void OnbuttonPhotoClickHandler();
    void OnbuttonCupClickHandler();

    // The folder photos go to: photos/ in the data folder. Each is named drink_<date>_<time>_<n>.png,
    // the first n free when it is written.
    static std::string PhotoFolder();
    static std::string PhotoName(const std::string& stamp, int n);
    // A path as a player reads it: the home folder as "~".
    static std::string ShownPath(const std::string& path);

  private:
    void SyncFlags();
    void Flash();
    void ShowPhotoOutcome(const sip::AtomicFile::Result& result);
    sip::Routine IEShowNote(sip::Handle<sip::GameObject> note);
    bool photoWaiting_ = false;  // asked for and not yet taken: more fingers on the button join it
    unsigned noteSerial_ = 0;  // the note shown last
};

}  // namespace game
