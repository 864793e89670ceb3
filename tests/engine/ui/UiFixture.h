#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/ui/UISystem.h"

namespace sip::test {

// A 1080x1920 screen with one canvas at scale 1, so canvas units are screen pixels and the canvas
// origin is the screen's centre.
class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::Set(1080, 1920);
        Screen::SetInsets(0, 0, 0, 0);
        h.Boot("Main", [](Scene&) {});
        canvas = UI::CreateCanvas("Canvas");
    }
    void TearDown() override {
        Screen::Set(1080, 1920);
        Screen::SetInsets(0, 0, 0, 0);
    }

    // An element centred at `center` (canvas units from the screen's centre), with an image.
    GameObject* Box(const std::string& name, Transform& parent, glm::vec2 center, glm::vec2 size,
                    bool image = true) {
        GameObject* go = UI::CreateElement(name, parent);
        go->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, center, size);
        if (image) go->AddComponent<Image>();
        return go;
    }
    Button* ButtonBox(const std::string& name, Transform& parent, glm::vec2 center, glm::vec2 size,
                      int* clicks) {
        GameObject* go = Box(name, parent, center, size);
        auto* b = go->AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Screen pixels with the origin at the top left, like scripts.
    static glm::vec2 Script(glm::vec2 canvasPoint) {
        return {540.0f + canvasPoint.x, 960.0f - canvasPoint.y};
    }
    void Tap(glm::vec2 canvasPoint, int finger = 0) {
        glm::vec2 p = Script(canvasPoint);
        h.TouchDown(finger, p.x, p.y);
        h.Step();
        h.TouchUp(finger);
        h.Step();
    }
    // Finger 0 down at `from`, moved in `steps` frames to `to`, then up.
    void Swipe(glm::vec2 from, glm::vec2 to, int steps) {
        glm::vec2 a = Script(from), b = Script(to);
        h.TouchDown(0, a.x, a.y);
        h.Step();
        for (int i = 1; i <= steps; ++i) {
            glm::vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
            h.TouchMove(0, p.x, p.y);
            h.Step();
        }
        h.TouchUp(0);
        h.Step();
    }

    // The mouse moved to `canvasPoint`, then the wheel turned by `notches`, one frame.
    void Wheel(glm::vec2 canvasPoint, glm::vec2 notches) {
        InputSystem::Current()->PointerMove({540.0f + canvasPoint.x, 960.0f + canvasPoint.y});
        InputSystem::Current()->Wheel(notches);
        h.Step();
    }

    HeadlessHarness h;
    GameObject* canvas = nullptr;
};

}  // namespace sip::test
