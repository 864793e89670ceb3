/*
 * Drops a ball onto a box whose top is at 0.5 and expects its centre to rest at 1.0.
 */
#include <gtest/gtest.h>
#include "support/PhysicsScene.h"
using namespace sip;
TEST(Scratch, BallFalls) {
    test::PhysicsScene s;
    s.Box("Ground", {0, 0}, {10, 1});
    GameObject* b = s.Ball("Ball", {0, 5});
    s.Steps(100);
    EXPECT_NEAR(b->transform().position().y, 1.0f, 0.05f);
    EXPECT_EQ(s.world().bodyCount(), 2);
}
