// A unit's set-up and what it does every frame and every unit tick.
#include <gtest/gtest.h>

#include "combat/weapons/weapon.hpp"
#include "core/damage_flags.hpp"
#include "core/unit_fight_fixture.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "engine/animation/animator.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/core/time.hpp"
#include "skills/active_skill.hpp"

namespace {

using fight_testing::FightTest;

// The tests put a unit through real frames with Frames and read back what its per-frame and
// per-tick work changed; the set-up tests call the unit's methods directly instead. Two rhythms
// meet here: engagement, passives and the marker follow every frame, while regeneration, shield,
// cooldowns and the invincible and drain times move only when tickTimer has passed the game speed.
// Tick forces that second rhythm, so a test needs one frame instead of waiting about a second per
// tick.
class UpkeepTest : public FightTest {
  protected:
    // Runs exactly one unit tick on the next frame.
    void Tick(Unit& u) {
        // The comparison is strict, so the small excess is needed: with exactly gameSpeed the next
        // frame would not tick. Other units in the scene live through the same frame but tick only
        // if their own timers are due.
        u.tickTimer = BalanceConfig::gameSpeed + 0.001f;
        Frames(1);
    }
};

TEST_F(UpkeepTest, TicksComeWhenScaledTimePassesTheGameSpeed) {
    eng::Time::timeScale = BalanceConfig::gameSpeed;
    Unit& u = Fighter(1);
    // The value falls only on a tick, so each drop marks one. It starts high enough that it cannot
    // reach 0, and so stop falling, within the 200 frames.
    u.invincibleTime = 1000;
    std::vector<int> tickFrames;
    for (int frame = 1; frame <= 200; ++frame) {
        const float before = u.invincibleTime;
        Frames(1);
        if (u.invincibleTime < before) tickFrames.push_back(frame);
    }
    // 60 frames at 1.8 bring the timer only to 1.8, which is not past it; the 61st does. So
    // one tick per 61 frames, a little over one real second.
    const std::vector<int> expected = {62, 123, 184};
    EXPECT_EQ(tickFrames, expected);
}

TEST_F(UpkeepTest, TickNeedsTheTimerStrictlyAboveTheGameSpeed) {
    // A frame first compares the timer and only then adds its time. At exactly gameSpeed the first
    // frame therefore does nothing but push the timer past the limit, and the second one ticks.
    // The tick restarts the timer from 0 and drops any excess, which is why it ends at one
    // deltaTime. The same order puts the first tick of a new unit at frame 62 and later ones 61
    // frames apart.
    Unit& u = Fighter(1);
    Frames(1);
    u.invincibleTime = 5;
    u.tickTimer = BalanceConfig::gameSpeed;
    Frames(1);
    EXPECT_FLOAT_EQ(u.invincibleTime, 5);
    Frames(1);
    EXPECT_FLOAT_EQ(u.invincibleTime, 4);
    EXPECT_FLOAT_EQ(u.tickTimer, eng::Time::deltaTime);
}

TEST_F(UpkeepTest, InvincibilityAndDrainCountDownByTicksWithTheMarker) {
    Unit& u = Fighter(1);
    eng::Object* mark = scene.CreateObject("wudi", &u.object());
    u.wudiObj = mark;
    u.invincibleTime = 2.5f;
    u.drainTime = 1.5f;
    Frames(1);
    EXPECT_TRUE(mark->activeSelf());
    // Each tick takes 1 off and stops at 0: 2.5 goes to 1.5, 0.5 and then 0 instead of -0.5. The
    // drain time reaches 0 one tick earlier and must stay there.
    const float invincible[] = {1.5f, 0.5f, 0};
    const float drain[] = {0.5f, 0, 0};
    for (int i = 0; i < 3; ++i) {
        Tick(u);
        EXPECT_FLOAT_EQ(u.invincibleTime, invincible[i]);
        EXPECT_FLOAT_EQ(u.drainTime, drain[i]);
    }
    // The marker is read after a further frame, so it need not vanish in the same frame as the
    // last tick.
    Frames(1);
    EXPECT_FALSE(mark->activeSelf());
    // Without the wish to show it, the marker stays hidden however long the unit is safe.
    u.invincibleTime = 3;
    // This changes only whether the marker may show; the invincible time of 3 stays in place, and
    // so few frames bring no tick to shorten it. That is why allowing the marker again is enough
    // to bring it back.
    u.SetInvincible(false);
    Frames(2);
    EXPECT_FALSE(mark->activeSelf());
    u.SetInvincible(true);
    Frames(1);
    EXPECT_TRUE(mark->activeSelf());
}

TEST_F(UpkeepTest, RegenerationHealsWithANumberOnlyWhenHurt) {
    Unit& u = Fighter(1);
    u.attributes->regenBase = 5;
    u.attributes->hp = 80;
    Tick(u);
    EXPECT_EQ(u.attributes->GetHp(), 85);
    auto shown = Texts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, FloatingTextType::Heal);
    EXPECT_EQ(shown[0].number, 5);

    u.attributes->hp = 100;
    // The text of the first heal has to go before the second tick, or the check for no texts would
    // find the old one.
    ClearTexts();
    Tick(u);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(UpkeepTest, ShieldRegainsOnePerCentOfItsMaximumPerTick) {
    Unit& big = Fighter(1, 100, "big");
    big.attributes->hdBase = 150;
    Unit& small = Fighter(1, 100, "small");
    small.attributes->hdBase = 50;
    // Both timers are set by hand so that a single frame ticks both units. Calling Tick for each
    // in turn would run two frames.
    big.tickTimer = small.tickTimer = BalanceConfig::gameSpeed + 0.001f;
    Frames(1);
    // The gain is cut down to a whole number: 1% of 150 is 1.5 and gives 1, and 1% of 50 is 0.5
    // and gives 0. A maximum below 100 therefore never regains anything this way.
    EXPECT_EQ(big.hudun, 1);
    EXPECT_EQ(small.hudun, 0);
    // Starting at 10 of 50 shows that the missing gain comes from the rounding, since there is
    // still plenty of room below the maximum.
    small.hudun = 10;
    Tick(small);
    EXPECT_EQ(small.hudun, 10);
}

TEST_F(UpkeepTest, TickSetsDepthFromHeightAndCoolsActiveSkills) {
    Unit& u = Fighter(1);
    u.transform().SetPosition({3, 4, 0});
    auto skill = std::make_shared<ActiveSkill>();
    // Bind is the only link made between skill and unit, so the tick must reach the cooldown
    // through it. Each tick takes off 1 and stops at 0: 1.5, 0.5, 0.
    skill->Bind(u);
    skill->cooldownLeft = 1.5f;
    Tick(u);
    EXPECT_FLOAT_EQ(u.transform().position().z, 4);
    EXPECT_FLOAT_EQ(skill->cooldownLeft, 0.5f);
    Tick(u);
    EXPECT_FLOAT_EQ(skill->cooldownLeft, 0);
}

TEST_F(UpkeepTest, TickWithoutRecordOnlyRunsTheTimers) {
    Unit& u = Fighter(1);
    u.attributes->regenBase = 5;
    u.attributes->hp = 50;
    // This second owner keeps the record alive after the unit lets go of it, so its hp can still
    // be read. Had the tick healed it, 50 would have become 55.
    auto record = u.attributes;
    u.SetAttributes(nullptr);
    u.invincibleTime = 2;
    Tick(u);
    EXPECT_FLOAT_EQ(u.invincibleTime, 1);
    EXPECT_EQ(record->hp, 50);
}

TEST_F(UpkeepTest, PassivesTickEveryFrame) {
    Unit& u = Fighter(1);
    auto spy = Spy(u, "p");
    Frames(9);
    // Passives receive the frame time divided by externalTick, added up here over nine frames
    // without any unit tick being forced. The tolerance covers the rounding of the repeated float
    // additions.
    EXPECT_NEAR(spy->elapsed, 9 * eng::Time::deltaTime / BalanceConfig::externalTick, 1e-5);
}

TEST_F(UpkeepTest, EngagementEndsWhenThePartnerLeavesOrChasesAnother) {
    Unit& u = Fighter(1, 100, "u");
    Unit& partner = Fighter(0, 100, "partner");
    Unit& third = Fighter(0, 100, "third");
    u.interactiveEntity = &partner;
    partner.humanAI->target = &u;
    Frames(1);
    EXPECT_EQ(u.interactiveEntity.get(), &partner) << "it chases this unit";
    partner.humanAI->target = &third;
    Frames(1);
    EXPECT_EQ(u.interactiveEntity.get(), nullptr);

    // The link was cleared by the case before, so it is set again. A partner without a target
    // keeps the engagement; only a different target or an inactive partner ends it.
    u.interactiveEntity = &partner;
    partner.humanAI->target = nullptr;
    Frames(1);
    EXPECT_EQ(u.interactiveEntity.get(), &partner) << "it chases nobody";
    partner.object().SetActive(false);
    Frames(1);
    EXPECT_EQ(u.interactiveEntity.get(), nullptr);
}

// --- Set-up ---------------------------------------------------------------------------------

TEST_F(UpkeepTest, SetAttributesBringsTheUnitIntoTheBattle) {
    eng::Object* o = scene.CreateObject("recruit");
    o->AddComponent<FSM>();
    o->AddComponent<eng::Rigidbody>();
    Unit& u = o->AddComponent<Unit>();
    o->AddComponent<HumanAI>();
    u.defaultPlayerId = 1;
    // The test never assigns alertCollider, atkCollider or shadow. They are found through the
    // names of these children, which therefore have to exist before SetAttributes is called.
    eng::Object* alert = scene.CreateObject(Unit::kAlertChild, o);
    alert->AddComponent<eng::BoxCollider>();
    eng::Object* range = scene.CreateObject(Unit::kAttackChild, o);
    range->AddComponent<eng::BoxCollider>();
    eng::Object* shade = scene.CreateObject(Unit::kShadowChild, o);
    eng::Object* blade = scene.CreateObject("blade", o);
    Weapon& weapon = blade->AddComponent<Weapon>();
    weapon.isWeapon = true;
    u.weapon = &weapon;

    auto record = std::make_shared<UnitAttributes>();
    record->SetBaseStats(120, 10, 10, 0, 0, 0, 100);
    // The record and the unit start with leftovers of an earlier fight: hp 3, an attack bonus of
    // 40 and shjm 0.5. Binding must fill hp to the base 120, bring attack back to the base 10 and
    // set shjm to 0.
    record->hp = 3;
    record->atkBonus = 40;
    auto passive = std::make_shared<fight_testing::SpyPassive>("trait", &log);
    record->skills.push_back(passive);
    u.shjm = 0.5f;

    u.SetAttributes(record);
    EXPECT_EQ(u.attributes, record);
    EXPECT_EQ(record->GetHp(), 120);
    EXPECT_EQ(record->GetAttack(), 10) << "the battle bonuses start again";
    EXPECT_FLOAT_EQ(u.shjm, 0);
    ASSERT_NE(u.bufferHandle, nullptr);
    EXPECT_EQ(u.bufferHandle->unit.get(), &u);
    EXPECT_EQ(u.humanAI.get(), o->GetComponent<HumanAI>());
    EXPECT_EQ(u.alertCollider.get(), alert->GetComponent<eng::BoxCollider>());
    EXPECT_EQ(u.atkCollider.get(), range->GetComponent<eng::BoxCollider>());
    EXPECT_EQ(u.shadow.get(), shade);
    EXPECT_EQ(weapon.mUnit.get(), &u);
    EXPECT_EQ(u.currentWeapon.get(), &weapon);
    ASSERT_EQ(u.psvSkills.size(), 1u);
    EXPECT_EQ(passive->owner.get(), &u);
    auto& side = PlayerRegistry::GetInstance().GetPlayers()[1]->GetUnits();
    ASSERT_EQ(side.size(), 1u);
    EXPECT_EQ(side[0].get(), &u);

    // Binding again keeps one buff holder, one copy of each skill, and lists the unit twice.
    auto holder = u.bufferHandle;
    u.SetAttributes(record);
    EXPECT_EQ(u.bufferHandle, holder);
    EXPECT_EQ(u.psvSkills.size(), 1u);
    EXPECT_EQ(PlayerRegistry::GetInstance().GetPlayers()[1]->GetUnits().size(), 2u);
}

TEST_F(UpkeepTest, AddSkillListsEachSkillOnce) {
    Unit& u = Fighter(1);
    auto passive = std::make_shared<fight_testing::SpyPassive>("p", &log);
    auto active = std::make_shared<ActiveSkill>();
    // The result says whether the skill was already listed, not whether the call succeeded. Null
    // and a newly added skill both give false, so a caller cannot tell them apart by it.
    EXPECT_FALSE(u.AddSkill(nullptr));
    EXPECT_FALSE(u.AddSkill(passive));
    EXPECT_TRUE(u.AddSkill(passive));
    EXPECT_FALSE(u.AddSkill(active));
    EXPECT_TRUE(u.AddSkill(active));
    EXPECT_EQ(u.psvSkills.size(), 1u);
    EXPECT_EQ(u.actSkills.size(), 1u);
    EXPECT_EQ(passive->owner.get(), &u);
    EXPECT_EQ(active->owner.get(), &u);
}

TEST_F(UpkeepTest, GrowthEnlargesBodyBoxAndReach) {
    Unit& u = Fighter(1);
    auto& box = u.object().AddComponent<eng::BoxCollider>();
    box.SetSize({1, 2});
    u.entityCollider = &box;
    eng::Object* range = scene.CreateObject(Unit::kAttackChild, &u.object());
    const int weight = u.attributes->weight;

    u.GrowBy(1);
    EXPECT_NEAR(box.size().x, 1.08f, 1e-5);
    EXPECT_NEAR(box.size().y, 2.16f, 1e-5);
    EXPECT_NEAR(box.offset().y, 0.3f, 1e-5);
    EXPECT_EQ(u.attributes->weight, weight + 3);
    EXPECT_NEAR(range->transform().localScale().x, 1.11f, 1e-5);
    EXPECT_NEAR(range->transform().position().y, 0.2f, 1e-5);
    EXPECT_NEAR(u.sprite->transform().localScale().y, 1.05f, 1e-5);

    // Growth is measured from the size before the first growth.
    u.GrowBy(1);
    // Two steps add 2 × 0.08 to the original width of 1 and give 1.16. Growing the already
    // enlarged box would give 1.08 × 1.08 = 1.1664, which the tolerance tells apart.
    EXPECT_NEAR(box.size().x, 1.16f, 1e-5);
}

TEST_F(UpkeepTest, GrowthWithoutReachChildIsATemplateError) {
    Unit& u = Fighter(1);
    // Fighter makes no kAttackChild child, so GrowBy has no reach to enlarge and throws instead of
    // skipping it. The growth test above adds that child itself for this reason.
    EXPECT_THROW(u.GrowBy(1), std::logic_error);
}

TEST_F(UpkeepTest, FloatsNestAndGiveTheMaterialBack) {
    Unit& u = Fighter(1);
    eng::Object* physics = scene.CreateObject("physics", &u.object());
    auto& capsule = physics->AddComponent<eng::CapsuleCollider>();
    capsule.SetFriction(0.7f);
    u.phyCollider = &capsule;
    // These are the friction and bounciness that the unit gets back when its last float ends.
    u.renMaterial = {0.7f, 0};
    eng::Rigidbody& body = *u.rb;

    u.BeginFloat({0, 0.5f});
    u.BeginFloat({0, 0.5f});
    EXPECT_FLOAT_EQ(body.gravityScale(), 0.1f);
    EXPECT_FLOAT_EQ(capsule.friction(), 0);
    // Two floats are open, so the first end changes nothing; gravity and friction return only when
    // the count reaches 0.
    u.EndFloat();
    EXPECT_FLOAT_EQ(body.gravityScale(), 0.1f);
    u.EndFloat();
    EXPECT_FLOAT_EQ(body.gravityScale(), 1);
    EXPECT_FLOAT_EQ(capsule.friction(), 0.7f);
    EXPECT_FLOAT_EQ(capsule.bounciness(), 0);
    // One end too many must leave the count at 0. A negative count would throw off the pairing of
    // the next begin and end.
    u.EndFloat();
    EXPECT_EQ(u.floatCount, 0);
    EXPECT_FLOAT_EQ(body.gravityScale(), 1);
}

TEST_F(UpkeepTest, AnimationSpeedFollowsAttackSpeed) {
    Unit& u = Fighter(1);
    auto& animator = u.object().AddComponent<eng::Animator>();
    u.animator = &animator;
    u.attributes->spdBase = 100;
    u.atkAdd = 0.1f;
    u.UpdateAnimSpeed();
    EXPECT_FLOAT_EQ(animator.speed(), 2.0f);
}

TEST_F(UpkeepTest, ShadowShowsAndHides) {
    Unit& u = Fighter(1);
    eng::Object* shade = scene.CreateObject("shade", &u.object());
    u.shadow = shade;
    u.SetShadowVisible(false);
    EXPECT_FALSE(shade->activeSelf());
    u.SetShadowVisible(true);
    EXPECT_TRUE(shade->activeSelf());
}

}  // namespace
