// The lightning staff: its depth-first chain with falling damage, the bolt between two chests,
// the slow given back from the battle controller, and the inner defence loss that stays.
#include "combat/weapons/weapon_tlz.hpp"
#include "companion_fixture.hpp"
#include "engine/render/line_effect.hpp"
#include "engine/render/sprite_renderer.hpp"

using namespace weapon_testing;

namespace {

class WeaponTlzTest : public CompanionTest {
  protected:
    WeaponTlzTest() {
        AddCompanion("WtStaff", "WeaponTLZ",
                     R"(, "spOn": "weapons/jian", "spOff": "weapons/dun", "range": 30,
                          "count": 4, "atkInterval": 2)");
    }
    Unit& Staff() { return PlaceWith("WtStaff", {0, 0}, 0, {.innerPower = 100, .innerDefence = 50}); }
    Unit& Foe(float x, int innerDefence = 0) {
        return PlaceWith("WtTarget", {x, 0}, 1, {.innerDefence = innerDefence});
    }
    static int Move(Unit& u) { return u.attributes->GetMoveSpeed(); }
    static int Pace(Unit& u) { return u.attributes->GetAttackSpeed(); }
};

}  // namespace

TEST_F(WeaponTlzTest, OneDischargeLeapsDepthFirstAtMostCountTimesWithFallingDamage) {
    Unit& owner = Staff();
    // Only the first stands in the staff's own range; each further one is 12 on from the last,
    // and the third is also within reach of the first.
    Unit& a = Foe(30);
    Unit& b = Foe(15);
    Unit& c = Foe(27);
    Unit& d = Foe(39);
    Unit& e = Foe(51);
    Frames(1);
    MoveTo(a, {3, 0});
    Frames(1);
    // 130 % of 100; then 0.8 of the last, truncated each time. Depth first, C is struck from
    // B, not from A.
    EXPECT_EQ(Hp(a), 1000 - 130);
    EXPECT_EQ(Hp(b), 1000 - 104);
    EXPECT_EQ(Hp(c), 1000 - 83);
    EXPECT_EQ(Hp(d), 1000 - 66);
    EXPECT_EQ(Hp(e), 1000);
    WeaponTLZ& w = Companion<WeaponTLZ>(owner);
    EXPECT_EQ(w.strikesLeft, 0);
    EXPECT_NEAR(w.cooldownLeft, 2, 0.02f);  // this frame's step came after the entry
    ASSERT_EQ(w.struckUnits.size(), 4u);
    EXPECT_EQ(w.struckUnits[2], eng::Handle<Unit>(&c));
}

TEST_F(WeaponTlzTest, TheBoltRunsBetweenChestsAndGoesAfterAMomentThenTheStaffIsSpent) {
    Unit& owner = Staff();
    Unit& a = Foe(3);
    Frames(1);
    WeaponTLZ& w = Companion<WeaponTLZ>(owner);
    eng::Object* bolt = scene.Find("Bolt");
    ASSERT_NE(bolt, nullptr);
    auto* line = bolt->GetComponent<eng::LineEffect>();
    const std::vector<eng::Vec3> pts = line->Points();
    ASSERT_GE(pts.size(), 2u);
    EXPECT_NEAR(pts.front().y, w.transform().position().y + 0.25f * w.GetHeight(), 1e-4f);
    EXPECT_NEAR(pts.back().y, 0.25f * a.GetHeight(), 1e-4f);
    EXPECT_FLOAT_EQ(line->widthMultiplier(), 2.5f);
    Frames(30);
    EXPECT_NE(scene.Find("Bolt"), nullptr);
    Frames(8);  // past 0.6 s
    EXPECT_EQ(scene.Find("Bolt"), nullptr);
    EXPECT_EQ(w.sprite->spriteName(), "weapons/jian");
    Frames(30);  // a second after the discharge
    EXPECT_EQ(w.sprite->spriteName(), "weapons/dun");
    MoveTo(a, {30, 0});  // nobody to strike: it stays charged
    EXPECT_GT(FramesUntil([&] { return w.cooldownLeft == 0; }), 0);
    EXPECT_EQ(w.sprite->spriteName(), "weapons/jian");
}

TEST_F(WeaponTlzTest, ADeadOrMissingPickSpendsTheCoolDownWithoutAStrike) {
    Unit& owner = Staff();
    Unit& ghost = Foe(30);
    Frames(1);
    WeaponTLZ& w = Companion<WeaponTLZ>(owner);
    const eng::Handle<Unit> gone = &ghost;
    scene.Destroy(&ghost.object());
    Frames(1);
    w.inRangeUnits.push_back(gone);  // reads as none by now
    Frames(1);
    EXPECT_FLOAT_EQ(w.cooldownLeft, 2);
    EXPECT_EQ(scene.Find("Bolt"), nullptr);

    Unit& dead = Foe(3);
    Frames(1);  // listed while charging
    dead.attributes->AddHp(-1000);
    Unit& near = Foe(10);
    FramesUntil([&] { return w.cooldownLeft == 2; }, 200);
    EXPECT_EQ(Hp(near), 1000);
    EXPECT_EQ(scene.Find("Bolt"), nullptr);
}

TEST_F(WeaponTlzTest, TheSlowComesBackAtThreePointSixSecondsAlsoWhenTheStaffWasHidden) {
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide);
        Unit& owner = Staff();
        Companion<WeaponTLZ>(owner).atkInterval = 10;  // no second discharge meanwhile
        Unit& a = Foe(3);
        Frames(1);
        EXPECT_EQ(Move(a), 85);
        EXPECT_EQ(Pace(a), 85);
        Frames(59);
        if (hide) Companion<WeaponTLZ>(owner).ShowOrHide(false);
        Frames(153);  // 3.55 s
        EXPECT_EQ(Move(a), 85);
        Frames(6);
        EXPECT_EQ(Move(a), 100);
        EXPECT_EQ(Pace(a), 100);
        scene.Destroy(&owner.object());
        scene.Destroy(&a.object());
        Frames(1);
    }
}

TEST_F(WeaponTlzTest, TheInnerDefenceLossStaysAndStacks) {
    Unit& owner = Staff();
    Unit& a = Foe(3, 100);
    Frames(1);
    EXPECT_EQ(a.attributes->GetInnerDefence(), 93);  // 15 % of the owner's 50, truncated
    FramesUntil([&] { return a.attributes->GetInnerDefence() < 93; }, 200);
    EXPECT_EQ(a.attributes->GetInnerDefence(), 86);
    Frames(600);
    EXPECT_LE(a.attributes->GetInnerDefence(), 86);
    (void)owner;
}

TEST_F(WeaponTlzTest, TheCoolDownRunsOnPlainFrameTime) {
    ASSERT_FLOAT_EQ(BalanceConfig::gameSpeed, 1.8f);
    Unit& owner = Staff();
    Foe(3);
    Frames(1);
    WeaponTLZ& w = Companion<WeaponTLZ>(owner);
    Frames(60);
    EXPECT_NEAR(w.cooldownLeft, 1, 0.02f);  // not 2 - 1 / 1.8
}
