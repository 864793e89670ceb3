#pragma once
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/UIGroup.h"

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

    // The photo: the UI hidden for the captured frame, a flash and a note on screen.
    sip::Handle<sip::UIGroup> photoHiddenGroup;  // the play UI, left out of the picture
    sip::Handle<sip::GameObject> photoFlash;     // a white cover that fades out
    sip::Handle<sip::GameObject> photoNote;      // "Photo saved", shown for a moment
    float photoNoteSeconds = 1.6f;

    void Awake() override;
    // Leaving mid-photo puts the UI back and clears the flash and the note.
    void OnDisable() override;
    void OnButtonBackClickHandler();
    void OnbuttonToppingClickHandler();
    void OnbuttonStrawClickHandler();
    void OnbuttonPhotoClickHandler();
    void OnbuttonCupClickHandler();

    // Where a photo taken now goes: photos/drink_<date>_<time>_<n>.png in the data folder.
    static std::string NextPhotoPath();

  private:
    void SyncFlags();
    void RestoreHiddenGroup();
    sip::Routine IETakePhoto();
    float hiddenAlpha_ = -1.0f;  // the play UI's opacity while it is hidden for a photo
};

}  // namespace game
