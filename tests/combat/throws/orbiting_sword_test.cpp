// The orbiting sword: its life and widening circle, its blows and knocks with their effect,
// the owner's damage-taken cut given back once however the sword goes, and an owner gone.
#include <cmath>

#include "combat/throws/throw_hsy.hpp"
#include "core/balance_config.hpp"
#include "core/damage_flags.hpp"
#include "throw_kinds_fixture.hpp"

using namespace throws_testing;

namespace {
class OrbitingSwordTest : public ThrowKindsTest {
  protected:
    OrbitingSwordTest() { hero = MakeFighter(0, {0, 0, 0}, "hero"); }
    // Five units in front of the owner and a quarter of its height up.
    ThrowHSY* Sword(bool cut = false) {
        ThrowHSY* s = Make<ThrowHSY>("throw_hsy", {-5, 1, 0});
        s->damage = 11;
        if (cut) {
            hero.unit->mianShang *= 0.2f;
            s->mianShangCut = true;
        }
        s->LaunchStraight(hero.unit, 40, 30);
        return s;
    }
    float Radius(const ThrowHSY& s) const {
        const eng::Vec3 d =
            s.transform().position() - hero.unit->transform().position() - eng::Vec3{0, 2, 0};
        return d.xy().Length();
    }
    Fighter hero;
};
}  // namespace

TEST_F(OrbitingSwordTest, ItCirclesOnAWideningCircleForThreeTimesTheGameSpeed) {
    eng::Handle<ThrowHSY> s = Sword();
    Frames(120);
    ASSERT_TRUE(s);
    EXPECT_NEAR(Radius(*s), 5, 0.05f);
    EXPECT_NEAR(s->transform().position().z, 0, 1e-6f);
    // The angle is the game time times its speed, whatever way the owner faces.
    const float a = static_cast<float>(eng::Time::time) * 0.5f;
    const eng::Vec3 p = s->transform().position();
    EXPECT_NEAR(std::atan2(p.y - 2, p.x), std::atan2(std::sin(a), std::cos(a)), 0.02f);
    // 5.4 scaled seconds: 324 frames.
    Frames(320 - 120);
    EXPECT_TRUE(s);
    Frames(8);
    EXPECT_FALSE(s);
    EXPECT_NEAR(3 * BalanceConfig::gameSpeed, 5.4f, 1e-5f);
}

TEST_F(OrbitingSwordTest, AnEnemyInItsPathIsStruckKnockedBackAndMarkedEachTimeItComesIn) {
    eng::Handle<ThrowHSY> s = Sword();
    Frames(1);
    // Where the sword is now: it touches the enemy on its next frame.
    Fighter foe = MakeFighter(1, s->transform().position(), "foe");
    eng::Rigidbody& body = Loose(foe);
    Frames(2);
    ASSERT_EQ(foe.log->hits.size(), 1u);
    EXPECT_EQ(foe.log->hits[0].amount, 11);
    EXPECT_EQ(foe.log->hits[0].flags, DamageFlags::NeiGong);
    EXPECT_TRUE(InHitback(foe));
    EXPECT_NEAR(std::fabs(body.velocity().x), 40, 1);
    EXPECT_NEAR(body.velocity().y, 40, 1);
    EXPECT_EQ(CountNamed(scene, kSwordHit), 1);
    // The mark goes 1.5 s later.
    Frames(88);
    EXPECT_EQ(CountNamed(scene, kSwordHit), 1);
    Frames(4);
    EXPECT_EQ(CountNamed(scene, kSwordHit), 0);
    // Put back in the path, it is struck again.
    body.SetVelocity({0, 0});
    foe.unit->transform().SetPosition(s->transform().position());
    Frames(3);
    EXPECT_EQ(foe.log->hits.size(), 2u);
}

TEST_F(OrbitingSwordTest, TheDamageCutIsGivenBackOnceWhenTheSwordEnds) {
    eng::Handle<ThrowHSY> s = Sword(true);
    EXPECT_FLOAT_EQ(hero.unit->mianShang, 0.2f);
    Frames(330);
    EXPECT_FALSE(s);
    EXPECT_NEAR(hero.unit->mianShang, 1, 1e-6f);
    Frames(10);
    EXPECT_NEAR(hero.unit->mianShang, 1, 1e-6f);
}

TEST_F(OrbitingSwordTest, TheDamageCutIsGivenBackOnceWhenATraitKnocksTheSwordAway) {
    eng::Handle<ThrowHSY> s = Sword(true);
    Frames(1);
    Fighter foe = MakeFighter(1, s->transform().position(), "foe");
    foe.unit->psvSkills.insert(foe.unit->psvSkills.begin(), std::make_shared<ThrowAnswer>(1));
    Frames(2);
    ASSERT_EQ(foe.log->hits.size(), 1u);
    EXPECT_TRUE(s->isBack);
    EXPECT_FALSE(InHitback(foe));
    EXPECT_FLOAT_EQ(hero.unit->mianShang, 0.2f);
    // Gone 4 s after the knock, before the end of its life.
    Frames(60 * 4 + 2);
    EXPECT_FALSE(s);
    EXPECT_NEAR(hero.unit->mianShang, 1, 1e-6f);
    EXPECT_EQ(foe.log->hits.size(), 1u);
}

TEST_F(OrbitingSwordTest, APerkChosenWhileTheSwordFliesChangesNothingAtItsEnd) {
    eng::Handle<ThrowHSY> s = Sword();
    Frames(60);
    GivePerk(*hero.unit, &PerkSystem::innerPowerMask, PerkSystem::kBit1);
    Frames(300);
    EXPECT_FALSE(s);
    EXPECT_FLOAT_EQ(hero.unit->mianShang, 1);
}

TEST_F(OrbitingSwordTest, ASwordWhoseOwnerIsGoneEndsAtOnce) {
    eng::Handle<ThrowHSY> s = Sword(true);
    Frames(30);
    scene.Destroy(&hero.unit->object());
    Frames(2);
    EXPECT_FALSE(s);
}
