/*
 * Checks which listeners hear a signal when the listeners, their owners or the signal's holder
 * change in the middle of a call, and when connections end. The delivery cases share one path: Run
 * builds a fresh Rig, lets listener A make its change during the first call, and returns the log
 * of two calls for comparison with the expected one. The other tests cover connection lifetime,
 * copying and moving signals, and a listener that throws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ScopedConnection.h"
#include "engine/core/Signal.h"
#include "engine/harness/HeadlessHarness.h"

using namespace sip;

namespace {

// A component that owns a signal, as a widget owns its event.
class Announcer : public Component {
    SIP_COMPONENT(Announcer)
  public:
    Signal<int> said;
};

// Three listeners A, B and C, added in that order, each writing its name and the value it hears.
// A case gives A something to do on the first call; the log covers two calls.
struct Rig {
    HeadlessHarness& h;
    Announcer* announcer;
    // Passed as the owner when B is added, so destroying it ends B's connection.
    GameObject* ownerOfB;
    std::vector<std::string> log;
    Connection a, b, c;
};

struct DeliveryCase {
    const char* name;
    std::function<void(Rig&)> firstCallOfA;
    std::vector<std::string> expected;
};

class SignalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.Boot("Main", [](Scene&) {});
    }

    std::vector<std::string> Run(const DeliveryCase& c) {
        GameObject* holder = GameObject::Create("Announcer");
        Rig rig{h, holder->AddComponent<Announcer>(), GameObject::Create("OwnerOfB"), {}, {}, {}, {}};
        // A case may destroy the announcer, after which the pointer in the rig must not be used;
        // the handle then yields null, and the loop skips the call but still writes its mark.
        Handle<Announcer> announcer(rig.announcer);
        Signal<int>& said = rig.announcer->said;
        bool first = true;
        // The listeners hold references to locals of Run, so the signal may be invoked only while
        // Run is active.
        rig.a = said.AddListener([&rig, &c, &first](int v) {
            rig.log.push_back("A" + std::to_string(v));
            // The flag is cleared before the action runs. In the case that invokes the signal
            // again, A hears 0 inside its own first call and would otherwise start the action anew
            // without end.
            if (std::exchange(first, false)) c.firstCallOfA(rig);
        });
        rig.b = said.AddListener([&rig](int v) { rig.log.push_back("B" + std::to_string(v)); }, rig.ownerOfB);
        rig.c = said.AddListener([&rig](int v) { rig.log.push_back("C" + std::to_string(v)); });
        for (int call = 1; call <= 2; ++call) {
            if (Announcer* a = announcer.get()) a->said.Invoke(call);
            rig.log.push_back("|");
        }
        return rig.log;
    }

    HeadlessHarness h;
};

TEST_F(SignalTest, DeliveryRules) {
    // No frame is stepped between the two calls, so the cases with a deferred Destroy also show
    // that it has taken effect by the time the second call starts.
    const DeliveryCase cases[] = {
        {"nothing", [](Rig&) {}, {"A1", "B1", "C1", "|", "A2", "B2", "C2", "|"}},
        {"adds a listener: first heard on the next call",
         [](Rig& r) {
             r.announcer->said.AddListener([&r](int v) { r.log.push_back("D" + std::to_string(v)); });
         },
         {"A1", "B1", "C1", "|", "A2", "B2", "C2", "D2", "|"}},
        {"disconnects a later listener",
         [](Rig& r) { r.c.Disconnect(); },
         {"A1", "B1", "|", "A2", "B2", "|"}},
        {"disconnects itself", [](Rig& r) { r.a.Disconnect(); }, {"A1", "B1", "C1", "|", "B2", "C2", "|"}},
        {"destroys a listener's owner",
         [](Rig& r) { r.h.engine().DestroyImmediate(r.ownerOfB); },
         {"A1", "C1", "|", "A2", "C2", "|"}},
        {"removes every listener", [](Rig& r) { r.announcer->said.RemoveAllListeners(); }, {"A1", "|", "|"}},
        {"destroys the object holding the signal",
         [](Rig& r) { r.h.engine().DestroyImmediate(r.announcer->gameObject()); },
         {"A1", "|", "|"}},
        {"asks for the object holding the signal to be destroyed: after the call",
         [](Rig& r) { Destroy(r.announcer->gameObject()); },
         {"A1", "B1", "C1", "|", "|"}},
        {"asks for a listener's owner to be destroyed: after the call",
         [](Rig& r) { Destroy(r.ownerOfB); },
         {"A1", "B1", "C1", "|", "A2", "C2", "|"}},
        {"calls the signal again: the inner call runs whole first",
         [](Rig& r) { r.announcer->said.Invoke(0); },
         {"A1", "A0", "B0", "C0", "B1", "C1", "|", "A2", "B2", "C2", "|"}},
    };
    for (const DeliveryCase& c : cases) EXPECT_EQ(Run(c), c.expected) << c.name;
}

TEST_F(SignalTest, ConnectionsEndWithTheSignalTheOwnerOrTheScope) {
    auto signal = std::make_unique<Signal<>>();
    GameObject* owner = GameObject::Create("Owner");
    int calls = 0;
    Connection plain = signal->AddListener([&] { ++calls; });
    Connection owned = signal->AddListener([&] { ++calls; }, owner);
    Connection kept;
    {
        ScopedConnection scoped = signal->AddListener([&] { ++calls; });
        ScopedConnection copy = scoped;  // a copy starts empty and ends nothing
        EXPECT_FALSE(copy.Connected());
        ScopedConnection released = signal->AddListener([&] { ++calls; });
        kept = released.Release();
        // Plain, owned, scoped and released; the empty copy adds none.
        EXPECT_EQ(signal->listenerCount(), 4);
    }
    EXPECT_EQ(signal->listenerCount(), 3);  // only the scoped one ended
    EXPECT_TRUE(kept.Connected());
    h.engine().DestroyImmediate(owner);
    EXPECT_FALSE(owned.Connected());
    signal->Invoke();
    EXPECT_EQ(calls, 2);  // plain and kept

    // The next line moves from kept, so a second reference to the same connection is needed to see
    // it end.
    Connection keptCopy = kept;
    ScopedConnection moved = std::move(kept);
    moved = signal->AddListener([&] { ++calls; });  // taking another one ends the first
    EXPECT_FALSE(keptCopy.Connected());
    // Plain and the newest one remain.
    EXPECT_EQ(signal->listenerCount(), 2);

    signal.reset();
    EXPECT_FALSE(plain.Connected());
    EXPECT_FALSE(moved.Connected());
    plain.Disconnect();  // harmless once the signal is gone
}

TEST_F(SignalTest, ACopyStartsWithoutListenersAndAMoveTakesThem) {
    int calls = 0;
    Signal<> original;
    Connection c = original.AddListener([&] { ++calls; });
    Signal<> copy = original;
    copy.Invoke();
    EXPECT_EQ(calls, 0);
    Signal<> moved = std::move(original);
    moved.Invoke();
    EXPECT_EQ(calls, 1);
    // The connection follows its listener into the new signal.
    EXPECT_TRUE(c.Connected());
    moved = Signal<>();  // assigning over a signal ends its listeners
    EXPECT_FALSE(c.Connected());
}

TEST_F(SignalTest, AThrowingListenerEndsTheCallAndTheNextCallIsWhole) {
    Signal<> signal;
    std::vector<std::string> log;
    bool thrown = false;
    signal.AddListener([&] { log.push_back("A"); });
    signal.AddListener([&] {
        log.push_back("B");
        // Set before throwing, so only the first call throws. C is missing from that call, and the
        // second call reaches all three in order.
        if (!std::exchange(thrown, true)) throw std::runtime_error("once");
    });
    signal.AddListener([&] { log.push_back("C"); });
    EXPECT_THROW(signal.Invoke(), std::runtime_error);
    signal.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "A", "B", "C"}));
}

}  // namespace
