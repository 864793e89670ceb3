/*
 * Keeps a list of callables beside the signal that calls them, tied together by each member's
 * connection. The list serves lookup and duplicate checks; delivery goes through the signal alone.
 */
#include "game/core/ObserverTopic.h"

#include <algorithm>

namespace game {

void ObserverTopic::Prune() {
    std::erase_if(members_, [](const Member& m) { return !m.connection.Connected(); });
}

sip::Connection ObserverTopic::Add(const CallBackObserver& callable) {
    // Ended members go first, so an equal callable whose connection has died is subscribed afresh
    // instead of getting the dead connection back.
    Prune();
    for (const Member& m : members_)
        if (m.callable == callable) return m.connection;
    sip::Connection c = signal_.AddListener([callable](const Payload& data) { callable.Invoke(data); },
                                            callable.targetObject());
    members_.push_back({callable, c});
    return c;
}

void ObserverTopic::Remove(const CallBackObserver& callable) {
    auto it = std::find_if(members_.begin(), members_.end(),
                           [&](const Member& m) { return m.callable == callable; });
    if (it == members_.end()) return;
    // Delivery does not consult the list, so the connection must be ended as well as the entry
    // erased.
    it->connection.Disconnect();
    members_.erase(it);
}

size_t ObserverTopic::size() const {
    // Ended members stay listed until the next Add prunes them, so they are filtered out here.
    return static_cast<size_t>(std::count_if(members_.begin(), members_.end(),
                                             [](const Member& m) { return m.connection.Connected(); }));
}

std::vector<CallBackObserver> ObserverTopic::members() const {
    std::vector<CallBackObserver> live;
    for (const Member& m : members_)
        if (m.connection.Connected()) live.push_back(m.callable);
    return live;
}

}  // namespace game
