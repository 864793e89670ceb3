#include <gtest/gtest.h>

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiFixture.h"

using namespace sip;
using sip::test::UiFixture;

class UiToggleTest : public UiFixture {
  protected:
    Toggle* MakeToggle(const std::string& name, glm::vec2 at, ToggleGroup* group) {
        GameObject* go = Box(name, canvas->transform(), at, {100, 100});
        GameObject* check = Box(name + "Check", go->transform(), {0, 0}, {60, 60});
        auto* t = go->AddComponent<Toggle>();
        t->graphic = check->GetComponent<Image>();
        t->SetGroup(group);
        return t;
    }
};

TEST_F(UiToggleTest, GroupKeepsAtMostOneOn) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", {-200, 0}, group);
    Toggle* b = MakeToggle("B", {0, 0}, group);
    Toggle* c = MakeToggle("C", {200, 0}, group);
    std::vector<std::string> changes;
    for (Toggle* t : {a, b, c})
        t->onValueChanged.AddListener(
            [t, &changes](bool on) { changes.push_back(t->gameObject()->name() + (on ? "+" : "-")); });
    h.Step();  // none on and no switching off: the first is turned on
    EXPECT_TRUE(a->isOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"A+"}));
    changes.clear();

    Tap({200, 0});
    EXPECT_TRUE(c->isOn());
    EXPECT_FALSE(a->isOn());
    EXPECT_FALSE(b->isOn());
    // The old one goes off before the new one is announced: listeners never see two on.
    EXPECT_EQ(changes, (std::vector<std::string>{"A-", "C+"}));
    // The check mark shows exactly while on.
    EXPECT_TRUE(c->graphic->enabled());
    EXPECT_FALSE(a->graphic->enabled());
    Tap({200, 0});  // tapping the one that is on keeps it on
    EXPECT_TRUE(c->isOn());

    group->allowSwitchOff = true;
    Tap({200, 0});
    EXPECT_FALSE(c->isOn());
    EXPECT_EQ(group->ActiveToggle(), nullptr);
    h.Step(2);
    EXPECT_FALSE(group->AnyTogglesOn());  // allowed to stay all off

    // Setting from code obeys the group too; a destroyed member leaves it.
    b->SetIsOn(true);
    a->SetIsOn(true);
    EXPECT_FALSE(b->isOn());
    h.engine().Destroy(a->gameObject());
    EXPECT_EQ(group->toggles().size(), 2u);
}

TEST_F(UiToggleTest, ToggleWithoutGroupFlips) {
    Toggle* t = MakeToggle("Solo", {0, 0}, nullptr);
    Tap({0, 0});
    EXPECT_TRUE(t->isOn());
    Tap({0, 0});
    EXPECT_FALSE(t->isOn());
}

TEST_F(UiToggleTest, CopiesJoinTheirGroupWhenEnabled) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    Toggle* templ = MakeToggle("Template", {0, 0}, group);
    templ->SetIsOn(true);
    GameObject* copy = Engine::Get().Instantiate(*templ->gameObject(), &canvas->transform());
    auto* t2 = copy->GetComponent<Toggle>();
    EXPECT_EQ(t2->group(), group);
    EXPECT_EQ(group->toggles().size(), 2u);
    EXPECT_NE(templ->isOn(), t2->isOn());  // the copy came on, the original went off
    // The copy's check mark is its own, not the original's.
    EXPECT_EQ(t2->graphic->gameObject()->transform().parent(), &copy->transform());
}
