// The hammer's ground blast and the sword's volley, cast by still fighters on a long ground
// line with the shipped templates: where the blast lands, what it deals and when the cast ends;
// what the volley fires, at whom, and that it runs once however often it is cast.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "combat/states/fly_by_hit_state.hpp"
#include "combat/states/skill_state.hpp"
#include "combat/throws/throw_bjfj.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "effects/passive/passive_skill.hpp"
#include "engine/animation/tween.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/render/camera.hpp"
#include "skills/active/skill_ltyj.hpp"
#include "skills/active/skill_wjj.hpp"
#include "weapon_skills_fixture.hpp"

namespace {

using weapon_skills_testing::WeaponSkillTest;

// Notes how the unit was hit.
class HitRecorder : public PassiveSkill {
  public:
    int flags = -1;
    AttackDistance distance = AttackDistance::None;
    Skill* by = nullptr;
    int OnHit(Unit* /*attacker*/, int amount, int hitFlags, AttackDistance d,
              Skill* skill) override {
        flags = hitFlags;
        distance = d;
        by = skill;
        return amount;
    }
};

class GroundBlastTest : public WeaponSkillTest {
  protected:
    // A caster holding a weapon, casting through its state machine as the game does.
    Unit& Caster(eng::Vec2 at, int face) {
        Unit& u = Still(at, 0, 50);
        u.faceX = face;
        Weapon& w = scene.CreateObject("Hammer", &u.object())->AddComponent<Weapon>();
        u.currentWeapon = &w;
        return u;
    }
    std::shared_ptr<SkillLTYJ> Cast(Unit& caster) {
        auto s = Give<SkillLTYJ>(caster);
        s->AddEnergy(static_cast<float>(s->energyNeeded));
        EXPECT_TRUE(Fsm(caster).TryCastSkill(s, nullptr));
        return s;
    }
};

class VolleyTest : public WeaponSkillTest {
  protected:
    int Swords() { return static_cast<int>(All<ThrowBJFJ>().size()); }
};

}  // namespace

TEST_F(GroundBlastTest, TheBlastLandsTwentyAheadOrTenBehindWithItsMarkFacingTheCaster) {
    for (int face : {1, -1}) {
        SCOPED_TRACE(face);
        Unit& caster = Caster({0, 0}, face);
        Frames(1);
        const eng::Vec3 at = caster.transform().position();
        auto s = Cast(caster);
        EXPECT_NEAR(s->strikePoint.x, at.x + (face > 0 ? 20 : -10), 1e-4f);
        EXPECT_NEAR(s->strikePoint.y, at.y + 5, 1e-4f);
        ASSERT_TRUE(s->marker);
        EXPECT_FLOAT_EQ(s->marker->transform().localScale().x, static_cast<float>(face));
        EXPECT_FALSE(caster.currentWeapon->visible);
        EXPECT_FALSE(Fsm(caster).canChangeWP);
        EXPECT_FLOAT_EQ(caster.invincibleTime, 2);
        Seconds(2.5f);
        scene.Destroy(&caster.object());
        Frames(1);
    }
}

TEST_F(GroundBlastTest, EveryEnemyWithinThirtyIsThrownUpAndTakesTheLevelsAmount) {
    Unit& caster = Caster({0, 0}, 1);
    // Around the strike point (20, 5): two inside, one dead inside, one exactly 30 away.
    Unit& a = Still({20, 5}, 1);
    Unit& b = Still({35, 5}, 1);
    Unit& dead = Still({22, 5}, 1);
    Unit& edge = Still({50, 5}, 1);
    for (Unit* u : {&a, &b, &dead, &edge}) u->rb->SetGravityScale(0);
    dead.attributes->AddHp(-dead.attributes->GetMaxHp());
    Frames(1);
    auto recorder = std::make_shared<HitRecorder>();
    recorder->Bind(a);
    const int hpA = Hp(a), hpB = Hp(b), hpEdge = Hp(edge);
    auto s = Cast(caster);
    // Four on the enemy side (the dead one counts) at level 1 and attack 50: 8 × 4 + 85.
    EXPECT_EQ(SkillLTYJ::Damage(1, 4, 50), 117);
    Seconds(0.9f);
    EXPECT_EQ(Hp(a), hpA);
    // The frame of the blast: thrown up and away from the caster, 40 across for 100 up.
    int frames = 0;
    while (Hp(a) == hpA && frames++ < 30) Frames(1);
    const eng::Vec2 v = a.rb->velocity();
    EXPECT_GT(v.y, 0);
    EXPECT_NEAR(v.x / v.y, 0.4f, 0.05f);
    EXPECT_EQ(recorder->flags, DamageFlags::WaiGong);
    EXPECT_EQ(recorder->distance, AttackDistance::Short);
    EXPECT_EQ(recorder->by, s.get());
    Seconds(0.1f);
    EXPECT_EQ(hpA - Hp(a), 117);
    EXPECT_EQ(hpB - Hp(b), 117);
    EXPECT_EQ(Hp(edge), hpEdge);
    EXPECT_TRUE(Fsm(a).HasActiveState<FlyByHitState>());
    EXPECT_TRUE(Fsm(b).HasActiveState<FlyByHitState>());
    EXPECT_FALSE(Fsm(edge).HasActiveState<FlyByHitState>());
    EXPECT_EQ(CountNamed("FxGroundBlast"), 1);
    // The cast holds until 1.8 s, then the weapon and the weapon change come back.
    Seconds(0.6f);
    EXPECT_TRUE(Fsm(caster).HasActiveState<SkillState>());
    EXPECT_FALSE(caster.currentWeapon->visible);
    Seconds(0.15f);
    EXPECT_FALSE(Fsm(caster).HasActiveState<SkillState>());
    EXPECT_TRUE(caster.currentWeapon->visible);
    EXPECT_TRUE(Fsm(caster).canChangeWP);
    EXPECT_TRUE(s->isReady);
    Frames(2);
    EXPECT_EQ(CountNamed("FxGroundBlast"), 0);
    EXPECT_EQ(CountNamed("FxGroundMark"), 0);
}

TEST_F(GroundBlastTest, WithNoEnemyNearTheBlastStillShowsAndShakes) {
    auto& camera = scene.CreateObject("Camera")->AddComponent<eng::Camera>();
    battle.mCamera = &camera;
    Unit& caster = Caster({0, 0}, 1);
    Unit& far = Still({120, 0}, 1);
    Frames(1);
    const int hp = Hp(far);
    Cast(caster);
    const std::size_t before = eng::Tweens::Count();
    Seconds(1.05f);
    EXPECT_EQ(CountNamed("FxGroundBlast"), 1);
    EXPECT_GT(eng::Tweens::Count(), before);
    EXPECT_EQ(Hp(far), hp);
}

TEST_F(GroundBlastTest, ACasterGoneBeforeTheBlastLeavesNothingBehind) {
    Unit& caster = Caster({0, 0}, 1);
    Unit& foe = Still({20, 5}, 1);
    foe.rb->SetGravityScale(0);
    Frames(1);
    const int hp = Hp(foe);
    Cast(caster);
    Seconds(0.5f);
    EXPECT_EQ(CountNamed("FxGroundMark"), 1);
    scene.Destroy(&caster.object());
    Seconds(2);
    EXPECT_EQ(CountNamed("FxGroundMark"), 0);
    EXPECT_EQ(CountNamed("FxGroundBlast"), 0);
    EXPECT_EQ(Hp(foe), hp);
}

TEST_F(GroundBlastTest, TheEndCancelsOnlyTheCastItBelongsTo) {
    Unit& caster = Caster({0, 0}, 1);
    Frames(1);
    auto s = Cast(caster);
    Seconds(0.5f);
    // Something else cuts in: the cast is over before the blast.
    Fsm(caster).ClearStates();
    auto other = std::make_shared<fight_testing::CountingSkill>();
    other->usesSkillState = true;
    other->accept = true;
    other->Bind(caster);
    ASSERT_TRUE(Fsm(caster).TryCastSkill(other, nullptr));
    Seconds(1.5f);
    // The blast went off and gave the weapon back, but the other cast goes on.
    EXPECT_TRUE(Fsm(caster).HasActiveState<SkillState>());
    EXPECT_EQ(other->ends, 0);
    EXPECT_TRUE(caster.currentWeapon->visible);
}

TEST_F(VolleyTest, AnEmptyBoxRefusesTheCastAndSpendsNothing) {
    Unit& caster = Still({0, 0}, 0);
    Still({85, 0}, 1);
    Still({0, 75}, 1).rb->SetGravityScale(0);
    Frames(1);
    auto s = Give<SkillWJJ>(caster);
    s->AddEnergy(150);
    EXPECT_FALSE(Fsm(caster).TryCastSkill(s, nullptr));
    EXPECT_FLOAT_EQ(s->energy, 150);
    EXPECT_FALSE(Fsm(caster).HasActiveState<SkillState>());
}

TEST_F(VolleyTest, LevelOneFiresSixtyFourSwordsInThirtyTwoVolleysOneHeardEach) {
    Unit& caster = Still({0, 0}, 0, 50);
    Unit& foe = Still({10, 0}, 1);
    Frames(1);
    auto s = Give<SkillWJJ>(caster);
    s->AddEnergy(150);
    ASSERT_TRUE(Fsm(caster).TryCastSkill(s, &foe));
    EXPECT_FLOAT_EQ(caster.invincibleTime, 2);
    s->OnSpellStart();
    // The cast itself ends at once; the volleys run on from the running list.
    Fsm(caster).StopSkill();
    int fired = 0, heard = 0, volleys = 0;
    float lastVolley = -1;
    float minGap = 1;
    std::vector<const void*> seen;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        Frames(1);
        int newNow = 0;
        for (ThrowBJFJ* t : All<ThrowBJFJ>()) {
            if (std::find(seen.begin(), seen.end(), t) != seen.end()) continue;
            seen.push_back(t);
            ++newNow;
            EXPECT_EQ(t->damage, 30);  // (20 + 40) % of 50
            if (auto* a = t->GetComponent<eng::AudioSource>(); a && a->enabled()) ++heard;
        }
        if (newNow > 0) {
            EXPECT_EQ(newNow, 2);
            const float now = static_cast<float>(eng::Time::time);
            if (lastVolley >= 0) minGap = std::min(minGap, now - lastVolley);
            lastVolley = now;
            ++volleys;
            fired += newNow;
        }
    }
    EXPECT_EQ(fired, 64);
    EXPECT_EQ(volleys, 32);
    EXPECT_EQ(heard, 32);
    EXPECT_GT(minGap, 0.1f);
    EXPECT_EQ(s->volleysLeft, 0);
    EXPECT_TRUE(Fsm(caster).ssks.empty());
    EXPECT_EQ(SkillWJJ::Volleys(3) * 2, 72);
}

TEST_F(VolleyTest, SwordsGoToTheLivingOfTheSideAndNoneWhenNobodyLives) {
    Unit& caster = Still({0, 0}, 0);
    Unit& near = Still({10, 0}, 1);
    Unit& farAway = Still({150, 0}, 1);
    Frames(1);
    auto s = Give<SkillWJJ>(caster);
    s->AddEnergy(150);
    ASSERT_TRUE(Fsm(caster).TryCastSkill(s, &near));
    s->OnSpellStart();
    // The one in the box dies: the swords go to the living of the whole side.
    near.attributes->AddHp(-near.attributes->GetMaxHp());
    Seconds(0.3f);
    std::vector<ThrowBJFJ*> swords = All<ThrowBJFJ>();
    ASSERT_FALSE(swords.empty());
    for (ThrowBJFJ* t : swords) EXPECT_EQ(t->target.get(), &farAway);
    // Nobody lives: the volleys fire nothing.
    farAway.attributes->AddHp(-farAway.attributes->GetMaxHp());
    const int before = static_cast<int>(swords.size());
    (void)before;
    std::vector<const void*> known(swords.begin(), swords.end());
    Seconds(0.5f);
    for (ThrowBJFJ* t : All<ThrowBJFJ>())
        EXPECT_NE(std::find(known.begin(), known.end(), t), known.end());
}

TEST_F(VolleyTest, ASecondCastWhileTheFirstFiresListsTheSkillOnce) {
    Unit& caster = Still({0, 0}, 0);
    Unit& foe = Still({10, 0}, 1);
    Frames(1);
    auto s = Give<SkillWJJ>(caster);
    for (int i = 0; i < 2; ++i) {
        s->AddEnergy(150);
        ASSERT_TRUE(Fsm(caster).TryCastSkill(s, &foe));
        s->OnSpellStart();
        Fsm(caster).StopSkill();
        Seconds(0.5f);
    }
    EXPECT_EQ(std::count(Fsm(caster).ssks.begin(), Fsm(caster).ssks.end(), s), 1);
}
