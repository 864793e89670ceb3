/*
 * Both directions run through Scale, which replaces the running tween and finishes with a callback
 * that sets the final state. Showing shrinks the mask from 30 to 0, hiding grows it from 0 to 30.
 */
#include "game/loading/TransitionUI.h"

#include "engine/tween/Tweens.h"

namespace game {

void TransitionUI::Scale(float from, float to, std::function<void()> done) {
    tween.Kill();
    sip::GameObject* m = mask.get();
    // Without a mask the callback runs at once, so the caller's action and the state change still
    // happen, just without animation.
    if (!m) {
        done();
        return;
    }
    m->transform().SetLocalScale(glm::vec3(from));
    tween = sip::Tweens::ScaleTo(m->transform(), to, scaleTime).OnComplete(std::move(done));
}

void TransitionUI::Show(Action action) {
    transitionState = ETransitionState::GoingIn;
    if (sip::Canvas* c = canvas.get()) c->SetEnabled(true);
    sip::Handle<TransitionUI> self(this);
    Scale(kOpenScale, 0.0f, [self, action = std::move(action)] {
        if (action) action();
        // An action that already started the opening keeps its state: the screen is not covered.
        TransitionUI* me = self.get();
        if (me && me->transitionState == ETransitionState::GoingIn)
            me->transitionState = ETransitionState::In;
    });
}

void TransitionUI::Hide(Action action) {
    transitionState = ETransitionState::GoingOut;
    sip::Handle<TransitionUI> self(this);
    Scale(0.0f, kOpenScale, [self, action = std::move(action)] {
        if (action) action();
        TransitionUI* me = self.get();
        if (!me) return;
        // The cover is switched off only once the iris is fully open; earlier, the opening would
        // not be seen.
        if (sip::Canvas* c = me->canvas.get()) c->SetEnabled(false);
        me->transitionState = ETransitionState::Out;
    });
}

}  // namespace game
