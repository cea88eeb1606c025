// The fan's tornado, the axe's hot wheel and the thrown shield, with the arts that make them:
// where each stands and how it moves, what it does to the units it meets, and that whatever it
// took from a unit or its owner comes back once however it ends.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/ui/virtual_joystick.hpp"
#include "combat/states/attack_state.hpp"
#include "combat/states/freeze_state.hpp"
#include "combat/states/sd_walk_state.hpp"
#include "combat/states/skill_state.hpp"
#include "combat/states/spiral_state.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/balance_config.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "effects/entities/hot_wheel.hpp"
#include "effects/entities/shield.hpp"
#include "effects/entities/tornado.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/rigidbody.hpp"
#include "skills/active/skill_ju_dun.hpp"
#include "skills/active/skill_ljf.hpp"
#include "skills/active/skill_xfhl.hpp"
#include "weapon_skills_fixture.hpp"

namespace {

using weapon_skills_testing::WeaponSkillTest;

// Follows three weapon arts from cast to clean-up, comparing the owner's and the target's bonuses,
// flags and pose before, during and after. The tornado tests mostly spawn the entity by hand, so
// that cut, distance and hold can differ from what a level gives. The wheel and shield tests go
// through the fighter's state machine with the energy filled first. Time moves just by the frames
// a test asks for, so the counts decide which stage is seen. Where player input matters, the unit
// is registered as the battle unit first.
class TornadoTest : public WeaponSkillTest {
  protected:
    // The default defences split evenly: a cut of 0.5 takes 25 and 20, a cut of 0.3 takes 15 and
    // 12. That lets the tests add up overlapping cuts exactly, without rounding.
    Unit& Foe(eng::Vec2 at, int def = 50, int defF = 40) {
        Unit& u = Still(at, 1);
        u.attributes->defBase = def;
        u.attributes->defFBase = defF;
        return u;
    }
    // Bypasses the art, so no skill level decides anything here. One fraction serves both
    // defences, and it is in place before the tornado is bound and set moving, so no unit can be
    // caught at a different cut.
    Tornado& Spawn(Unit& owner, eng::Vec3 at, float cut, float distance, float hold) {
        Tornado& t =
            *SkillEntity::SpawnFromSlot(scene, SkillEntity::kTornado, at)->GetComponent<Tornado>();
        t.defPct = t.defFPct = cut;
        t.Bind(owner, nullptr);
        t.StartMove(distance, hold);
        return t;
    }
};

class HotWheelTest : public WeaponSkillTest {
  protected:
    // The weapon is there because the wheel hides it and must show it again. Being the battle unit
    // is what puts this rider's wheel into battle.hotWheel, where the steering finds it.
    Unit& Rider(eng::Vec2 at) {
        Unit& u = Still(at, 0, 20);
        Weapon& w = scene.CreateObject("Axe", &u.object())->AddComponent<Weapon>();
        u.currentWeapon = &w;
        battle.btlUnit = &u;
        return u;
    }
    std::shared_ptr<SkillXFHL> Skill(Unit& u) {
        auto s = Give<SkillXFHL>(u);
        return s;
    }
    // Refills the energy on each call, so a false result comes from the fighter's state or from a
    // wheel already out, not from an empty charge.
    bool Cast(Unit& u, const std::shared_ptr<SkillXFHL>& s) {
        s->AddEnergy(static_cast<float>(s->energyNeeded));
        return Fsm(u).TryCastSkill(s, nullptr);
    }
};

class ShieldArtTest : public WeaponSkillTest {
  protected:
    // Facing right fixes the sign of the offsets: the shield is expected at the bearer's x plus 8
    // until a direction press turns it.
    Unit& Bearer(eng::Vec2 at, int def = 100, int defF = 100) {
        Unit& u = Still(at, 0);
        u.faceX = 1;
        u.attributes->defBase = def;
        u.attributes->defFBase = defF;
        u.attributes->hdBase = 100000;
        Weapon& w = scene.CreateObject("Dun", &u.object())->AddComponent<Weapon>();
        u.currentWeapon = &w;
        // The order matters to the tests: pose 0 is the idle entry and pose 1 the guard entry, and
        // poseIndex is compared with those two numbers.
        u.actions = {"units/fight_swordsman_idle", "units/fight_swordsman_guard"};
        return u;
    }
    // Returns with the charge still running. A test then ends it through CancelSkill, which throws
    // the shield, or through RemoveSkillState, which withdraws it without a throw.
    std::shared_ptr<SkillJuDun> Cast(Unit& u) {
        auto s = Give<SkillJuDun>(u);
        s->AddEnergy(static_cast<float>(s->energyNeeded));
        EXPECT_TRUE(Fsm(u).TryCastSkill(s, nullptr));
        return s;
    }
    // The battle unit is the player's: its charge waits for the button.
    void MakePlayers(Unit& u) { battle.btlUnit = &u; }
};

}  // namespace

// --- Tornado -----------------------------------------------------------------------------

TEST_F(TornadoTest, AtLevelFourItRisesTwelveBelowTwiceItsSizeAndCutsSixtyEightPerCent) {
    Unit& caster = Still({0, 0}, 0);
    caster.faceX = 1;
    Frames(1);
    const eng::Vec3 at = caster.transform().position();
    // A reference tornado, spawned only to read the template's own scale. It stays in the scene
    // without an owner, so the search below has to tell the two apart.
    const eng::Vec3 size = SkillEntity::SpawnFromSlot(scene, SkillEntity::kTornado, {0, -50, 0})
                               ->transform()
                               .localScale();
    auto s = Give<SkillLJF>(caster, 4);
    EXPECT_EQ(s->energyNeeded, 220);
    // The cast steps are called by hand, so the tornado exists as soon as OnSpellStart returns and
    // no frame has moved it before its position is read.
    ASSERT_TRUE(s->BeginCast(nullptr));
    s->OnSpellStart();
    std::vector<Tornado*> ts = All<Tornado>();
    Tornado* t = nullptr;
    // Only the tornado made by the art has an owner; the reference one does not.
    for (Tornado* k : ts)
        if (k->owner) t = k;
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->transform().position().y, at.y - 12, 1e-4f);
    EXPECT_NEAR(t->transform().localScale().x, size.x * 2, 1e-4f);
    EXPECT_NEAR(t->defPct, 0.68f, 1e-6f);
    EXPECT_NEAR(t->defFPct, 0.68f, 1e-6f);
    EXPECT_FLOAT_EQ(t->holdTime, 7);
    // The tornado's faceX is the opposite of the caster's, which was set to 1.
    EXPECT_EQ(t->faceX, -1);
    EXPECT_FLOAT_EQ(t->speed, 20);
    EXPECT_FLOAT_EQ(caster.invincibleTime, 2);
}

TEST_F(TornadoTest, ItTravelsEightyInFourSecondsThenStands) {
    Unit& owner = Still({-150, 0}, 0);
    owner.faceX = 1;
    // At 20 a second, 80 takes four seconds: 40 after two, 80 after 4.1. The last check at 4.6 s
    // still falls within the one-second hold, which ends at about 5 s.
    Tornado& t = Spawn(owner, {0, 0, 0}, 0.5f, 80, 1);
    Seconds(2);
    EXPECT_NEAR(t.transform().position().x, 40, 0.5f);
    Seconds(2.1f);
    EXPECT_NEAR(t.transform().position().x, 80, 0.5f);
    Seconds(0.5f);
    EXPECT_NEAR(t.transform().position().x, 80, 0.5f);
}

TEST_F(TornadoTest, EveryHeldUnitEndsWithItsOwnBonuses) {
    Unit& owner = Still({-150, 0}, 0);
    owner.faceX = 1;
    Unit& leaver = Foe({0, 0});
    // Defences of 7 and 3 make the cuts fractional, 3.5 and 1.5 from the first tornado, 2.1 and
    // 0.9 from the second. However these are rounded, the same amounts have to come back for the
    // bonuses to reach exactly zero.
    Unit& stayer = Foe({1, 0}, 7, 3);
    Unit& clamped = Foe({-1, 0}, 10, 10);
    // Already cut by something else: the tornado's cut is clamped at nothing left.
    clamped.attributes->AddExternalDefenceBonus(-8);
    Frames(1);
    // A distance of 0.01 is over in the first frame, so both tornadoes stand on the units and only
    // their hold times, 2 s and 3 s, tell their ends apart.
    Tornado& a = Spawn(owner, {0, -5, 0}, 0.5f, 0.01f, 2);
    Tornado& b = Spawn(owner, {0, -5, 0}, 0.3f, 0.01f, 3);
    Frames(2);
    EXPECT_TRUE(Fsm(leaver).HasActiveState<SpiralState>());
    // Each tornado cuts from the base of 50 and not from what the other one left: 25 and 15 make
    // 40. A cut of the remainder would give 25 and 7.5.
    EXPECT_EQ(leaver.attributes->defBonus, -25 - 15);
    EXPECT_EQ(leaver.attributes->defFBonus, -20 - 12);
    // Base 10 less the earlier 8 leaves 2 to take. Whichever tornado comes first wants more than
    // that (5 or 3) and gets 2, and the other gets nothing, so only the sum is checked and not the
    // order.
    EXPECT_EQ(a.ExternalCutOf(clamped) + b.ExternalCutOf(clamped), 2);
    EXPECT_EQ(clamped.attributes->GetExternalDefence(), 0);
    // The leaver walks out of both and comes back.
    leaver.transform().SetPosition({60, 0, 0});
    Frames(3);
    EXPECT_EQ(leaver.attributes->defBonus, 0);
    EXPECT_EQ(leaver.attributes->defFBonus, 0);
    leaver.transform().SetPosition({0, 0, 0});
    Frames(3);
    // The same 40 as on the first entry: re-entry starts afresh and nothing is left over from the
    // first stay.
    EXPECT_EQ(leaver.attributes->defBonus, -40);
    // The releases: the first at 2 s, the second at 3 s; then nothing is held.
    Seconds(3.5f);
    EXPECT_EQ(leaver.attributes->defBonus, 0);
    EXPECT_EQ(leaver.attributes->defFBonus, 0);
    EXPECT_EQ(stayer.attributes->defBonus, 0);
    EXPECT_EQ(stayer.attributes->defFBonus, 0);
    // The 8 taken by something else must survive. Giving back the unclamped cuts of 5 and 3 would
    // wrongly bring this to 0.
    EXPECT_EQ(clamped.attributes->defBonus, -8);
    EXPECT_TRUE(a.released);
    EXPECT_TRUE(b.released);
    EXPECT_TRUE(a.held.empty());
    // Shrinking, it catches nobody.
    Unit& late = Foe({0, 3});
    // Without gravity the newcomer stays at the height where it was put, so a missing cut cannot
    // be blamed on it having fallen away.
    late.rb->SetGravityScale(0);
    Frames(3);
    EXPECT_EQ(late.attributes->defBonus, 0);
    EXPECT_FALSE(Fsm(late).HasActiveState<SpiralState>());
    // About 6.9 s after the spawn, the later release at 3 s has had almost four seconds to shrink
    // away.
    Seconds(3.2f);
    EXPECT_TRUE(All<Tornado>().empty());
}

TEST_F(TornadoTest, BuildingsAreLeftAloneAndADestroyedTornadoGivesBack) {
    Unit& owner = Still({-150, 0}, 0);
    Unit& tower = Foe({0, 0});
    tower.attributes->category = UnitCategory::Build;
    Unit& foe = Foe({1, 0});
    Frames(1);
    // With no distance to travel it stands at once, and five seconds of hold mean that the
    // destruction below comes well before its own release.
    Tornado& t = Spawn(owner, {0, -5, 0}, 0.5f, 0, 5);
    Frames(2);
    EXPECT_EQ(tower.attributes->defBonus, 0);
    EXPECT_FALSE(Fsm(tower).HasActiveState<SpiralState>());
    EXPECT_EQ(foe.attributes->defBonus, -25);
    // Destroying the object skips the timed release, so the bonuses can come back only through the
    // tornado's teardown.
    scene.Destroy(&t.object());
    Frames(1);
    EXPECT_EQ(foe.attributes->defBonus, 0);
    EXPECT_EQ(foe.attributes->defFBonus, 0);
}

TEST_F(TornadoTest, TheFansLevelTexts) {
    EXPECT_NE(SkillLJF::DescriptionFor(1).find(TextTable::GetText("skill_ljf_level_1")),
              std::string::npos);
    EXPECT_NE(SkillLJF::DescriptionFor(5).find(TextTable::Translate("狂风")), std::string::npos);
    // The level-four cut of 0.68 appears in the text as a percentage.
    EXPECT_NE(SkillLJF::DescriptionFor(4).find("68"), std::string::npos);
    EquipmentItem fan(2);
    fan.SetKind(EquipmentKind::shan);
    // The item must show the same text as the art for its own level, here 2.
    EXPECT_EQ(fan.levelText, SkillLJF::DescriptionFor(2));
}

// --- Hot wheel ----------------------------------------------------------------------------

TEST_F(HotWheelTest, CastWhileWalkingButNotFrozenCastingOrWithAWheelOut) {
    Unit& u = Rider({0, 0});
    Frames(1);
    auto s = Skill(u);
    EXPECT_EQ(s->energyNeeded, 300);
    // The art does not occupy the skill state. That is why the walk further down does not stand in
    // its way.
    EXPECT_FALSE(s->usesSkillState);
    Fsm(u).EnterFreezeState();
    EXPECT_FALSE(Cast(u, s));
    Fsm(u).ClearStates();
    auto casting = std::make_shared<fight_testing::CountingSkill>();
    casting->usesSkillState = true;
    casting->accept = true;
    casting->Bind(u);
    ASSERT_TRUE(Fsm(u).TryCastSkill(casting, nullptr));
    EXPECT_FALSE(Cast(u, s));
    Fsm(u).ClearStates();
    Fsm(u).WalkTo({30, 0, 0});
    ASSERT_TRUE(Cast(u, s));
    EXPECT_TRUE(battle.hotWheel);
    // The energy has been refilled again, so it is the wheel already rolling that refuses this
    // cast.
    EXPECT_FALSE(Cast(u, s));
    EXPECT_EQ(All<HotWheel>().size(), 1u);
}

TEST_F(HotWheelTest, LevelOneRunsFiveRealSecondsAndEndsWithTheRiderRestored) {
    // Running at the game's speed factor separates real from game time: a countdown in scaled
    // seconds would miss the frame counts below.
    eng::Time::timeScale = BalanceConfig::gameSpeed;
    Unit& u = Rider({0, 0});
    Frames(1);
    // The seconds the wheel shows; with no text manager in this scene they reach the log.
    std::vector<std::string> shown;
    // The sink writes into a local vector by reference, so it has to be removed before this test
    // returns.
    eng::Log::SetSink([&](eng::LogLevel, std::string_view, std::string_view message) {
        const std::string m(message);
        const auto at = m.find("text '");
        // Six is the length of the marker up to and including its opening quote. For "text '4'"
        // found at 0, the closing quote is at 7 and the piece kept is 7 - 0 - 6 = 1 character
        // long.
        if (at != std::string::npos)
            shown.push_back(m.substr(at + 6, m.find('\'', at + 6) - at - 6));
    });
    auto s = Skill(u);
    ASSERT_TRUE(Cast(u, s));
    HotWheel* wheel = battle.hotWheel.get();
    ASSERT_TRUE(wheel);
    EXPECT_FLOAT_EQ(wheel->totalTime, 5);
    Frames(2);
    EXPECT_FALSE(u.currentWeapon->visible);
    EXPECT_FLOAT_EQ(u.rb->gravityScale(), 0);
    EXPECT_TRUE(u.isIgnoreTRN);
    EXPECT_FALSE(Fsm(u).canChangeWP);
    // Steered up and right, the rider goes along and never walks.
    for (int i = 0; i < 30; ++i) {
        // Both presses are repeated on each of the 30 frames. The same direction press could start
        // a walk in an ordinary fighter, so the walking state is checked after each one.
        battle.PressUp();
        battle.PressDirectionZero();
        Frames(1);
        EXPECT_FALSE(Fsm(u).HasActiveState<SDWalkState>());
    }
    const eng::Vec3 end = wheel->transform().position();
    EXPECT_GT(end.x, 5);
    EXPECT_GT(end.y, 5);
    // Zero joystick input moves nothing.
    VirtualJoystick& stick = scene.CreateObject("Stick")->AddComponent<VirtualJoystick>();
    // No frame runs between these calls and the check, so only a move made directly by OnMove
    // could shift the wheel. The second call is tiny but not zero and must count as no input too.
    stick.OnMove(0, 0);
    stick.OnMove(1e-6f, 0);
    EXPECT_FLOAT_EQ(wheel->transform().position().x, end.x);
    eng::Handle<HotWheel> h = wheel;
    // Counted down in real seconds: 4, 3, 2, 1, 0, and gone after the fifth.
    // 33 frames have run since the cast.
    const int fiveReal = static_cast<int>(5 * 60);
    Frames(fiveReal - 33 - 20);
    ASSERT_TRUE(h);
    // The remaining time drops in whole seconds: about 4.6 s after the cast, four have been taken
    // off and one is left. A smooth countdown would show roughly 0.4 here.
    EXPECT_NEAR(h->totalTime, 1, 1e-4f);
    // Thirty more frames carry the run past the five-second mark of 300 frames.
    Frames(30);
    eng::Log::SetSink(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
    EXPECT_FALSE(h);
    EXPECT_FALSE(battle.hotWheel);
    // The rider is left where the wheel ended and not sent back to where it mounted.
    EXPECT_NEAR(u.transform().position().x, end.x, 0.3f);
    EXPECT_TRUE(u.currentWeapon->visible);
    EXPECT_FLOAT_EQ(u.rb->gravityScale(), 1);
    EXPECT_FALSE(u.isIgnoreTRN);
    EXPECT_TRUE(Fsm(u).canChangeWP);
    EXPECT_TRUE(u.showInvincibleMark);
}

TEST_F(HotWheelTest, OnlyTheBattleUnitsWheelIsSteeredAndEachRiderRollsOneAtATime) {
    Unit& hero = Rider({0, 0});
    Unit& ally = Still({-20, 0}, 0);
    Frames(1);
    auto allyArt = Skill(ally);
    ASSERT_TRUE(Cast(ally, allyArt));
    // A computer-controlled rider's wheel is nobody's to steer.
    EXPECT_FALSE(battle.hotWheel);
    // battle.hotWheel is empty at this point, so the refusal must rest on the rider's own wheel.
    // Testing only the battle's wheel would let this second one through.
    EXPECT_FALSE(Cast(ally, allyArt));
    auto heroArt = Skill(hero);
    ASSERT_TRUE(Cast(hero, heroArt));
    // The ally's wheel is still out and does not block the hero, because the limit is one per
    // rider and not one per battle.
    EXPECT_EQ(battle.hotWheel.get(), heroArt->wheel.get());
    EXPECT_EQ(All<HotWheel>().size(), 2u);
}

TEST_F(HotWheelTest, AnEnemyInsideForTwoGameSecondsIsGroundFourTimes) {
    Unit& u = Rider({0, 0});
    Unit& foe = Still({0, 0}, 1);
    Frames(1);
    auto s = Skill(u);
    ASSERT_TRUE(Cast(u, s));
    const int hp = Hp(foe);
    // Held inside: the hits would knock it out otherwise.
    for (int i = 0; i < 120; ++i) {
        foe.transform().SetPosition({0, 0, 0});
        // The velocity is cleared along with the position, or the knock-back of one hit would
        // carry the foe off during the next step.
        foe.rb->SetVelocity({0, 0});
        Frames(1);
    }
    // 120 frames are two seconds, in which four hits of 20 must land, 80 in all.
    EXPECT_EQ(hp - Hp(foe), 4 * 20);
}

TEST_F(HotWheelTest, AWheelDestroyedEarlyRestoresTheRiderOnce) {
    Unit& u = Rider({0, 0});
    Frames(1);
    auto s = Skill(u);
    ASSERT_TRUE(Cast(u, s));
    Frames(2);
    // Ends the wheel without its countdown, so whatever the rider gets back must come from the
    // wheel's teardown.
    scene.Destroy(&battle.hotWheel->object());
    Frames(1);
    EXPECT_FALSE(battle.hotWheel);
    EXPECT_TRUE(u.currentWeapon->visible);
    EXPECT_FLOAT_EQ(u.rb->gravityScale(), 1);
    EXPECT_FALSE(u.isIgnoreTRN);
    EXPECT_TRUE(Fsm(u).canChangeWP);
    // A new wheel may roll now.
    EXPECT_TRUE(Cast(u, s));
}

// --- Shield -------------------------------------------------------------------------------

TEST_F(ShieldArtTest, AFullChargeGrowsTheShieldAndThrowsItThirtyEightWithThirteenOfHover) {
    Unit& u = Bearer({0, 0});
    MakePlayers(u);
    Frames(1);
    auto s = Cast(u);
    EXPECT_FLOAT_EQ(s->chargeTime, 6);
    EXPECT_FALSE(s->isReady);
    EXPECT_EQ(u.poseIndex, 1);
    ASSERT_TRUE(s->shield);
    const eng::Vec3 base = s->shieldBaseScale;
    // The shield is held 8 ahead on the side the bearer faces, here the right.
    EXPECT_NEAR(s->shield->transform().position().x, u.transform().position().x + 8, 1e-4f);
    Seconds(6.2f);
    EXPECT_GE(s->chargeElapsed, 6);
    // The growth is added to the scale the shield started with, 1.8 over the full six seconds, and
    // does not multiply it.
    EXPECT_NEAR(s->shield->transform().localScale().x, base.x + 1.8f, 0.02f);
    // Taken before the release, so the checks can still reach the thrown shield whatever the skill
    // does with its own handle.
    Shield* thrown = s->shield.get();
    Fsm(u).CancelSkill();
    // The charge may stand a fraction of a frame past 6, so the expected travel is worked out from
    // the actual value. The fixed figures below fit 20 + 3t for the travel and 4 + 1.5t for the
    // hover: t = 6 gives 38 and 13, t = 0.6 gives 21.8 and 4.9.
    EXPECT_NEAR(thrown->travelLeft, SkillJuDun::TravelFor(s->chargeElapsed), 1e-4f);
    EXPECT_NEAR(SkillJuDun::TravelFor(6), 38, 1e-5f);
    EXPECT_NEAR(SkillJuDun::HoverFor(6), 13, 1e-5f);
    EXPECT_NEAR(SkillJuDun::TravelFor(0.6f), 21.8f, 1e-5f);
    EXPECT_NEAR(SkillJuDun::HoverFor(0.6f), 4.9f, 1e-5f);
    EXPECT_EQ(u.poseIndex, 0);
    EXPECT_EQ(u.qhAtkSkillType, SkillKind::JuDun);
    EXPECT_TRUE(s->isReady);
}

TEST_F(ShieldArtTest, TheButtonAndTheSkillStateBothAdvanceTheCharge) {
    Unit& u = Bearer({0, 0});
    MakePlayers(u);
    Frames(1);
    auto s = Cast(u);
    // While held, the charge button steps the charge too: twice the frame time a frame.
    for (int i = 0; i < 90; ++i) {
        // Tick adds one frame's worth and the running skill state adds another, so 90 frames, 1.5
        // s, count as 3 s of charge.
        s->Tick();
        Frames(1);
    }
    EXPECT_NEAR(s->chargeElapsed, 3, 0.05f);
    // A player's charge waits for the button's release, however long it is full.
    Seconds(5);
    EXPECT_TRUE(Fsm(u).HasActiveState<SkillState>());
    EXPECT_NEAR(s->chargeElapsed, 6, 0.05f);
}

TEST_F(ShieldArtTest, ABareReleaseCancelsAndLeavesNothing) {
    Unit& u = Bearer({0, 0});
    MakePlayers(u);
    Frames(1);
    auto s = Cast(u);
    // 0.3 s of a six-second charge is a twentieth, under the tenth (0.6 s) that a throw from the
    // button needs.
    Seconds(0.3f);
    // The button's answer to a charge below a tenth of its fill.
    Fsm(u).RemoveSkillState();
    Frames(2);
    EXPECT_TRUE(All<Shield>().empty());
    EXPECT_TRUE(u.currentWeapon->visible);
    EXPECT_EQ(u.poseIndex, 0);
    EXPECT_TRUE(s->isReady);
    EXPECT_TRUE(Fsm(u).canChangeWP);
}

TEST_F(ShieldArtTest, DefencesGiveTheShieldPointsAndTheAttackBonusTakenBackOnce) {
    struct Case {
        int def, defF;
        int shield, bonus;
    };
    // The second bearer has no defence at all, so both gifts must come out as exactly zero while
    // the throw and return still run in full.
    for (const Case& c : {Case{100, 100, 200, 30}, Case{0, 0, 0, 0}}) {
        SCOPED_TRACE(c.def);
        Unit& u = Bearer({0, 0}, c.def, c.defF);
        MakePlayers(u);
        Frames(1);
        // Read before the cast, so the final comparison would also catch a bonus that was given
        // early and never taken back.
        const int attack = u.GetAttack();
        auto s = Cast(u);
        Seconds(1);
        Shield* thrown = s->shield.get();
        const int before = u.hudun;
        Fsm(u).CancelSkill();
        EXPECT_EQ(u.hudun, before + c.shield);
        // The shield carries the amount it gave, and that is the amount to take back when it ends.
        EXPECT_EQ(thrown->addVal, c.bonus);
        EXPECT_EQ(u.GetAttack(), attack + c.bonus);
        EXPECT_TRUE(Fsm(u).canMoveAtk);
        // Out, hovering and back (travel 23, hover 5.5 s).
        eng::Handle<Shield> h = thrown;
        // The hover uses 5.5 of the nine seconds, leaving 3.5 s to cover 23 out and 23 back.
        Seconds(9);
        EXPECT_FALSE(h);
        EXPECT_EQ(u.GetAttack(), attack);
        EXPECT_EQ(u.qhAtkSkillType, SkillKind::None);
        EXPECT_TRUE(u.currentWeapon->visible);
        EXPECT_TRUE(Fsm(u).canChangeWP);
        // The bearer goes before the next case starts, so the two never stand in the same place
        // together.
        scene.Destroy(&u.object());
        Frames(1);
    }
}

TEST_F(ShieldArtTest, ADirectionPressPutsTheShieldEightInFrontOnTheOtherSide) {
    Unit& u = Bearer({0, 0});
    MakePlayers(u);
    Frames(1);
    auto s = Cast(u);
    Frames(2);
    // The shield changes sides within the press itself: no frame runs before its position is
    // checked.
    battle.PressDirectionOne();
    EXPECT_EQ(u.faceX, -1);
    EXPECT_NEAR(s->shield->transform().position().x, u.transform().position().x - 8, 1e-4f);
    battle.PressDirectionZero();
    EXPECT_EQ(u.faceX, 1);
    EXPECT_NEAR(s->shield->transform().position().x, u.transform().position().x + 8, 1e-4f);
}

TEST_F(ShieldArtTest, TheReturnForcesIdleOnlyOnAnAttackingOwner) {
    for (bool attacking : {true, false}) {
        SCOPED_TRACE(attacking);
        Unit& u = Bearer({0, 0});
        Unit& foe = Still({1.5f, 0}, 1);
        MakePlayers(u);
        Frames(1);
        auto s = Cast(u);
        // Six frames charge only 0.1 s, yet CancelSkill still throws: the least charge is the
        // button's rule and not the skill's. By the same formulas the hover is 4.15 s, so the
        // shield is still out three seconds later.
        Frames(6);
        Fsm(u).CancelSkill();
        // Only the attack started here: the contact scan starts none of its own.
        Fsm(u).canCheckAtk = false;
        Seconds(3);
        ASSERT_FALSE(All<Shield>().empty());
        if (attacking) Fsm(u).EnterAttackState(&foe);
        // Confirms the starting point of both cases, since without it the idle case could pass
        // while the bearer was attacking.
        ASSERT_EQ(Fsm(u).HasActiveState<AttackState>(), attacking);
        Seconds(5);
        EXPECT_TRUE(All<Shield>().empty());
        EXPECT_FALSE(Fsm(u).HasActiveState<AttackState>());
        // Only the interrupted attacker has its action checked; for the other bearer it is enough
        // that no attack is running.
        if (attacking) {
            EXPECT_EQ(u.currentAction, ActionType::Idle);
        }
        scene.Destroy(&u.object());
        scene.Destroy(&foe.object());
        Frames(1);
    }
}

TEST_F(ShieldArtTest, AShieldDestroyedInFlightOrLosingItsOwnerRestoresOnce) {
    Unit& u = Bearer({0, 0});
    MakePlayers(u);
    Frames(1);
    const int attack = u.GetAttack();
    auto s = Cast(u);
    Seconds(1);
    Shield* thrown = s->shield.get();
    Fsm(u).CancelSkill();
    ASSERT_GT(u.GetAttack(), attack);
    Frames(10);
    // Ten frames after the throw the shield is still on its way, so the bonus must come back
    // without the normal return.
    scene.Destroy(&thrown->object());
    Frames(1);
    EXPECT_EQ(u.GetAttack(), attack);
    EXPECT_EQ(u.qhAtkSkillType, SkillKind::None);
    // Five more frames would reveal a second taking back, which would push the attack below its
    // starting value.
    Frames(5);
    EXPECT_EQ(u.GetAttack(), attack);
    // An owner gone: its shield goes too.
    auto again = Cast(u);
    Seconds(1);
    Fsm(u).CancelSkill();
    ASSERT_EQ(All<Shield>().size(), 1u);
    scene.Destroy(&u.object());
    // Destruction completes as frames run, so the shield is given two of them to follow its owner.
    Frames(2);
    EXPECT_TRUE(All<Shield>().empty());
}

TEST_F(ShieldArtTest, AShieldDestroyedWhileChargingIsForgotten) {
    Unit& u = Bearer({0, 0});
    MakePlayers(u);
    Frames(1);
    const int attack = u.GetAttack();
    auto s = Cast(u);
    Seconds(1);
    scene.Destroy(&s->shield->object());
    // The charge goes on for another second with its shield gone, so the skill has to cope with an
    // empty handle on each of these frames.
    Seconds(1);
    EXPECT_FALSE(s->shield);
    const int shieldPoints = u.hudun;
    // Released with nothing to throw: nothing is given, and the caster stands as before.
    Fsm(u).CancelSkill();
    EXPECT_EQ(u.GetAttack(), attack);
    EXPECT_EQ(u.qhAtkSkillType, SkillKind::None);
    EXPECT_EQ(u.hudun, shieldPoints);
    EXPECT_TRUE(u.currentWeapon->visible);
    EXPECT_TRUE(Fsm(u).canChangeWP);
    EXPECT_EQ(u.poseIndex, 0);
    EXPECT_TRUE(s->isReady);
}

TEST_F(ShieldArtTest, AComputerControlledBearerLetsGoAtAFullCharge) {
    Unit& u = Bearer({0, 0});
    Frames(1);
    auto s = Cast(u);
    // The two waits bracket the full charge: 5.9 s is just short of six and 6.2 s is past it. This
    // bearer was never made the battle unit, so it does not wait for a button.
    Seconds(5.9f);
    EXPECT_TRUE(Fsm(u).HasActiveState<SkillState>());
    Seconds(0.3f);
    EXPECT_FALSE(Fsm(u).HasActiveState<SkillState>());
    std::vector<Shield*> shields = All<Shield>();
    ASSERT_EQ(shields.size(), 1u);
    EXPECT_TRUE(shields[0]->moving);
    EXPECT_EQ(u.qhAtkSkillType, SkillKind::JuDun);
    // Back home it fights on by itself.
    Seconds(25);
    EXPECT_TRUE(All<Shield>().empty());
    EXPECT_TRUE(Fsm(u).canMoveAtk);
}

TEST_F(ShieldArtTest, TheDescriptionShowsTheFactorsAndTheLongestCharge) {
    // The suffix is read from the text table, so the check holds whatever wording the table uses
    // after the number.
    const std::string& suffix = TextTable::GetText("skill_weapon_pct_suffix");
    const std::string d = SkillJuDun::DescriptionFor(1);
    EXPECT_NE(d.find("200" + suffix), std::string::npos);
    EXPECT_NE(d.find("30" + suffix), std::string::npos);
    EXPECT_NE(d.find("6"), std::string::npos);
    EquipmentItem shield(1);
    shield.SetKind(EquipmentKind::dun);
    EXPECT_EQ(shield.levelText, d);
    EXPECT_EQ(SkillJuDun::ChargeTimeForLevel(3), 8);
}
