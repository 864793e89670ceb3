/*
 * Pops the notice in with one tween and uses a second one, which changes nothing visible, as the
 * timer that hides it.
 */
#include "game/ui/NoVideoNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void NoVideoNotice::Show() {
    sip::Transform& t = transform();
    // A repeated Show also drops the earlier timer, which is bound to this object, so the notice
    // stays for its full time again.
    sip::Tweens::KillTweensOf(t);
    gameObject()->SetActive(true);
    t.SetLocalScale(glm::vec3(0.6f));
    sip::Tweens::ScaleTo(t, 1.0f, 0.2f).WithEasing(sip::Easing::OutBack).InRealTime();
    sip::Handle<NoVideoNotice> self(this);
    float clock = 0.0f;
    sip::Tweens::Float([clock] { return clock; }, [](float) {}, 1.0f, seconds, gameObject())
        .InRealTime()
        .OnComplete([self] {
            if (self) self->gameObject()->SetActive(false);
        });
}

void NoVideoNotice::ShowAny() {
    std::vector<NoVideoNotice*> notices = sip::Engine::Get().FindObjectsOfType<NoVideoNotice>(true);
    if (!notices.empty()) notices.front()->Show();
}

}  // namespace game
