// The laser mirror: its fixed firing pace in game time, the strong fourth shot, the beam it
// fires (bound, placed, aimed and following), and what it lists.
#include <cmath>

#include "combat/weapons/weapon_xgj.hpp"
#include "companion_fixture.hpp"

using namespace weapon_testing;

namespace {

class WeaponXgjTest : public CompanionTest {
  protected:
    WeaponXgjTest() { AddCompanion("WtMirror", "WeaponXGJ", R"(, "atkInterval": 5)"); }
    Unit& Mirror() { return PlaceWith("WtMirror", {0, 0}, 0, {.innerPower = 100}); }
};

}  // namespace

TEST_F(WeaponXgjTest, ShotsComeOnePointSixGameSecondsApartAndEveryFourthIsStrong) {
    ASSERT_FLOAT_EQ(BalanceConfig::gameSpeed, 1.8f);
    Unit& owner = Mirror();
    Frames(1);
    WeaponXGJ& w = Companion<WeaponXGJ>(owner);
    // Any collider coming in sets the pace: the owner's own box already did.
    EXPECT_FLOAT_EQ(w.atkInterval, 1.6f);
    EXPECT_EQ(w.shotNumber, 1);
    Unit& foe = PlaceWith("WtTarget", {3, 0}, 1, {.maxHp = 100000});
    Frames(1);
    EXPECT_FLOAT_EQ(w.atkInterval, 1.6f);
    ASSERT_EQ(w.targetsInRange.size(), 1u);
    struct Shot {
        const char* templ;
        float damage;
    } const shots[] = {{"WtLaser", 38}, {"WtLaser", 38}, {"WtLaser", 38},
                       {"WtLaserStrong", 76}, {"WtLaser", 38}};
    for (std::size_t i = 0; i < std::size(shots); ++i) {
        SCOPED_TRACE(i);
        const int n = w.shotNumber;
        const int frames = FramesUntil([&] { return w.shotNumber > n; }, 400);
        // 1.6 game seconds are 172.8 frames: each shot lands on the 173rd (the first counts
        // from the frame the foe came in).
        if (i > 0) {
            EXPECT_EQ(frames, 173);
        }
        Laser* laser = w.lastLaser.get();
        ASSERT_NE(laser, nullptr);
        EXPECT_EQ(laser->name(), shots[i].templ);
        EXPECT_FLOAT_EQ(laser->damage, shots[i].damage);
        EXPECT_EQ(laser->owner, eng::Handle<Unit>(&owner));
        EXPECT_EQ(laser->GetPlayer(), owner.GetPlayer());
    }
    (void)foe;
}

TEST_F(WeaponXgjTest, TheBeamStandsOnTheMirrorAndPointsWhereTheTargetStood) {
    Unit& owner = Mirror();
    Unit& foe = Place("WtTarget", {3, 0}, 1);
    Frames(1);
    WeaponXGJ& w = Companion<WeaponXGJ>(owner);
    ASSERT_TRUE(w.FireAt(&foe));
    Laser& laser = *w.lastLaser.get();
    // Placed 3 up and 3 away from the target's side until its first frame.
    const eng::Vec3 at = w.transform().position();
    EXPECT_EQ(laser.transform().position(), at + eng::Vec3(-3, 3, 0));
    const eng::Vec3 aim = foe.transform().position();
    EXPECT_EQ(w.aimPoint, aim);
    const float angle = std::atan2(aim.y - at.y, aim.x - at.x) * 57.29578f;
    EXPECT_NEAR(laser.transform().rotation(), angle, 1e-3f);
    MoveTo(foe, {3, 5});  // the beam keeps the spot, not the unit
    w.transform().SetPosition(at + eng::Vec3(0, 1, 0));
    Frames(1);
    const eng::Vec3 now = w.transform().position();
    EXPECT_NEAR((laser.transform().position() - now).Length(), 0, 1e-4f);
    EXPECT_NEAR(laser.transform().rotation(),
                std::atan2(aim.y - now.y, aim.x - now.x) * 57.29578f, 1e-3f);
}

TEST_F(WeaponXgjTest, APickThatIsGoneFiresNothingButResetsTheTimer) {
    Unit& owner = Mirror();
    Frames(1);
    WeaponXGJ& w = Companion<WeaponXGJ>(owner);
    EXPECT_FALSE(w.FireAt(nullptr));
    Unit& ghost = Place("WtTarget", {30, 0}, 1);
    Frames(1);
    const eng::Handle<Unit> gone = &ghost;
    scene.Destroy(&ghost.object());
    Frames(1);
    w.targetsInRange.push_back(gone);
    w.fireTimer = 1.6f;
    w.atkInterval = 1.6f;
    Frames(1);
    EXPECT_FLOAT_EQ(w.fireTimer, 0);
    EXPECT_EQ(w.shotNumber, 1);
    EXPECT_FALSE(w.lastLaser);
}

TEST_F(WeaponXgjTest, FriendsAreNeverListedAndTheirExitChangesNothing) {
    Unit& owner = Mirror();
    Unit& foe = Place("WtTarget", {3, 0}, 1);
    Unit& mate = Place("WtTarget", {30, 0}, 0);
    Frames(1);
    WeaponXGJ& w = Companion<WeaponXGJ>(owner);
    MoveTo(mate, {3, 0});
    Frames(1);
    MoveTo(mate, {30, 0});
    Frames(1);
    ASSERT_EQ(w.targetsInRange.size(), 1u);
    EXPECT_EQ(w.targetsInRange[0], eng::Handle<Unit>(&foe));
    MoveTo(foe, {30, 0});
    Frames(1);
    EXPECT_TRUE(w.targetsInRange.empty());
    // With nobody listed the timer holds.
    const float held = w.fireTimer;
    Frames(30);
    EXPECT_EQ(w.fireTimer, held);
}
