#pragma once
#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace game {

// Tells the player, once a run, that progress is not being saved (a full disk, a folder that turned
// read-only): a small note for a few seconds when the first save fails. The game plays on and every
// later save tries again; the log has each failure.
class StoreFailureNote : public sip::Component {
    SIP_COMPONENT(StoreFailureNote)
  public:
    static constexpr double kShowSeconds = 5.0;

    // The note; when not set, the object of the first child.
    sip::Handle<sip::GameObject> note;

    void Awake() override;
    bool shown() const { return shown_; }

  private:
    void Show();
    sip::Routine IEShow();

    sip::Connection failed_;
    bool shown_ = false;
};

}  // namespace game
