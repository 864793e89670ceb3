/*
 * Feeds hand-built SDL events to the input backend and checks the touches, mouse buttons and keys
 * that Input reports. Each helper fills one event and passes it on at once, and the tests read
 * Input only after a step, so several events can fall within one frame. The tests pin the order of
 * touch phases, the choice of finger ids and the conversion from window points to screen pixels.
 */
#include <gtest/gtest.h>

#include "engine/harness/HeadlessHarness.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputBackend.h"

using namespace sip;

namespace {

class SdlInputBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Window points are twice the screen's pixels; y flips.
        backend.SetWindowToScreen([](glm::vec2 p) { return glm::vec2(p.x * 2.0f, 1920.0f - p.y * 2.0f); });
        // Finger positions arrive as fractions of the window, so its size is needed to place them:
        // (0.25, 0.25) is point (135, 240) and pixel (270, 1440).
        backend.SetWindowSize([](Uint32) { return glm::vec2(540.0f, 960.0f); });
    }

    void Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so motion and button events must each fill their own member.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        backend.HandleEvent(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        backend.HandleEvent(e);
    }
    void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        backend.HandleEvent(e);
    }
    // "id:Phase" of every touch of the next frame.
    std::string Frame() {
        h.Step();
        // Indexed by the phase's number, so the order must match the enum.
        static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        std::string s;
        for (const Touch& t : Input::touches())
            s += (s.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" + names[int(t.phase)];
        return s;
    }

    HeadlessHarness h;
    SdlInputBackend backend;
};

TEST_F(SdlInputBackendTest, MouseButtonsAreFingersZeroAndOne) {
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200);
    EXPECT_EQ(Frame(), "0:Began");
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(200, 1520));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 300, 400);
    EXPECT_EQ(Frame(), "0:Stationary 1:Began");
    EXPECT_TRUE(Input::GetMouseButton(1));
    // One pointer drives both held buttons, so finger 1 moves as well, from where the right button
    // went down. Finger 0 goes from x 200 to 220, hence the delta of 20.
    Mouse(SDL_MOUSEMOTION, 0, 110, 200);
    EXPECT_EQ(Frame(), "0:Moved 1:Moved");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 0));
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 200);
    EXPECT_EQ(Frame(), "0:Ended 1:Stationary");
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 110, 200);
    EXPECT_EQ(Frame(), "1:Ended");
    EXPECT_EQ(Frame(), "");
}

TEST_F(SdlInputBackendTest, AClickWithinOneFrameStillBeginsAndEnds) {
    // Both events arrive before a frame, yet each phase needs a frame of its own, so the end is
    // held over to the next one.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10);
    EXPECT_EQ(Frame(), "0:Began");
    EXPECT_EQ(Frame(), "0:Ended");
    // Clicked twice between two frames: the second press waits for the first lift to show.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    EXPECT_EQ(Frame(), "0:Began");
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 10);
    EXPECT_EQ(Frame(), "0:Ended");
    EXPECT_EQ(Frame(), "0:Began");
    // The second press was at x 20, and its position survived the wait.
    EXPECT_EQ(Input::GetTouch(0).position.x, 40.0f);
}

TEST_F(SdlInputBackendTest, TouchFingersGetSmallIdsAndSynthesisedMouseIsDropped) {
    Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f);
    // SDL also sends mouse events made from touches, marked with this id; if they counted too, one
    // finger could show up as two touches.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 480, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(Frame(), "0:Began");
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(540, 960));
    Finger(SDL_FINGERDOWN, 42, 0.25f, 0.25f);
    EXPECT_EQ(Frame(), "0:Stationary 1:Began");
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(270, 1440));
    Finger(SDL_FINGERMOTION, 42, 0.3f, 0.25f);
    Mouse(SDL_MOUSEMOTION, 0, 1, 1, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(Frame(), "0:Stationary 1:Moved");
    Finger(SDL_FINGERUP, 9001, 0.5f, 0.5f);
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 270, 480, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(Frame(), "0:Ended 1:Stationary");
    // The freed id is the smallest again.
    Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f);
    EXPECT_EQ(Frame(), "0:Began 1:Stationary");
    // Events of fingers never seen going down are ignored.
    Finger(SDL_FINGERUP, 12345, 0.1f, 0.1f);
    EXPECT_EQ(Frame(), "0:Stationary 1:Stationary");
}

TEST_F(SdlInputBackendTest, KeysBySdlNameWithoutRepeats) {
    Key(SDL_KEYDOWN, SDLK_SPACE);
    h.Step();
    EXPECT_TRUE(Input::GetKeyDown("Space"));
    // A held key's repeat must not count as a new press.
    Key(SDL_KEYDOWN, SDLK_SPACE, true);
    h.Step();
    EXPECT_FALSE(Input::GetKeyDown("Space"));
    EXPECT_TRUE(Input::GetKey("Space"));
    Key(SDL_KEYUP, SDLK_SPACE);
    Key(SDL_KEYDOWN, SDLK_LEFT);
    h.Step();
    EXPECT_TRUE(Input::GetKeyUp("Space"));
    EXPECT_TRUE(Input::GetKey("Left"));
    // No key-up has been sent for Left; losing the focus alone must release it, or a key let go in
    // another window would stay held.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    backend.HandleEvent(focus);
    h.Step();
    EXPECT_FALSE(Input::GetKey("Left"));
}

}  // namespace
