/*
 * Routes each message by topic name to an ObserverTopic held in a map. Adding, removing one
 * callable and delivering all look the topic up through CreateListObserverForTopic, so even a
 * Notify nobody listens to registers an empty topic.
 */
#include "game/core/Observer.h"

namespace game {

ObserverTopic& Observer::CreateListObserverForTopic(const std::string& topicName) {
    // Map references survive later insertions, so the result stays valid until this topic is
    // erased.
    return dictObserver[topicName];
}

sip::Connection Observer::AddObserver(const std::string& topicName,
                                      const CallBackObserver& callbackObserver) {
    return CreateListObserverForTopic(topicName).Add(callbackObserver);
}

void Observer::RemoveObserver(const std::string& topicName, const CallBackObserver& callbackObserver) {
    CreateListObserverForTopic(topicName).Remove(callbackObserver);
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
    CreateListObserverForTopic(topicName).Deliver(data);
}

}  // namespace game
