// The battle camera: following the hero or another entity, the opening zoom-out, the zoom
// pulse that never overlaps and returns to the resting size, and size changes that replace
// each other from the size reached.
#include <gtest/gtest.h>

#include "core/balance_config.hpp"
#include "engine/core/time.hpp"
#include "hero_battle_fixture.hpp"

namespace {

class CameraTest : public battle_testing::HeroBattleTest {
  protected:
    float Size() const { return bc->mCamera->orthographicSize(); }
    // Game seconds at time scale 1: one frame is 1/60 s.
    void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }
};

TEST_F(CameraTest, TheRestingSizeIsTheSizeAtCreationUntilTheOpeningZoomEnds) {
    eng::Time::timeScale = 1;
    Build({.cameraSize = 3});
    EXPECT_EQ(bc->initSize, 3);
    Frames(1);
    eng::Time::timeScale = 1;  // whole seconds are easier to read here
    Seconds(1.1f);
    EXPECT_GT(Size(), 3);
    EXPECT_EQ(bc->initSize, 3);
    Seconds(7);
    EXPECT_FLOAT_EQ(Size(), 9);
    EXPECT_FLOAT_EQ(bc->initSize, 9);
}

TEST_F(CameraTest, PulsesOneSecondApartMakeOnePulseEndingAtTheRestingSize) {
    Build({.opening = false, .cameraSize = 4});
    eng::Time::timeScale = 1;
    Frames(1);
    bc->ZoomCamera();
    Seconds(1);
    float midway = Size();
    bc->ZoomCamera();  // ignored: a pulse is running
    EXPECT_GT(midway, 4);
    EXPECT_LT(midway, 8);
    Seconds(1);
    EXPECT_NEAR(Size(), 8, 1e-3f);  // doubled over 2 s
    Seconds(1);
    EXPECT_NEAR(Size(), 8, 1e-3f);  // held 1 s
    Seconds(1.05f);
    EXPECT_FLOAT_EQ(Size(), 4);  // back over 1 s, exactly
    // The pulse is over: the next one runs.
    bc->ZoomCamera();
    Seconds(2.05f);
    EXPECT_NEAR(Size(), 8, 1e-3f);
}

TEST_F(CameraTest, AnEarlyPulseReturnsToTheSizeAtCreationNotToNothing) {
    Build({.opening = false, .cameraSize = 5});
    eng::Time::timeScale = 1;
    bc->ZoomCamera();
    float smallest = Size();
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        smallest = std::min(smallest, Size());
    }
    EXPECT_FLOAT_EQ(Size(), 5);
    EXPECT_GE(smallest, 5);
}

TEST_F(CameraTest, ASecondSizeChangeStartsFromTheSizeReached) {
    Build({.opening = false, .cameraSize = 4});
    eng::Time::timeScale = 1;
    bc->TweenCameraSize(10, 2);
    Seconds(1);
    float reached = Size();
    ASSERT_GT(reached, 4);
    ASSERT_LT(reached, 10);
    bc->TweenCameraSize(2, 1);
    Frames(1);
    EXPECT_LT(Size(), reached);  // heading down from where it was, no jump back to 4
    EXPECT_GT(Size(), reached - 0.5f);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(Size(), 2);
    Seconds(2);
    EXPECT_FLOAT_EQ(Size(), 2);  // the first change was killed, not left to finish
}

TEST_F(CameraTest, TheCameraFollowsItsTargetAndNoneMeansTheHero) {
    Build();
    Frames(1);
    eng::Time::timeScale = 1;  // the start set the battle's speed
    eng::Object* camera = &bc->mCamera->object();
    camera->transform().SetPosition({0, 0, -10});
    heroObject->transform().SetPosition({-5, 2, 0});
    Frames(1);
    eng::Vec3 p = camera->transform().position();
    EXPECT_NEAR(p.x, -5 * 4.0f / 60, 1e-4f);  // frame time × 4 of the way
    EXPECT_NEAR(p.y, 2 * 4.0f / 60, 1e-4f);
    EXPECT_EQ(p.z, -10);
    eng::Object* other = scene.CreateObject("Orb");
    other->transform().SetPosition({30, 0, 0});
    bc->SetCameraTarget(other);
    Seconds(3);
    EXPECT_NEAR(camera->transform().position().x, 30, 0.1f);
    bc->SetCameraTarget(nullptr);
    EXPECT_EQ(bc->cameraEntity.get(), heroObject);
}

}  // namespace
