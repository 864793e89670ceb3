/*
 * Checks how the Observer delivers to a topic's subscribers and how subscriptions end. The fixture
 * boots a scene with two Listener components on one object and clears nothing between steps, so
 * tests that notify repeatedly empty the list themselves. Each handler appends its label to the
 * shared list behind g_calls, which turns delivery order into strings that can be compared.
 * Delivery is finished when Notify returns, so the list is read at once without stepping the
 * engine.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/ScopedConnection.h"
#include "engine/harness/HeadlessHarness.h"
#include "game/core/Observer.h"
#include "game/core/StringCollection.h"
#include "game/data/ItemType.h"

using namespace sip;
using namespace game;

namespace {

// Borrowed from the running fixture, which owns the list. SetUp must point it there before a
// handler runs.
std::vector<std::string>* g_calls;

class Listener : public Component {
    SIP_COMPONENT(Listener)
  public:
    std::string label;
    // Copies, so that a test can look at the payloads after the delivery is over.
    std::vector<Payload> payloads;
    void OnA(const Payload& p) {
        payloads.push_back(p);
        g_calls->push_back(label + ".A");
    }
    void OnB(const Payload&) { g_calls->push_back(label + ".B"); }
    // Runs in the middle of a delivery, letting a test change subscriptions while Notify is still
    // working through them. It may stay empty.
    std::function<void()> act;
    void OnAct(const Payload&) {
        g_calls->push_back(label + ".act");
        if (act) act();
    }
};

class ObserverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_calls = &calls;
        h.Boot("Main", [](Scene&) {});
        auto* go = GameObject::Create("L");
        first = go->AddComponent<Listener>();
        first->label = "first";
        second = go->AddComponent<Listener>();
        second->label = "second";
        bus = Observer::Instance();
    }
    HeadlessHarness h;
    std::vector<std::string> calls;
    Listener* first = nullptr;
    Listener* second = nullptr;
    Observer* bus = nullptr;
};

TEST_F(ObserverTest, DeliversInSubscriptionOrderWithoutDuplicates) {
    // The second listener subscribes first, so the expected order can come from subscribing and
    // not from the order of the components.
    bus->AddObserver("T", CallBackObserver::Bind(second, &Listener::OnA));
    bus->AddObserver("T", CallBackObserver::Bind(first, &Listener::OnA));
    bus->AddObserver("T", CallBackObserver::Bind(first, &Listener::OnA));  // equal: ignored
    bus->AddObserver("T", CallBackObserver::Bind(first, &Listener::OnB));  // other operation: kept
    bus->Notify("T");
    EXPECT_EQ(calls, (std::vector<std::string>{"second.A", "first.A", "first.B"}));
    // A freshly built callable for the same object and operation removes the earlier one.
    bus->RemoveObserver("T", CallBackObserver::Bind(first, &Listener::OnA));
    calls.clear();
    bus->Notify("T");
    EXPECT_EQ(calls, (std::vector<std::string>{"second.A", "first.B"}));
    // Topics are exact and case-sensitive.
    calls.clear();
    bus->Notify("t");
    EXPECT_TRUE(calls.empty());
}

TEST_F(ObserverTest, PayloadsArriveEmptyOrBoxed) {
    bus->AddObserver(StringCollection::EVENT_SHOW_BUTTON_NEXT, CallBackObserver::Bind(first, &Listener::OnA));
    bus->AddObserver(StringCollection::EVENT_STAR_BUTTON_CLICK,
                     CallBackObserver::Bind(first, &Listener::OnA));
    bus->Notify(StringCollection::EVENT_SHOW_BUTTON_NEXT);
    bus->Notify(StringCollection::EVENT_STAR_BUTTON_CLICK, 3);
    ASSERT_EQ(first->payloads.size(), 2u);
    EXPECT_FALSE(first->payloads[0].has_value());
    // The payload is boxed under its exact type, so the cast must name int, the type of the
    // literal 3.
    EXPECT_EQ(std::any_cast<int>(first->payloads[1]), 3);
}

TEST_F(ObserverTest, PublishingWithoutSubscribersRegistersAnEmptyTopic) {
    std::string topic = ItemTopic(ItemType::Topping);
    EXPECT_EQ(topic, "OnItemButtonClick_Topping");
    bus->Notify(topic);
    // This has to hold before the next line, because at() throws for a topic that is not
    // registered.
    ASSERT_EQ(bus->topics().count(topic), 1u);
    EXPECT_TRUE(bus->topics().at(topic).empty());
}

TEST_F(ObserverTest, DestroyedSubscriberIsNeverCalled) {
    bus->AddObserver("T", CallBackObserver::Bind(first, &Listener::OnA));
    // Both listeners sit on this object, so both are destroyed, and the bus is told nothing about
    // it.
    h.engine().DestroyImmediate(first->gameObject());
    bus->Notify("T");  // would reach freed memory without the handle
    EXPECT_TRUE(calls.empty());
}

TEST_F(ObserverTest, ASubscriberMayChangeItsTopicWhileItIsDelivered) {
    struct Case {
        const char* name;
        std::function<void(Observer&, Listener&)> act;
        // The calls expected from the notification during which act runs, and from the one after
        // it.
        std::vector<std::string> firstNotify, secondNotify;
    };
    // A subscriber removed during delivery is not reached even in that same delivery, so second.A
    // never appears. One added during delivery waits for the next: in the last case the first
    // notification gives first.act alone and the second gives second.B.
    const Case cases[] = {
        {"removes the whole topic", [](Observer& b, Listener&) { b.RemoveObserver("T"); }, {"first.act"}, {}},
        {"removes every topic", [](Observer& b, Listener&) { b.RemoveAllObservers(); }, {"first.act"}, {}},
        {"removes the next subscriber",
         [](Observer& b, Listener& l) { b.RemoveObserver("T", CallBackObserver::Bind(&l, &Listener::OnA)); },
         {"first.act"},
         {"first.act"}},
        {"removes the topic and subscribes again",
         [](Observer& b, Listener& l) {
             b.RemoveObserver("T");
             b.AddObserver("T", CallBackObserver::Bind(&l, &Listener::OnB));
         },
         {"first.act"},
         {"second.B"}},
    };
    for (const Case& c : cases) {
        // The bus is shared by all cases, so leftovers of the previous one would be called as
        // well.
        bus->RemoveAllObservers();
        first->act = [&] { c.act(*bus, *second); };
        bus->AddObserver("T", CallBackObserver::Bind(first, &Listener::OnAct));
        bus->AddObserver("T", CallBackObserver::Bind(second, &Listener::OnA));
        calls.clear();
        bus->Notify("T");
        EXPECT_EQ(calls, c.firstNotify) << c.name;
        calls.clear();
        bus->Notify("T");
        EXPECT_EQ(calls, c.secondNotify) << c.name;
    }
}

TEST_F(ObserverTest, ASubscriptionIsAConnection) {
    Connection made = bus->AddObserver("T", CallBackObserver::Bind(first, &Listener::OnA));
    // An equal callable gets the same subscription back.
    Connection again = bus->AddObserver("T", CallBackObserver::Bind(first, &Listener::OnA));
    // Both connections refer to one subscription, so ending it through either is seen through the
    // other.
    again.Disconnect();
    EXPECT_FALSE(made.Connected());
    // The topic itself stays registered with an empty list, which is why at() still works.
    EXPECT_TRUE(bus->topics().at("T").empty());

    made = bus->AddObserver("T", CallBackObserver::Bind(first, &Listener::OnA));
    bus->RemoveObserver("T", CallBackObserver::Bind(first, &Listener::OnA));
    EXPECT_FALSE(made.Connected());

    {
        // The scoped connection ends the subscription at the closing brace, while a plain
        // Connection, ignored in other tests, leaves it running.
        ScopedConnection held = bus->AddObserver("T", CallBackObserver::Bind(second, &Listener::OnA));
        EXPECT_EQ(bus->topics().at("T").size(), 1u);
    }
    EXPECT_TRUE(bus->topics().at("T").empty());
    bus->Notify("T");
    EXPECT_TRUE(calls.empty());
    // Once the subscription ended, an equal callable subscribes anew.
    bus->AddObserver("T", CallBackObserver::Bind(second, &Listener::OnA));
    bus->Notify("T");
    EXPECT_EQ(calls, (std::vector<std::string>{"second.A"}));
}

TEST(ItemTopics, AllSixNames) {
    const char* expected[] = {"OnItemButtonClick_Cup",     "OnItemButtonClick_Straw",
                              "OnItemButtonClick_Topping", "OnItemButtonClick_Boba",
                              "OnItemButtonClick_Fruit",   "OnItemButtonClick_Decor"};
    // The cast relies on ItemType counting from 0 to 5 in the order of the names above.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ItemTopic(static_cast<ItemType>(i)), expected[i]);
}

}  // namespace
