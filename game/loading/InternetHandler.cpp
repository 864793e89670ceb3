/*
 * Turns a repeating timer into a stream of reachability answers and switches the cover on each of
 * them. Awake settles which object is the cover and keeps this one across scene loads before Start
 * subscribes.
 */
#include "game/loading/InternetHandler.h"

#include "engine/core/Engine.h"
#include "engine/platform/Network.h"
#include "engine/timer/Timers.h"

namespace game {

void InternetHandler::Awake() {
    // A cover that is already set wins; with neither a cover nor a child, the answers later have
    // no effect.
    if (!internetNotAvailableCanvas.get() && transform().childCount() > 0)
        internetNotAvailableCanvas = transform().GetChild(0)->gameObject();
    sip::Engine::Get().DontDestroyOnLoad(gameObject());
}

void InternetHandler::Start() {
    InitializeInternetCheck();
}

bool InternetHandler::InternetAvailable() const {
    return sip::Network::reachability() != sip::NetworkReachability::NotReachable;
}

void InternetHandler::InitializeInternetCheck() {
    internetObservable =
        sip::Timers::Interval(kPollSeconds).Map([this](int64_t) { return InternetAvailable(); });
    // Never cancelled by hand: it ends with this component.
    subscription_ = internetObservable.Subscribe(
        [this](bool reachable) { ShowInternetNotAvailableCanvas(!reachable); }, this);
}

void InternetHandler::ShowInternetNotAvailableCanvas(bool state) {
    if (sip::GameObject* cover = internetNotAvailableCanvas.get()) cover->SetActive(state);
}

}  // namespace game
