#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/core/CallBackObserver.h"
#include "game/core/Singleton.h"

namespace game {

// The topic-based event bus. Delivery is synchronous, in subscription order; main thread only.
class Observer : public Singleton<Observer> {
    SIP_COMPONENT(Observer)
  public:
    void AddObserver(const std::string& topicName, const CallBackObserver& callbackObserver);
    void RemoveObserver(const std::string& topicName, const CallBackObserver& callbackObserver);
    void RemoveObserver(const std::string& topicName);
    void RemoveAllObservers();
    void Notify(const std::string& topicName);
    template <class T>
    void Notify(const std::string& topicName, T data) {
        Deliver(topicName, Payload(std::move(data)));
    }

    // A topic's subscribers, in order (registering the topic when new).
    std::vector<CallBackObserver>& CreateListObserverForTopic(const std::string& topicName);
    const std::map<std::string, std::vector<CallBackObserver>>& topics() const { return dictObserver; }

  private:
    void Deliver(const std::string& topicName, const Payload& data);
    std::map<std::string, std::vector<CallBackObserver>> dictObserver;
};

}  // namespace game
