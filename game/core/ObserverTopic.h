#pragma once
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Signal.h"
#include "game/core/CallBackObserver.h"

namespace game {

// The subscribers of one bus topic: callables without duplicates, in the order added, each called
// through its own connection to the topic's signal. A member whose connection ended (removed, or
// its target object destroyed) is no longer listed.
class ObserverTopic {
  public:
    // Adds `callable` unless an equal one is listed; returns the connection of the listed one.
    sip::Connection Add(const CallBackObserver& callable);
    void Remove(const CallBackObserver& callable);
    bool empty() const { return size() == 0; }
    size_t size() const;
    std::vector<CallBackObserver> members() const;

    // Calls every member with `data`. Safe against any change a member makes, including the
    // removal of this topic.
    void Deliver(const Payload& data) const { signal_.Invoke(data); }

  private:
    struct Member {
        CallBackObserver callable;
        sip::Connection connection;
    };
    void Prune();

    std::vector<Member> members_;
    sip::Signal<const Payload&> signal_;
};

}  // namespace game
