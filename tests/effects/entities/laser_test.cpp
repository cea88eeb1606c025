// The beam: its ticks in real time over the units in it, its growth, its collapse after the
// nineteenth tick, and the beam that is never aimed.
#include "combat/weapons/companion_fixture.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/sprite_renderer.hpp"

using namespace weapon_testing;

namespace {

class LaserTest : public CompanionTest {
  protected:
    LaserTest() { AddCompanion("WtOwner", "WeaponXGJ", ""); }
    // A beam of the owner at the point, pointing right, 1 long.
    Laser& Beam(Unit& owner, eng::Vec3 at) {
        eng::Object* o = SkillEntity::SpawnFromSlot(scene, SkillEntity::kTurretLaser, at);
        Laser& l = *o->GetComponent<Laser>();
        l.damage = 12.7f;
        l.Bind(owner, nullptr);
        return l;
    }
};

}  // namespace

TEST_F(LaserTest, TicksEveryPointTwoRealSecondsAndCollapsesAfterTheNineteenth) {
    BalanceConfig::gameSpeed = 2;
    Unit& owner = PlaceWith("WtOwner", {-30, 0}, 0, {});
    Unit& foe = PlaceWith("WtTarget", {0.5f, -1}, 1, {});
    Frames(1);
    eng::Handle<Laser> beam = &Beam(owner, {0, 0, 0});
    beam->SetPositionAndAim({10, 0, 0}, {0, 0, 0});
    int ticks = 0, lastHp = Hp(foe), lastTick = 0, firstDrop = 0;
    bool fadingAt19 = false;
    for (int f = 1; f <= 1200 && beam; ++f) {
        Frames(1);
        if (Hp(foe) < lastHp) {
            ++ticks;
            // The same every tick: 12.7 truncated to 12 before the inner hit's factors.
            if (ticks == 1) firstDrop = lastHp - Hp(foe);
            EXPECT_EQ(lastHp - Hp(foe), firstDrop);
            // 0.2 real seconds at game speed 2 are 0.4 s of frame time: 24 frames.
            if (ticks > 1) {
                EXPECT_NEAR(f - lastTick, 24, 1);
            }
            lastTick = f;
            lastHp = Hp(foe);
            if (ticks == 18) {
                EXPECT_FALSE(beam->fading);
            }
            if (ticks == 19) fadingAt19 = beam->fading;
        }
    }
    EXPECT_TRUE(fadingAt19);
    EXPECT_FALSE(beam);  // collapsed to nothing and gone
    EXPECT_GE(ticks, 19);
}

TEST_F(LaserTest, AnAimedBeamGrowsAlongItsAxisWithItsHitBox) {
    Unit& owner = PlaceWith("WtOwner", {-30, 0}, 0, {});
    Frames(1);
    Laser& l = Beam(owner, {0, 0, 0});
    l.SetPositionAndAim({10, 0, 0}, {0, 0, 0});
    Frames(60);
    // Speed 3 rising by 1 a second: about 3.5 units in the first second.
    const float length = l.renderer->size().x;
    EXPECT_NEAR(length, 1 + 3.5f, 0.05f);
    EXPECT_FLOAT_EQ(l.collider2D->size().x, length);
    EXPECT_FLOAT_EQ(l.collider2D->offset().x, length / 2);
}

TEST_F(LaserTest, ABeamNeverAimedNeitherGrowsNorCollapsesButKeepsTicking) {
    Unit& owner = PlaceWith("WtOwner", {-30, 0}, 0, {});
    Unit& foe = Place("WtTarget", {0.5f, -1}, 1);
    Frames(1);
    Laser& l = Beam(owner, {0, 0, 0});
    l.damage = 1;
    Frames(60 * 20);
    EXPECT_FLOAT_EQ(l.renderer->size().x, 1);
    // Past its ticks it counts as collapsing, but an unaimed beam does not shrink.
    EXPECT_FALSE(l.object().IsDestroying());
    EXPECT_FLOAT_EQ(l.transform().localScale().y, 1);
    EXPECT_GT(l.tickCount, 19);
    EXPECT_LT(Hp(foe), 1000 - 19);
    // Friends in it are not hit.
    Unit& mate = Place("WtTarget", {0.5f, -1}, 0);
    Frames(60);
    EXPECT_EQ(Hp(mate), 1000);
}
