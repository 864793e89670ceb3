/*
 * Shows the tube that matches the number of recipe colours and passes colour, mixing and cleaning
 * on to its taps. Setup only activates a tube and Clean only deactivates them, so Clean belongs
 * between two recipes with different tap counts, or both tubes show.
 */
#include "game/boba/TapperController.h"

namespace game {

void TapperController::Setup(const std::vector<sip::Color>& colorList) {
    // A list of zero or more than two colours matches neither branch and leaves tubes and taps as
    // they were.
    if (colorList.size() == 1) {
        if (Tapper* t = TubeOneTapOne.get()) t->ChangeColor(colorList[0]);
        if (sip::GameObject* tube = TubeOne.get()) tube->SetActive(true);
    } else if (colorList.size() == 2) {
        if (Tapper* t = TubeTwoTapOne.get()) t->ChangeColor(colorList[0]);
        if (Tapper* t = TubeTwoTapTwo.get()) t->ChangeColor(colorList[1]);
        if (sip::GameObject* tube = TubeTwo.get()) tube->SetActive(true);
    }
}

void TapperController::SetMixing(float mixing) {
    // The hidden tube's taps get the value too, whichever tube Setup chose.
    for (Tapper* t : {TubeOneTapOne.get(), TubeTwoTapOne.get(), TubeTwoTapTwo.get()})
        if (sip::LiquidEmitter* e = t ? t->waterSpawner.get() : nullptr) e->mixing = mixing;
}

void TapperController::Clean() {
    if (sip::GameObject* tube = TubeOne.get()) {
        tube->SetActive(false);
        if (Tapper* t = TubeOneTapOne.get()) t->Clean();
    }
    if (sip::GameObject* tube = TubeTwo.get()) {
        tube->SetActive(false);
        if (Tapper* t = TubeTwoTapOne.get()) t->Clean();
        if (Tapper* t = TubeTwoTapTwo.get()) t->Clean();
    }
}

std::vector<const sip::LiquidEmitter*> TapperController::Emitters() const {
    std::vector<const sip::LiquidEmitter*> out;
    for (const sip::Handle<Tapper>* tap : {&TubeOneTapOne, &TubeTwoTapOne, &TubeTwoTapTwo})
        if (const Tapper* t = tap->get())
            if (const sip::LiquidEmitter* e = t->waterSpawner.get()) out.push_back(e);
    return out;
}

}  // namespace game
