/*
 * Tests how Instantiate treats handles when it copies an object tree. A handle to something inside
 * the original must lead to the matching part of the copy, while a handle to something outside
 * keeps its target. The tests build a small tree, fill components with handles, copy it and
 * compare each handle with the object found by walking the copy's children. They also cover a
 * component with a hand-written copy constructor and a copy placed under its own original.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/NotCopied.h"
#include "engine/harness/HeadlessHarness.h"

using namespace sip;

namespace {

class Marker : public Component {
    SIP_COMPONENT(Marker)
  public:
    int value = 0;
};

struct Pair {
    Handle<GameObject> object;
    Handle<Marker> marker;
};

// Holds references in every shape a component may: a plain field, containers, a nested struct, a
// base class's field.
class LinksBase : public Component {
  public:
    Handle<GameObject> inBase;
};

class Links : public LinksBase {
    SIP_COMPONENT(Links)
  public:
    Handle<Marker> direct;
    // The static type is the base class while the target is a Marker, so remapping must work
    // through a base-class handle too.
    Handle<Component> asBase;
    std::vector<Handle<Marker>> list;
    std::map<std::string, Handle<GameObject>> byName;
    std::optional<Handle<Marker>> maybe;
    Pair nested;
    // Points at an object beside the template, so the copy must keep the same target.
    Handle<Marker> outside;
    // Never assigned: a null handle must come through copying as null.
    Handle<Marker> empty;
    // Run-time state: a copy starts from the initialisers, not from the original's values.
    struct Run {
        int channel = -1;
        std::vector<Handle<Marker>> taken;
    };
    // The wrapper leaves the copy with channel -1 and an empty taken list, even though the
    // original holds 3 and one handle.
    NotCopied<Run> run;
};

// A class that still writes its own copy constructor and juggles handles through temporaries and a
// growing vector: only the handles that end up in the copy may be rewritten.
class Juggler : public Component {
    SIP_COMPONENT(Juggler)
  public:
    Juggler() = default;
    Juggler(const Juggler& other) : Component(other) {
        // Each round creates a handle that dies at the end of the round and one that lives on in
        // the vector, so handle addresses seen during copying may be stale by the time it ends.
        for (const Handle<Marker>& h : other.markers) {
            Handle<Marker> temporary = h;
            markers.push_back(temporary);  // reallocates: earlier handles move
        }
    }
    std::vector<Handle<Marker>> markers;
};

class InstantiateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.Boot("Main", [](Scene&) {});
    }
    HeadlessHarness h;
};

TEST_F(InstantiateTest, HandlesIntoTheOriginalLeadToTheCopies) {
    GameObject* tpl = GameObject::Create("Tpl", h.engine().templateScene());
    GameObject* child = GameObject::Create("Child", tpl->transform());
    GameObject* grandchild = GameObject::Create("Grandchild", child->transform());
    Marker* onTpl = tpl->AddComponent<Marker>();
    Marker* onChild = child->AddComponent<Marker>();
    Marker* onGrandchild = grandchild->AddComponent<Marker>();
    // Created outside the template's tree, so it has no counterpart in the copy.
    Marker* elsewhere = GameObject::Create("Elsewhere")->AddComponent<Marker>();
    Links* links = child->AddComponent<Links>();
    links->inBase = grandchild;
    links->direct = onTpl;
    links->asBase = onGrandchild;
    // Mixes inner and outer targets: the first and last entries must change and the middle one
    // must stay.
    links->list = {onChild, elsewhere, onGrandchild};
    links->byName = {{"self", child}, {"top", tpl}};
    links->maybe = onGrandchild;
    links->nested = {grandchild, onChild};
    links->outside = elsewhere;
    links->run->channel = 3;
    links->run->taken = {onChild};

    GameObject* copy = h.engine().Instantiate(*tpl);
    GameObject* cChild = copy->transform().GetChild(0)->gameObject();
    GameObject* cGrandchild = cChild->transform().GetChild(0)->gameObject();
    Links* c = cChild->GetComponent<Links>();
    // A distinct component is required first; otherwise the comparisons below could be reading the
    // original.
    ASSERT_NE(c, links);
    EXPECT_EQ(c->inBase.get(), cGrandchild);
    EXPECT_EQ(c->direct.get(), copy->GetComponent<Marker>());
    EXPECT_EQ(c->asBase.get(), cGrandchild->GetComponent<Marker>());
    EXPECT_EQ(c->list, (std::vector<Handle<Marker>>{cChild->GetComponent<Marker>(), elsewhere,
                                                    cGrandchild->GetComponent<Marker>()}));
    EXPECT_EQ(c->byName.at("self").get(), cChild);
    EXPECT_EQ(c->byName.at("top").get(), copy);
    ASSERT_TRUE(c->maybe.has_value());
    EXPECT_EQ(c->maybe->get(), cGrandchild->GetComponent<Marker>());
    EXPECT_EQ(c->nested.object.get(), cGrandchild);
    EXPECT_EQ(c->nested.marker.get(), cChild->GetComponent<Marker>());
    EXPECT_EQ(c->outside.get(), elsewhere);
    EXPECT_FALSE(c->empty);
    EXPECT_EQ(c->run->channel, -1);
    EXPECT_TRUE(c->run->taken.empty());
    // The original is untouched.
    EXPECT_EQ(links->direct.get(), onTpl);
    // Remapping must write to the copy's handles only, so the template can be instantiated again
    // with its links intact.
    EXPECT_EQ(links->list[0].get(), onChild);
    EXPECT_EQ(links->run->channel, 3);
}

TEST_F(InstantiateTest, OnlyHandlesThatEndUpInTheCopyAreRewritten) {
    GameObject* tpl = GameObject::Create("Tpl", h.engine().templateScene());
    Juggler* j = tpl->AddComponent<Juggler>();
    std::vector<Marker*> marks;
    // Nine appends force regrowth: with capacity doubling from 1, the vector moves its elements at
    // sizes 1, 2, 4 and 8.
    for (int i = 0; i < 9; ++i) {
        marks.push_back(
            GameObject::Create("M" + std::to_string(i), tpl->transform())->AddComponent<Marker>());
        j->markers.emplace_back(marks.back());
    }
    GameObject* copy = h.engine().Instantiate(*tpl);
    Juggler* c = copy->GetComponent<Juggler>();
    ASSERT_EQ(c->markers.size(), 9u);
    // Children were created in the same order as the markers, so entry i must lead to the marker
    // on the copy's child i.
    for (size_t i = 0; i < marks.size(); ++i)
        EXPECT_EQ(c->markers[i].get(), copy->transform().GetChild(i)->gameObject()->GetComponent<Marker>());
}

// A copy made under its own original copies the original as it was, once.
TEST_F(InstantiateTest, CopyUnderItsOwnOriginal) {
    GameObject* tpl = GameObject::Create("Tpl");
    GameObject::Create("Child", tpl->transform());
    GameObject* copy = h.engine().Instantiate(*tpl, &tpl->transform());
    // The original now holds Child and the copy. The copy holds only its own Child; a walk over
    // the live child list would have met the new copy as well and put it inside itself.
    EXPECT_EQ(tpl->transform().childCount(), 2u);
    EXPECT_EQ(copy->transform().childCount(), 1u);
    EXPECT_EQ(copy->transform().parent(), &tpl->transform());
    EXPECT_EQ(copy->scene(), tpl->scene());
}

}  // namespace
