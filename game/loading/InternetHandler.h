#pragma once
#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/timer/Stream.h"

namespace game {

// Covers the game while the device reports no reachable network. Lives for the whole run and asks
// once a second, in real time (so also while the time scale is 0); every answer sets the cover.
// Reachability only: a local network without internet access counts as online.
class InternetHandler : public sip::Component {
    SIP_COMPONENT(InternetHandler)
  public:
    static constexpr double kPollSeconds = 1.0;

    // The cover; when not set, the object of the first child.
    sip::Handle<sip::GameObject> internetNotAvailableCanvas;
    sip::Stream<bool> internetObservable;

    void Awake() override;
    void Start() override;

  private:
    bool InternetAvailable() const;
    void InitializeInternetCheck();
    void ShowInternetNotAvailableCanvas(bool state);

    sip::Connection subscription_;
};

}  // namespace game
