#pragma once
#include <map>
#include <string>

#include "engine/core/Connection.h"
#include "game/core/CallBackObserver.h"
#include "game/core/ObserverTopic.h"
#include "game/core/Singleton.h"

namespace game {

// The topic-based event bus. Delivery is synchronous, in subscription order; main thread only.
// A subscriber keeps what AddObserver returns in a sip::ScopedConnection to be unsubscribed when it
// dies, or removes itself with an equal callable. A subscriber added during a delivery is first
// called by the next one; one removed (even with its whole topic) is not called again.
class Observer : public Singleton<Observer> {
    SIP_COMPONENT(Observer)
  public:
    // Returns the subscription of the callable, the one made earlier when an equal one is listed.
    sip::Connection AddObserver(const std::string& topicName, const CallBackObserver& callbackObserver);
    void RemoveObserver(const std::string& topicName, const CallBackObserver& callbackObserver);
    void RemoveObserver(const std::string& topicName);
    void RemoveAllObservers();
    void Notify(const std::string& topicName);
    template <class T>
    void Notify(const std::string& topicName, T data) {
        Deliver(topicName, Payload(std::move(data)));
    }

    // A topic's subscribers (registering the topic when new).
    ObserverTopic& CreateListObserverForTopic(const std::string& topicName);
    const std::map<std::string, ObserverTopic>& topics() const { return dictObserver; }

  private:
    void Deliver(const std::string& topicName, const Payload& data);
    std::map<std::string, ObserverTopic> dictObserver;
};

}  // namespace game
