// The weapon's own attack cycle: its pace from the owner's attack speed, the strike at the
// weapon clip's own event, who is listed and struck, the flight home, the energy it feeds the
// skills, the skills it builds, and hiding.
#include "combat/weapons/weapon.hpp"

#include <cmath>

#include "combat/throws/throw.hpp"
#include "engine/animation/animator.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "skills/perks/perk_system.hpp"
#include "skills/skill_doubles.hpp"
#include "weapon_fixture.hpp"

using namespace weapon_testing;

namespace {
float HolderX(Weapon& w) {
    return w.holder->transform().position().x;
}
}  // namespace

TEST_F(WeaponTest, TheOwnersAttackSpeedSetsIntervalClipSpeedAndApproach) {
    struct Case {
        int attackSpeed;
        float interval, animSpeed, k;
    } const cases[] = {
        {0, 2, 0.9f, 5}, {100, 1, 1.9f, 10}, {150, 0.5f, 2.4f, 12.5f}, {180, 0.2f, 2.7f, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attackSpeed);
        Unit& owner = Place("WtSword", {0, 0}, 0, 20, c.attackSpeed);
        Frames(1);
        Weapon& w = WeaponOf(owner);
        EXPECT_NEAR(w.curInterval, c.interval, 1e-5);
        EXPECT_NEAR(w.animator->speed(), c.animSpeed, 1e-5);
        // With nothing to aim at, the holder closes k times its gap to the mount per second.
        const eng::Vec3 home = owner.mountPos->transform().position();
        w.holder->transform().SetPosition(home + eng::Vec3{1, 0, 0});
        Frames(1);
        EXPECT_NEAR(HolderX(w) - home.x, 1 - c.k * testing_support::kFrame, 1e-4);
        scene.Destroy(&owner.object());
        Frames(1);
    }
}

TEST_F(WeaponTest, ATimerReachingTheIntervalExactlyStartsNothing) {
    Unit& owner = Place("WtSword", {0, 0}, 0, 20, 0);  // interval 2 s
    Frames(1);
    Weapon& w = WeaponOf(owner);
    w.ready = false;
    w.timer = 0;
    // Quarter seconds add up to 2.0 exactly.
    scene.StepFrames(8, 0.25f);
    EXPECT_FLOAT_EQ(w.timer, 2.0f);
    EXPECT_FALSE(w.ready);
    scene.StepFrames(1, 0.25f);
    EXPECT_TRUE(w.ready);
    EXPECT_EQ(w.timer, 0.0f);
}

TEST_F(WeaponTest, TheStrikeLandsAtTheClipsEventOverItsSpeedOnUnitsInFrontOnly) {
    Unit& owner = Place("WtSword", {0, 0}, 0, 20, 100);  // clip speed 1.9
    owner.PlayAction(ActionType::Idle);
    Unit& behind = Place("WtTarget", {-2, 0}, 1);
    Frames(1);
    Weapon& w = WeaponOf(owner);
    // The one behind is listed first: it is the target, and the weapon turns to it.
    Unit& front = Place("WtTarget", {2.5f, 0}, 1);
    const int full = Hp(front);
    ASSERT_EQ(w.currentAction, ActionType::Attack);
    EXPECT_EQ(w.target.get(), &behind);
    EXPECT_EQ(w.faceX, -1);
    EXPECT_EQ(owner.currentAction, ActionType::Control);
    EXPECT_EQ(owner.faceX, -1);
    // Turn it round to face the unit on the right: the next strike must miss the one behind.
    w.SetFaceLeft(false);
    const double started = eng::Time::time;
    const int frames = FramesUntil([&] { return Hp(behind) < 1000 || Hp(front) < full; }, 120);
    ASSERT_GE(frames, 0);
    const double strikeAt = eng::Time::time - started;
    EXPECT_NEAR(strikeAt, 0.25 / 1.9, testing_support::kFrame + 1e-6);
    EXPECT_EQ(Hp(front), full - 20);
    EXPECT_EQ(Hp(behind), 1000);
    // The end event puts it back to rest without a target.
    FramesUntil([&] { return w.currentAction == ActionType::Idle; }, 120);
    EXPECT_FALSE(w.target);
    EXPECT_TRUE(w.animator->GetBool(Weapon::kIdleParameter));
}

TEST_F(WeaponTest, AHeldWeaponFliesAtItsTargetAndBackToTheMount) {
    Unit& owner = Place("WtSword", {0, 0}, 0, 20, 100);  // k = 10: stops 1 short of it
    Frames(1);
    Weapon& w = WeaponOf(owner);
    Unit& foe = Place("WtTarget", {3, 0.5f}, 1);
    Frames(1);
    ASSERT_EQ(w.currentAction, ActionType::Attack);
    // It heads for a point short of the target on its own side, at the height it is carried
    // above the feet, closing a sixth of the way each frame, and never passes it.
    auto carried = [&] { return owner.mountPos->transform().position().y; };
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        EXPECT_LT(HolderX(w), 2);
        EXPECT_LT(w.holder->transform().position().y, 0.5f + carried() + 0.01f);
    }
    EXPECT_GT(HolderX(w), 1.6f);
    EXPECT_GT(w.holder->transform().position().y, 0.5f + carried() - 0.15f);
    FramesUntil([&] { return w.currentAction == ActionType::Idle; }, 120);
    MoveTo(foe, {40, 0});
    Frames(30);
    EXPECT_NEAR(HolderX(w), 0, 0.01);
    EXPECT_NEAR(w.holder->transform().position().y, carried(), 0.02);
}

TEST_F(WeaponTest, AUnitWithTwoCollidersIsStruckTwiceAndListedUntilBothLeave) {
    Unit& owner = Place("WtSword", {0, 0}, 0, 20, 100);
    Frames(1);
    Weapon& w = WeaponOf(owner);
    Unit& twin = Place("WtTwin", {2, 0}, 1);
    Frames(1);
    EXPECT_EQ(w.unitsInRange.Count(&twin), 2);
    FramesUntil([&] { return Hp(twin) < 1000; }, 120);
    EXPECT_EQ(Hp(twin), 1000 - 2 * 20);
    FramesUntil([&] { return w.currentAction == ActionType::Idle; }, 120);
    // Back home the range spans −4 to 4: at 4.5 the left box (3.4 to 4.4) is still inside and
    // the right one (4.6 to 5.6) has left.
    FramesUntil([&] { return std::fabs(HolderX(w)) < 0.01f; }, 120);
    MoveTo(twin, {4.5f, 0});
    Frames(1);
    EXPECT_EQ(w.unitsInRange.Count(&twin), 1);
    MoveTo(twin, {2, 9});
    Frames(1);
    EXPECT_EQ(w.unitsInRange.Count(&twin), 0);
}

TEST_F(WeaponTest, ADeadUnitAtTheHeadOfTheListBlocksEveryAttack) {
    Unit& owner = Place("WtSword", {0, 0}, 0, 20, 100);
    Frames(1);
    Weapon& w = WeaponOf(owner);
    Unit& first = Place("WtTarget", {2, 0}, 1);
    Frames(1);
    FramesUntil([&] { return w.currentAction == ActionType::Idle; }, 120);
    // Dead but still standing there: it stays listed first.
    first.attributes->AddHp(-first.attributes->GetMaxHp());
    Unit& second = Place("WtTarget", {3, 0}, 1);
    Frames(150);
    EXPECT_EQ(w.unitsInRange.First(), &first);
    EXPECT_EQ(Hp(second), 1000);
    EXPECT_NE(w.currentAction, ActionType::Attack);
    // Once it is gone, the next one is attacked.
    scene.Destroy(&first.object());
    FramesUntil([&] { return Hp(second) < 1000; }, 150);
    EXPECT_LT(Hp(second), 1000);
}

TEST_F(WeaponTest, AClipWithoutItsEndEventEndsByTheTimeout) {
    AddOwnerTemplate("WtNoEnd", "Weapon", "test_wp_no_end", "");
    Unit& owner = Place("WtNoEnd", {0, 0}, 0, 20, 0);  // clip speed 0.9, interval 2
    Frames(1);
    Weapon& w = WeaponOf(owner);
    Place("WtTarget", {2, 0}, 1);
    Frames(1);
    ASSERT_EQ(w.currentAction, ActionType::Attack);
    const double started = eng::Time::time;
    FramesUntil([&] { return w.currentAction != ActionType::Attack; }, 200);
    EXPECT_NEAR(eng::Time::time - started, Weapon::kAttackTimeout, testing_support::kFrame * 1.5);
    EXPECT_EQ(w.currentAction, ActionType::Idle);
}

TEST_F(WeaponTest, AnAttackEndingFarFromTheMountSendsTheWeaponHomeFirst) {
    Unit& owner = Place("WtSword", {0, 0}, 0, 20, 100);
    Frames(1);
    Weapon& w = WeaponOf(owner);
    const eng::Vec3 home = owner.mountPos->transform().position();
    w.holder->transform().SetPosition(home + eng::Vec3{7.5f, 0, 0});
    w.OnAttackEndCallBack();
    EXPECT_TRUE(w.returning);
    // An enemy within the range all the way home is listed, but not attacked...
    Unit& foe = Place("WtTarget", {3.6f, 0}, 1);
    Frames(1);
    EXPECT_EQ(w.unitsInRange.Count(&foe), 1);
    int frames = 0;
    for (; w.returning && frames < 120; ++frames) {
        EXPECT_NE(w.currentAction, ActionType::Attack);
        Frames(1);
    }
    ASSERT_FALSE(w.returning);
    EXPECT_GT(frames, 1);
    EXPECT_EQ(w.unitsInRange.Count(&foe), 1);
    EXPECT_LT(std::hypot(HolderX(w) - home.x, w.holder->transform().position().y - home.y),
              Weapon::kHomeDistance);
    // ...until it is within 2 of the mount.
    FramesUntil([&] { return w.currentAction == ActionType::Attack; }, 120);
    EXPECT_EQ(w.currentAction, ActionType::Attack);
    // Ending close by sets nothing.
    w.holder->transform().SetPosition(home + eng::Vec3{6.5f, 0, 0});
    w.OnAttackEndCallBack();
    EXPECT_FALSE(w.returning);
}

TEST_F(WeaponTest, StrikesFeedTheActiveSkillsAndTheReserveWeaponsMore) {
    skills_testing::KindDoubles doubles;
    AddOwnerTemplate("WtSkilled", "Weapon", "wp_jian_attack", R"(, "actSkType": 27)");
    struct Case {
        bool perk;
        float own, reserve;
    } const cases[] = {{false, 10, 5}, {true, 15, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perk);
        PerkSystem::ResetInstance();
        Unit& owner = Place("WtSkilled", {0, 0}, 0);
        battle.btlUnit = &owner;
        if (c.perk) PerkSystem::GetInstance().combatMask = 2;
        Unit& other = Place("WtSkilled", {0, 20}, 0);
        owner.weapon2 = other.weapon;
        Weapon& w = WeaponOf(owner);
        ASSERT_TRUE(w.actSk);
        ASSERT_TRUE(other.weapon->actSk);
        const float before = w.actSk->energy, reserveBefore = other.weapon->actSk->energy;
        w.AddSkillEnergy(1);
        EXPECT_FLOAT_EQ(w.actSk->energy - before, c.own);
        EXPECT_FLOAT_EQ(other.weapon->actSk->energy - reserveBefore, c.reserve);
        scene.Destroy(&owner.object());
        scene.Destroy(&other.object());
        Frames(1);
    }
}

TEST_F(WeaponTest, SkillsAreBuiltOnceAtTheFirstBindsLevelAndThrowsCarryTheNewLevel) {
    skills_testing::KindDoubles doubles;
    AddOwnerTemplate("WtThrower", "Weapon", "wp_shan_throw",
                     R"(, "skTypes": [25], "actSkType": 27, "throwPrefab": "throw_wp_dart")");
    Unit& owner = Place("WtThrower", {0, 0}, 0);
    Frames(1);
    Weapon& w = WeaponOf(owner);
    ASSERT_EQ(w.weaponSkills.size(), 1u);
    const Skill* passive = w.weaponSkills[0].get();
    const ActiveSkill* active = w.actSk.get();
    EXPECT_EQ(passive->level, 1);
    EXPECT_EQ(passive->sourceWeapon.get(), &w);
    EXPECT_EQ(owner.psvSkills.size(), 1u);
    EXPECT_EQ(owner.actSkills.size(), 1u);
    w.lv = 3;
    Unit& heir = Place("WtTarget", {0, 30}, 0);
    w.BindUnit(&heir);
    w.BindUnit(&owner);
    EXPECT_EQ(w.weaponSkills[0].get(), passive);
    EXPECT_EQ(w.actSk.get(), active);
    EXPECT_EQ(passive->level, 1);
    EXPECT_TRUE(heir.psvSkills.empty());
    // The strike throws at the first listed unit, and the thrown object has the new level.
    Unit& foe = Place("WtTarget", {3, 0}, 1);
    FramesUntil([&] { return static_cast<bool>(w.throwEntity); }, 120);
    ASSERT_TRUE(w.throwEntity);
    EXPECT_EQ(w.throwEntity->lv, 3);
    EXPECT_EQ(w.throwEntity->owner.get(), &owner);
    EXPECT_EQ(Hp(foe), 1000);  // a throw is no direct strike
}

TEST_F(WeaponTest, HidingMakesItTransparentAndIdleAndShowingSoonKeepsItActive) {
    Unit& owner = Place("WtSword", {0, 0}, 0);
    Frames(1);
    Weapon& w = WeaponOf(owner);
    w.ShowOrHide(false);
    EXPECT_FALSE(w.visible);
    EXPECT_EQ(w.sprite->color().a, 0.0f);
    // A hidden weapon starts nothing, whoever comes.
    Unit& foe = Place("WtTarget", {2, 0}, 1);
    Frames(90);
    EXPECT_EQ(Hp(foe), 1000);
    EXPECT_NE(w.currentAction, ActionType::Attack);
    // Shown again within 2 s: it stays active past the time it would have gone.
    w.ShowOrHide(true);
    EXPECT_EQ(w.sprite->color().a, 1.0f);
    Frames(90);
    EXPECT_TRUE(w.object().activeSelf());
    // Hidden for good, it goes inactive 2 s later.
    w.ShowOrHide(false);
    Frames(110);
    EXPECT_TRUE(w.object().activeSelf());
    Frames(20);
    EXPECT_FALSE(w.object().activeSelf());
}
