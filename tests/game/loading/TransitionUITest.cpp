#include "tests/game/loading/BootWorld.h"

namespace {

using game::ETransitionState;

struct Iris {
    sip::HeadlessHarness h;
    game::TransitionUI* iris = nullptr;
    Iris() {
        h.Boot("Iris", [this](sip::Scene&) { iris = AddIris(false); });
    }
    float scale() const { return iris->mask.get()->transform().localScale().x; }
    bool shown() const { return iris->canvas.get()->enabled(); }
};

}  // namespace

// Show closes from the open scale to nothing in scaleTime, then runs its action; Hide opens from
// nothing and disables the cover at its end.
TEST(TransitionUI, ShowThenHideRunThroughTheirStates) {
    Iris t;
    int shownActions = 0, hiddenActions = 0;
    t.iris->Show([&] { ++shownActions; });
    EXPECT_EQ(t.iris->TransitionState(), ETransitionState::GoingIn);
    EXPECT_TRUE(t.shown());
    t.h.StepSeconds(0.125);
    EXPECT_GT(t.scale(), 0.0f);
    EXPECT_LT(t.scale(), game::TransitionUI::kOpenScale);
    t.h.StepSeconds(0.135);
    EXPECT_EQ(t.iris->TransitionState(), ETransitionState::In);
    EXPECT_EQ(t.scale(), 0.0f);
    EXPECT_EQ(shownActions, 1);

    t.iris->Hide([&] { ++hiddenActions; });
    EXPECT_EQ(t.iris->TransitionState(), ETransitionState::GoingOut);
    EXPECT_EQ(t.scale(), 0.0f);
    t.h.StepSeconds(0.26);
    EXPECT_EQ(t.iris->TransitionState(), ETransitionState::Out);
    EXPECT_EQ(t.scale(), game::TransitionUI::kOpenScale);
    EXPECT_FALSE(t.shown());
    EXPECT_EQ(hiddenActions, 1);
}

// Either call cuts a running one short and starts from its own fixed scale; the cut transition's
// action never runs.
TEST(TransitionUI, EachCallCutsTheRunningOneShort) {
    struct Case {
        const char* what;
        bool firstShow;
        ETransitionState end;
        bool coverAtEnd;
    };
    const Case cases[] = {
        {"Hide during Show", true, ETransitionState::Out, false},
        {"Show during Hide", false, ETransitionState::In, true},
    };
    for (const Case& c : cases) {
        Iris t;
        int firstActions = 0, secondActions = 0;
        auto first = [&] { ++firstActions; };
        auto second = [&] { ++secondActions; };
        if (c.firstShow)
            t.iris->Show(first);
        else
            t.iris->Hide(first);
        t.h.StepSeconds(0.1);
        if (c.firstShow) {
            t.iris->Hide(second);
            EXPECT_EQ(t.scale(), 0.0f) << c.what << ": opens from nothing";
        } else {
            t.iris->Show(second);
            EXPECT_EQ(t.scale(), game::TransitionUI::kOpenScale) << c.what << ": closes from fully open";
        }
        t.h.StepSeconds(0.5);
        EXPECT_EQ(firstActions, 0) << c.what;
        EXPECT_EQ(secondActions, 1) << c.what;
        EXPECT_EQ(t.iris->TransitionState(), c.end) << c.what;
        EXPECT_EQ(t.shown(), c.coverAtEnd) << c.what;
    }
}

// The boot's action opens the iris again at once: the state says it is opening, not closed.
TEST(TransitionUI, AShowWhoseActionOpensAgainEndsOut) {
    Iris t;
    t.iris->Show([&] { t.iris->Hide(); });
    t.h.StepSeconds(0.26);
    EXPECT_EQ(t.iris->TransitionState(), ETransitionState::GoingOut);
    t.h.StepSeconds(0.27);
    EXPECT_EQ(t.iris->TransitionState(), ETransitionState::Out);
    EXPECT_FALSE(t.shown());
}
