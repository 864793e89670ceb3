#include "game/core/Observer.h"

#include <algorithm>

namespace game {

std::vector<CallBackObserver>& Observer::CreateListObserverForTopic(const std::string& topicName) {
    return dictObserver[topicName];
}

void Observer::AddObserver(const std::string& topicName, const CallBackObserver& callbackObserver) {
    auto& set = CreateListObserverForTopic(topicName);
    if (std::find(set.begin(), set.end(), callbackObserver) == set.end()) set.push_back(callbackObserver);
}

void Observer::RemoveObserver(const std::string& topicName, const CallBackObserver& callbackObserver) {
    auto& set = CreateListObserverForTopic(topicName);
    auto it = std::find(set.begin(), set.end(), callbackObserver);
    if (it != set.end()) set.erase(it);
}

void Observer::RemoveObserver(const std::string& topicName) {
    dictObserver.erase(topicName);
}

void Observer::RemoveAllObservers() {
    dictObserver.clear();
}

void Observer::Notify(const std::string& topicName) {
    Deliver(topicName, Payload{});
}

void Observer::Deliver(const std::string& topicName, const Payload& data) {
    auto& set = CreateListObserverForTopic(topicName);
    // Walked in place; indexing (rather than iterators) keeps a misbehaving subscriber that changes
    // the set from reading freed memory.
    for (size_t i = 0; i < set.size(); ++i) {
        CallBackObserver c = set[i];
        c.Invoke(data);
    }
}

}  // namespace game
