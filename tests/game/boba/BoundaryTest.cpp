/*
 * Checks what happens when bodies leave a trigger area or land on a surface that removes liquid:
 * which objects go, which sounds play and which topics are published. SetUp builds one silent
 * scene for each test, with a square trigger, an exit counter beside it and the audio and gravity
 * controllers. Tests place bodies or pour drops from an emitter, then advance through Steps or
 * Frame, which record spill loops and the first swallow as frames pass. Time spent in h.Step or
 * h.StepSeconds is not watched for sounds. A body needs a physics step inside the area before it
 * is moved out, and loops over cases must clear the shared records themselves.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/haptics/HapticsSystem.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/liquidscene/LiquidEmitter.h"
#include "engine/liquidscene/LiquidParticle.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/boba/BoxBoundary.h"
#include "game/boba/CircleBoundary.h"
#include "game/boba/DeleteParticles.h"
#include "game/core/Observer.h"
#include "game/data/DataManager.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GravityManager.h"

using namespace sip;
using namespace game;

namespace {

// Notes the time of every exit from the boundary it sits beside.
class ExitClock : public Component {
    SIP_COMPONENT(ExitClock)
  public:
    // Stays at -1 until something leaves. Later exits overwrite it, so after a stream it holds the
    // time of the last drop, from which the swallow delay is measured.
    double last = -1.0;
    int exits = 0;
    // The collider is not looked at, so straws and toppings count as exits just as drops do.
    void OnTriggerExit2D(Collider2D&) override {
        last = Time::time();
        ++exits;
    }
};

// Both handlers append to the same list, so the order between the two topics is kept as well as
// their number. The payload is ignored.
struct TopicLog {
    std::vector<std::string> topics;
    void OnHide(const Payload&) { topics.push_back("OnEnjoyHidden"); }
    void OnNext(const Payload&) { topics.push_back("OnButtonNextShown"); }
};

// A play area of 6 by 6 units around the origin with the drinking boundary, and the controllers it
// talks to.
class BoundaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.engine().AddSystem<AudioSystem>(AudioSystem::Mode::Silent);
        h.engine().AddSystem<HapticsSystem>(std::make_unique<RecordingHaptics>());
        world = &h.engine().AddSystem<PhysicsWorld>();
        h.Boot("Main", [this](Scene&) {
            GameObject::Create("DataManager")->AddComponent<DataManager>();
            auto* am = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
            am->sound_water_spill = AudioClip::Silent("sound_water_spill", 1.0f);
            am->sound_water_drink = AudioClip::Silent("sound_water_drink", 0.6f);
            am->sound_button_click = AudioClip::Silent("sound_button_click", 0.2f);
            GameObject::Create("GravityManager")->AddComponent<GravityManager>();
            GameObject* area = GameObject::Create("BoxBoundary");
            // The area is filled in while inactive and switched on at the end, so the boundary
            // becomes active with its collider, liquid tag and ignore list already set.
            area->SetActive(false);
            auto* box = area->AddComponent<BoxCollider2D>();
            // Centred on the origin, this puts the edges at -3 and 3 on both axes; the positions
            // used by the tests are chosen against these edges.
            box->size = {6, 6};
            box->isTrigger = true;
            boundary = area->AddComponent<BoxBoundary>();
            boundary->waterParticleTag = "Metaball_liquid";
            boundary->ignoreTag = {"Straw"};
            clock = area->AddComponent<ExitClock>();
            area->SetActive(true);
        });
        // The controllers are created inside the Boot callback, so their instances can be fetched
        // only after it has run.
        audio = AudioManager::Instance();
        gravity = GravityManager::Instance();
        Observer* bus = Observer::Instance();
        // The observers are bound to the address of the fixture's own log, which therefore has to
        // stay in place while the bus may still publish.
        bus->AddObserver("OnEnjoyHidden", CallBackObserver::Bind(&topics, &TopicLog::OnHide));
        bus->AddObserver("OnButtonNextShown", CallBackObserver::Bind(&topics, &TopicLog::OnNext));
    }

    void Steps(int n) {
        // Counts physics steps and not frames, because trigger exits come from the physics. A
        // frame that runs no step is simply followed by another, and going through Frame keeps the
        // sound records up to date.
        uint64_t target = world->stepCount() + static_cast<uint64_t>(n);
        while (world->stepCount() < target) Frame();
    }
    // One frame, watching which sounds exist.
    void Frame() {
        h.Step();
        for (AudioSource* s : audio->gameObject()->GetComponents<AudioSource>()) {
            // A source may exist without a clip, and the name is read through the clip below.
            if (!s->clip) continue;
            if (s->clip->name() == "sound_water_spill") {
                // Slot and generation are joined into one number, so a new source in a reused slot
                // counts as a new loop: slot 3 gives 300001 for generation 1 and 300002 for
                // generation 2. The set keeps one entry for a loop seen over many frames.
                spills.insert(s->id().index * 100000ull + s->id().generation);
                EXPECT_TRUE(s->loop());
            }
            // Only the first swallow is noted; the negative start value marks that none has been
            // heard. A test that wants to time another one has to set it back to -1.
            if (s->clip->name() == "sound_water_drink" && swallowAt < 0.0) swallowAt = Time::time();
        }
    }
    // Counts the sources that hold the clip, without asking whether they are playing. A result of
    // 0 therefore means the source has gone or holds another clip.
    int Playing(const std::string& clip) const {
        int n = 0;
        for (AudioSource* s : audio->gameObject()->GetComponents<AudioSource>())
            n += s->clip && s->clip->name() == clip;
        return n;
    }

    // Something with a body inside the area, held still.
    GameObject* Body(const std::string& name, const std::string& tag, bool particle, glm::vec2 at = {0, 0}) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->SetTag(tag);
        go->transform().SetPosition({at.x, at.y, 0});
        // Without gravity the body stays where it was put, so it leaves the area only when a test
        // moves it.
        go->AddComponent<Rigidbody2D>()->gravityScale = 0.0f;
        go->AddComponent<CircleCollider2D>()->radius = 0.1f;
        // Being a drop is independent of the tag. This lets a test make a body that is tagged as
        // liquid but has no LiquidParticle.
        if (particle) go->AddComponent<LiquidParticle>();
        go->SetActive(true);
        return go;
    }
    // Moves it out of the area; the boundary hears it on the next step.
    void Leave(GameObject* go) {
        // At x 10 the body is well past the edge at 3. It jumps there directly, and the physics
        // step that follows is what reports the exit.
        go->transform().SetPosition({10, 0, 0});
        Steps(1);
    }

    // Declared first and so destroyed last. The raw pointers below refer to systems and components
    // that live inside it.
    HeadlessHarness h;
    PhysicsWorld* world = nullptr;
    AudioManager* audio = nullptr;
    GravityManager* gravity = nullptr;
    BoxBoundary* boundary = nullptr;
    ExitClock* clock = nullptr;
    TopicLog topics;
    std::set<uint64_t> spills;
    double swallowAt = -1.0;
};

// Drops start at x 2 with speed 4 and have one unit to go to the edge. They are emitted 1/60 s
// apart, so the exits follow each other far faster than the quarter-second countdown runs out, and
// the spill loop carries on from the first drop to the last.
TEST_F(BoundaryTest, ATiltedStreamPlaysOneLoopAndSwallowsAQuarterSecondAfterTheLastDrop) {
    gravity->AccelerateGravity(true);
    h.input().SetAcceleration({0.3f, -0.25f, 0.0f});  // gravity (2.94, -2.45): tilted
    GameObject* tap = GameObject::Create("Tap");
    tap->SetActive(false);
    tap->transform().SetPosition({2.0f, 0.0f, 0.0f});
    auto* emitter = tap->AddComponent<LiquidEmitter>();
    emitter->looping = false;
    emitter->particleCount = 12;
    emitter->emissionRate = 60.0f;
    emitter->initialVelocity = {4.0f, 0.0f};
    emitter->spread = 0.0f;
    tap->SetActive(true);
    emitter->StartEmitting();

    // The loop ends at the first swallow; the limit of 200 frames makes a missing swallow fail the
    // checks below instead of hanging the test.
    for (int i = 0; i < 200 && swallowAt < 0.0; ++i) Frame();
    EXPECT_EQ(clock->exits, 12);
    EXPECT_EQ(emitter->liveCount(), 0);  // every drop went back to the pool
    EXPECT_EQ(spills.size(), 1u);        // one loop for the whole stream
    // Stops here if no swallow came, since the differences below would otherwise be taken from -1.
    ASSERT_GT(swallowAt, 0.0);
    EXPECT_GE(swallowAt - clock->last, 0.25 - 1e-6);
    // The countdown is checked against the clock in whole updates, so the swallow may come up to
    // 1/120 s late. The 1e-6 absorbs rounding.
    EXPECT_LE(swallowAt - clock->last, 0.25 + 1.0 / 120.0 + 1e-6);
    EXPECT_EQ(Playing("sound_water_spill"), 0);
    EXPECT_EQ(Playing("sound_water_drink"), 1);
    EXPECT_FALSE(boundary->isDrinking);
    // Tilt gravity is on: each exit published both topics.
    EXPECT_EQ(topics.topics.size(), 24u);
}

TEST_F(BoundaryTest, DropsTakenBackByTheirEmitterAreNotDrunk) {
    // A new recipe restores the tap, and a tap that goes takes its drops along: drops still in the
    // play area are taken out of the liquid without leaving it, so the boundary hears nothing.
    // Neither the phone tilted nor lying flat may make that a drink.
    struct Case {
        const char* name;
        glm::vec3 acceleration;
        bool destroyTap;
    };
    // Each of these attitudes would lead to a drink if a drop really left: the tilted ones have
    // gravity y at -2.45, and lying flat leaves no pull along y, which also lies above the limit
    // between -3.0 and -2.9.
    const Case cases[] = {{"tilted, restored", {0.3f, -0.25f, 0.0f}, false},
                          {"flat, restored", {0.0f, 0.0f, -1.0f}, false},
                          {"tilted, tap destroyed", {0.3f, -0.25f, 0.0f}, true}};
    for (const Case& c : cases) {
        gravity->AccelerateGravity(true);
        h.input().SetAcceleration(c.acceleration);
        GameObject* tap = GameObject::Create("Tap");
        tap->SetActive(false);
        tap->transform().SetPosition({0.0f, 2.0f, 0.0f});
        auto* emitter = tap->AddComponent<LiquidEmitter>();
        emitter->looping = false;
        emitter->particleCount = 6;
        emitter->emissionRate = 60.0f;
        emitter->initialVelocity = {0.0f, -1.0f};
        emitter->spread = 0.0f;
        tap->SetActive(true);
        emitter->StartEmitting();
        Steps(30);
        // These two checks secure the starting point. Without six live drops inside the area, the
        // silence expected below would prove nothing.
        ASSERT_EQ(emitter->liveCount(), 6) << c.name;
        ASSERT_EQ(clock->exits, 0) << c.name;  // all still inside

        if (c.destroyTap)
            Destroy(tap);
        else
            emitter->Restore();
        // Frame is used here and not StepSeconds, so that a loop or swallow starting at any point
        // of the wait is recorded.
        for (int i = 0; i < 60; ++i) Frame();
        EXPECT_EQ(clock->exits, 0) << c.name;  // taken back, not gone out
        EXPECT_FALSE(boundary->isDrinking) << c.name;
        EXPECT_TRUE(spills.empty()) << c.name;
        EXPECT_LT(swallowAt, 0.0) << c.name;
        EXPECT_TRUE(topics.topics.empty()) << c.name;

        // Only a restored tap can pour again. After Destroy the emitter pointer must not be used,
        // as its component goes with the tap.
        if (!c.destroyTap) {
            EXPECT_EQ(emitter->liveCount(), 0) << c.name;
            // The same drops poured again and run out of the area are drunk as usual.
            emitter->initialVelocity = {0.0f, 6.0f};
            // Now the drops shoot upwards from y 2 and pass the edge at y 3. Six exits with two
            // topics each give the 12 entries expected below.
            emitter->StartEmitting();
            for (int i = 0; i < 200 && swallowAt < 0.0; ++i) Frame();
            EXPECT_EQ(spills.size(), 1u) << c.name;
            EXPECT_GT(swallowAt, 0.0) << c.name;
            EXPECT_EQ(topics.topics.size(), 12u) << c.name;
            Destroy(tap);
        }
        h.StepSeconds(1.0);  // the swallow has played out
        // The cases share one fixture, so sounds, topics and exits of this case must be wiped
        // before the next one asserts that there are none.
        spills.clear();
        swallowAt = -1.0;
        topics.topics.clear();
        clock->exits = 0;
    }
}

TEST_F(BoundaryTest, OnlyAClearlyTiltedDeviceDrinks) {
    struct Case {
        float gravityY;
        bool drinks;
    };
    // Only the y component varies. The limit lies between -3.0 and -2.9, and everything tried
    // above it drinks, including zero and upward gravity.
    const Case cases[] = {{-9.81f, false}, {-3.0f, false}, {-2.9f, true}, {0.0f, true}, {4.0f, true}};
    for (const Case& c : cases) {
        // Gravity is set on the world directly. This works because tilt gravity has not been
        // switched on in this test.
        world->SetGravity({0.0f, c.gravityY});
        GameObject* drop = Body("Drop", "Metaball_liquid", true);
        Steps(1);
        Leave(drop);
        // The drop is taken out of play whichever way the device is held; the tilt decides only
        // about the drink.
        EXPECT_FALSE(drop->activeSelf()) << c.gravityY;
        EXPECT_EQ(boundary->isDrinking, c.drinks) << c.gravityY;
        EXPECT_EQ(Playing("sound_water_spill"), c.drinks ? 1 : 0) << c.gravityY;
        // The swallow starts about 0.25 s after the exit and its clip lasts 0.6 s, so at 0.5 s it
        // is still there to be counted. The further second below lets it end before the next case.
        h.StepSeconds(0.5);  // any countdown runs out
        EXPECT_EQ(Playing("sound_water_drink"), c.drinks ? 1 : 0) << c.gravityY;
        EXPECT_EQ(Playing("sound_water_spill"), 0);
        h.StepSeconds(1.0);
    }
    EXPECT_TRUE(topics.topics.empty());  // tilt gravity was off throughout
}

TEST_F(BoundaryTest, OtherObjectsAreDestroyedUnlessIgnoredAndTopicsFollowEachExitWithTiltOn) {
    gravity->AccelerateGravity(true);  // upright: (0, -1, 0)
    GameObject* straw = Body("Straw", "Straw", false, {-1, 0});
    GameObject* topping = Body("Pearl", "Topping", false, {1, 0});
    GameObject* fake = Body("FakeDrop", "Metaball_liquid", false, {0, 1});
    // Handles can be asked whether their object still exists, which the raw pointers cannot once
    // the boundary has destroyed something.
    Handle<GameObject> hs(straw), ht(topping), hf(fake);
    Steps(1);
    Leave(straw);
    Leave(topping);
    Leave(fake);
    h.Step();
    EXPECT_TRUE(hs);   // listed in ignoreTag
    EXPECT_FALSE(ht);  // fell out of the play area
    ASSERT_TRUE(hf);   // tagged as liquid but not a drop: left alone
    EXPECT_TRUE(fake->activeSelf());
    EXPECT_FALSE(boundary->isDrinking);
    // Three exits give three pairs in a fixed order. The ignored straw and the false drop publish
    // too, so the topics do not depend on what becomes of the object.
    EXPECT_EQ(topics.topics,
              (std::vector<std::string>{"OnEnjoyHidden", "OnButtonNextShown", "OnEnjoyHidden",
                                        "OnButtonNextShown", "OnEnjoyHidden", "OnButtonNextShown"}));
    topics.topics.clear();
    gravity->AccelerateGravity(false);
    GameObject* drop = Body("Drop", "Metaball_liquid", true);
    Steps(1);
    Leave(drop);
    EXPECT_TRUE(topics.topics.empty());
}

TEST_F(BoundaryTest, TheCircleBoundaryOnlyRemoves) {
    GameObject* ring = GameObject::Create("CircleBoundary");
    ring->SetActive(false);
    // The ring covers x 18 to 22, far from the box that ends at x 3, so the bodies placed here
    // cross only the ring's edge.
    ring->transform().SetPosition({20, 0, 0});
    auto* circle = ring->AddComponent<CircleCollider2D>();
    circle->radius = 2.0f;
    circle->isTrigger = true;
    ring->AddComponent<CircleBoundary>()->waterParticleTag = "Metaball_liquid";
    ring->SetActive(true);
    world->SetGravity({0.0f, 5.0f});  // would drink at the box; the circle never does
    GameObject* drop = Body("Drop", "Metaball_liquid", true, {20, 0});
    GameObject* fake = Body("FakeDrop", "Metaball_liquid", false, {20, 0.5f});
    Handle<GameObject> straw(Body("Straw", "Straw", false, {20, -0.5f}));
    Steps(1);
    // All three are moved before one physics step, so their exits are handled in the same step.
    for (GameObject* go : {drop, fake, straw.get()}) go->transform().SetPosition({30, 0, 0});
    Steps(1);
    h.Step();
    EXPECT_FALSE(drop->activeSelf());
    EXPECT_TRUE(fake->activeSelf());
    EXPECT_FALSE(straw);  // no ignore list here
    EXPECT_EQ(Playing("sound_water_spill"), 0);
}

TEST_F(BoundaryTest, DeleteParticlesRemovesPouredLiquidThatLandsOnIt) {
    GameObject* floor = GameObject::Create("DeleteParticles");
    floor->SetActive(false);
    floor->transform().SetPosition({0, -2, 0});
    // The floor's top is at y -1.75 and its lower side at -2.25, which is inside the play area.
    // Drops that reach it have not crossed the boundary.
    floor->AddComponent<BoxCollider2D>()->size = {4, 0.5f};
    floor->AddComponent<DeleteParticles>();
    floor->SetActive(true);
    GameObject* tap = GameObject::Create("Tap");
    tap->SetActive(false);
    tap->transform().SetPosition({0.0f, 1.0f, 0.0f});
    auto* emitter = tap->AddComponent<LiquidEmitter>();
    emitter->looping = false;
    emitter->particleCount = 40;
    emitter->emissionRate = 200.0f;
    emitter->particleRadius = 0.05f;
    emitter->nozzleWidth = 1.0f;
    tap->SetActive(true);
    emitter->StartEmitting();
    Steps(100);
    // Shows that the whole batch was poured, so that zero live drops below means removal and not a
    // tap that failed to start.
    EXPECT_EQ(emitter->emittedCount(), 40);
    EXPECT_EQ(emitter->liveCount(), 0);  // every drop that landed went
    EXPECT_FALSE(boundary->isDrinking);
}

TEST_F(BoundaryTest, DeleteParticlesRemovesDropsThatTouchItAndLeavesTheRest) {
    GameObject* floor = GameObject::Create("DeleteParticles");
    floor->SetActive(false);
    floor->transform().SetPosition({0, -2, 0});
    floor->AddComponent<BoxCollider2D>()->size = {4, 0.5f};
    floor->AddComponent<DeleteParticles>();
    floor->SetActive(true);
    GameObject* drop = Body("Drop", "Metaball_liquid", true, {-1, -1});
    GameObject* pearl = Body("Pearl", "Topping", false, {1, -1});
    drop->GetComponent<Rigidbody2D>()->gravityScale = 1.0f;
    pearl->GetComponent<Rigidbody2D>()->gravityScale = 1.0f;
    // Body made both with a gravity scale of 0 and activated them; Refresh is called after the
    // change so that the running physics body takes the new scale.
    drop->GetComponent<Rigidbody2D>()->Refresh();
    pearl->GetComponent<Rigidbody2D>()->Refresh();
    Steps(50);
    EXPECT_FALSE(drop->activeSelf());
    EXPECT_TRUE(pearl->activeSelf());
    // Floor centre -2, half its height 0.25 and the pearl's radius 0.1 put the resting centre at
    // -1.65.
    EXPECT_NEAR(pearl->transform().position().y, -2.0f + 0.25f + 0.1f, 0.02f);  // resting on it
}

}  // namespace
