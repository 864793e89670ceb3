/*
 * Checks how orthographic cameras map between world, screen and viewport coordinates, and how the
 * main camera and the ordered list of cameras are chosen. Each test boots an empty scene in the
 * harness and then creates its cameras by hand. The pixel values hold only for the screen size
 * that the fixture sets.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

using namespace sip;

namespace {

class CameraTest : public ::testing::Test {
  protected:
    // All expected pixels follow from this size: the centre is (540, 960) and the aspect ratio is
    // 9/16.
    void SetUp() override { Screen::Set(1080, 1920); }
    Camera* MakeCamera(const char* name, glm::vec3 position, float size, float rotation = 0.0f) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->transform().SetRotation(rotation);
        auto* camera = go->AddComponent<Camera>();
        camera->orthographicSize = size;
        return camera;
    }
    HeadlessHarness h;
};

TEST_F(CameraTest, WorldAndScreenPointsConvertBothWays) {
    h.Boot("Cameras", [](Scene&) {});
    // Size 10: 20 units over 1920 pixels, 96 pixels per unit.
    Camera* cam = MakeCamera("Cam", {2, 3, -10}, 10.0f);
    Camera* turned = MakeCamera("Turned", {0, 0, -10}, 5.0f, 90.0f);
    struct Case {
        Camera* camera;
        // The z of a screen point is the distance in front of the camera. From z = -10, a world z
        // of 0 gives 10 and a world z of 5 gives 15, and the way back needs that distance to
        // restore the world z.
        glm::vec3 world, screen;
    } cases[] = {
        {cam, {2, 3, 0}, {540, 960, 10}},  // the camera's position is the screen centre
        {cam, {3, 3, 0}, {636, 960, 10}},
        {cam, {2, 13, 0}, {540, 1920, 10}},      // orthographic size up: the top edge
        {cam, {2 - 5.625f, -7, 5}, {0, 0, 15}},  // bottom-left corner (half width = 10 * 9/16)
        // Turned a quarter counter-clockwise: the world's +x points down the screen; 192 px/unit.
        {turned, {1, 0, 0}, {540, 768, 10}},
        {turned, {0, 1, 0}, {732, 960, 10}},
    };
    for (const Case& c : cases) {
        glm::vec3 s = c.camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
        glm::vec3 w = c.camera->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f);
        EXPECT_NEAR(w.y, c.world.y, 1e-4f);
        EXPECT_NEAR(w.z, c.world.z, 1e-4f);
    }
    glm::vec3 v = cam->WorldToViewportPoint({2, 13, 0});
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, 1.0f, 1e-5f);
    // Viewport coordinates run from 0 to 1, so (1, 1) is the top-right corner: x = 2 + 5.625, y =
    // 3 + 10, and a distance of 10 leads back to z = 0.
    glm::vec3 corner = cam->ViewportToWorldPoint({1, 1, 10});
    EXPECT_NEAR(corner.x, 2 + 5.625f, 1e-4f);
    EXPECT_NEAR(corner.y, 13.0f, 1e-4f);
    EXPECT_NEAR(corner.z, 0.0f, 1e-4f);
}

// The tag outranks depth, but only while the camera is enabled. Switching the tagged one off
// brings back the lowest depth, and disabled or inactive cameras also drop out of the list.
TEST_F(CameraTest, MainIsTheTaggedCameraAndAllCamerasGoByDepth) {
    h.Boot("Cameras", [](Scene&) {});
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* effect = MakeCamera("Effect", {0, 0, -10}, 10.0f);
    effect->depth = 1;
    Camera* first = MakeCamera("First", {0, 0, -10}, 10.0f);
    first->depth = -1;
    // Untagged: the lowest depth stands in.
    EXPECT_EQ(Camera::main(), first);
    Camera* tagged = MakeCamera("Main Camera", {0, 0, -10}, 10.0f);
    tagged->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{first, tagged, effect}));
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{effect}));
}

}  // namespace
