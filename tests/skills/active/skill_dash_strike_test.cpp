// The dash strike and its dash: the blow and the fling on enemies touched, the held Dash action,
// the rush near the target with the owner's AI off, and the owner's walk given back once, at
// the end or when the dash goes early.
#include "skills/active/skill_dash_strike.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "combat/fight_fixture.hpp"
#include "combat/states/fly_by_hit_state.hpp"
#include "combat/states/skill_state.hpp"
#include "combat/states/walk_state.hpp"
#include "core/template_library.hpp"
#include "core/unit_attributes.hpp"
#include "effects/entities/dash.hpp"
#include "skills/active/skill_orb_volley.hpp"

namespace {

class DashStrikeTest : public fight_testing::FightTest {
  protected:
    DashStrikeTest() {
        AddPlace({{-200, 0}, {200, 0}});
        BuildPlaces();
        auto& shelf = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        shelf.effects.assign(26, eng::TemplateRef());
        shelf.effects[TemplateLibrary::kHitEffect] = "FxHit";
        shelf.effects[TemplateLibrary::kDeathEffect] = "FxDeath";
        shelf.skEntitys.assign(SkillEntity::kHorn + 1, eng::TemplateRef());
        shelf.skEntitys[SkillEntity::kDash] = "sk_dash";
        TemplateLibrary::instance = &shelf;
    }
    Unit& Still(eng::Vec2 at, int side) {
        Unit& u = Walker(at, side);
        Ai(u).SetEnabled(false);
        u.attributes->SetBaseStats(1000, 55, 0, 0, 0, 0, 100);
        u.attributes->crtBase = 0;
        return u;
    }
    // A boss with its brain on, whose dash has begun at the target.
    Dash* StartDash(Unit& boss, Unit& target, std::shared_ptr<SkillDashStrike>& s) {
        s = std::make_shared<SkillDashStrike>();
        s->Bind(boss);
        s->cooldownLeft = 0;
        EXPECT_TRUE(Fsm(boss).TryCastSkill(s, &target));
        EXPECT_TRUE(Fsm(boss).HasActiveState<SkillState>());
        Fsm(boss).OnSpellStart();
        return DashOf(boss);
    }
    static Dash* DashOf(Unit& boss) {
        return SkillOrbVolley::MountOf(boss).GetComponentInChildren<Dash>();
    }
    static int Hp(Unit& u) { return u.attributes->GetHp(); }
};

}  // namespace

TEST_F(DashStrikeTest, NoTargetNoCastAndTheDashRidesTheMountWithHalfTheAttack) {
    Unit& boss = Still({0, 0}, 1);
    auto s = std::make_shared<SkillDashStrike>();
    s->Bind(boss);
    EXPECT_FALSE(s->BeginCast(nullptr));
    EXPECT_FLOAT_EQ(s->cooldownLeft, 15);

    eng::Object* mount = scene.CreateObject(SkillOrbVolley::kMountChild, &boss.object());
    Unit& foe = Still({60, 0}, 0);
    Dash* dash = StartDash(boss, foe, s);
    ASSERT_NE(dash, nullptr);
    EXPECT_EQ(dash->object().parent(), mount);
    EXPECT_EQ(dash->damage, 27);
    EXPECT_FLOAT_EQ(dash->totalTime, 10);
    EXPECT_EQ(dash->tagBtu.get(), &foe);
    EXPECT_FLOAT_EQ(dash->transform().localScale().x, -1);
    // The cast is over at once; the boss walks at the target with the Dash held.
    EXPECT_FALSE(Fsm(boss).HasActiveState<SkillState>());
    EXPECT_TRUE(Fsm(boss).HasActiveState<WalkState>());
    EXPECT_FALSE(Fsm(boss).canCheckAtk);
    EXPECT_EQ(boss.attributes->moveSpdBonus, Dash::kSpeedBonus);
    Frames(30);
    EXPECT_EQ(boss.currentAction, ActionType::Dash);
    EXPECT_EQ(boss.heldAction, ActionType::Dash);
}

TEST_F(DashStrikeTest, EnemiesTouchedAreHitAndFlungAndAlliesAreLeftAlone) {
    Unit& boss = Still({0, 0}, 1);
    Unit& foe = Still({60, 0}, 0);
    Unit& other = Still({-60, 0}, 0);
    Unit& ally = Still({-80, 0}, 1);
    std::shared_ptr<SkillDashStrike> s;
    Dash* dash = StartDash(boss, foe, s);
    ASSERT_NE(dash, nullptr);
    dash->OnEntityEnter(&other);
    dash->OnEntityEnter(&ally);
    EXPECT_EQ(1000 - Hp(other), 27);
    EXPECT_TRUE(Fsm(other).HasActiveState<FlyByHitState>());
    EXPECT_EQ(Hp(ally), 1000);
    EXPECT_FALSE(Fsm(ally).HasActiveState<FlyByHitState>());
}

TEST_F(DashStrikeTest, NearTheTargetTheRushIsRenewedEachFrameWithTheAiOff) {
    Unit& boss = Still({0, 0}, 1);
    Ai(boss).SetEnabled(true);
    Unit& foe = Still({30, 0}, 0);
    std::shared_ptr<SkillDashStrike> s;
    Dash* dash = StartDash(boss, foe, s);
    ASSERT_NE(dash, nullptr);
    Frames(1);
    EXPECT_EQ(dash->rushTime, 0);
    EXPECT_TRUE(Ai(boss).enabled());
    // Within 4 sideways on the same place: the rush, every frame anew.
    for (int i = 0; i < 20; ++i) {
        foe.transform().SetPosition({boss.transform().position().x + 2, 0, 0});
        Frames(1);
        EXPECT_NEAR(dash->rushTime, 1 - 1.0f / 60, 1e-4f);
        EXPECT_FALSE(Ai(boss).enabled());
    }
    // Out of the window: a second more of the straight rush, then the brain again.
    const float xBefore = boss.transform().position().x;
    foe.transform().SetPosition({150, 0, 0});
    Frames(30);
    EXPECT_FALSE(Ai(boss).enabled());
    EXPECT_NEAR(dash->rushTime, 1 - 31.0f / 60, 1e-3f);
    // The rush carries the boss the way it faces, at its move speed over ten, on top of its walk.
    const float speed = static_cast<float>(boss.attributes->GetMoveSpeed());
    EXPECT_GE((boss.transform().position().x - xBefore) * boss.faceX, speed / 10 * 0.45f);
    Frames(31);
    EXPECT_TRUE(Ai(boss).enabled());
}

TEST_F(DashStrikeTest, TheWalkComesBackOnceAtTheEndOrWhenTheDashGoesEarly) {
    for (bool early : {false, true}) {
        SCOPED_TRACE(early ? "destroyed early" : "time up");
        Unit& boss = Still({0, 0}, 1);
        Ai(boss).SetEnabled(true);
        Unit& foe = Still({150, 0}, 0);
        std::shared_ptr<SkillDashStrike> s;
        Dash* dash = StartDash(boss, foe, s);
        ASSERT_NE(dash, nullptr);
        eng::Handle<Dash> handle = dash;
        if (early) {
            foe.transform().SetPosition({boss.transform().position().x + 1, 0, 0});
            Frames(2);
            EXPECT_FALSE(Ai(boss).enabled());
            scene.Destroy(&dash->object());
            Frames(1);
        } else {
            Frames(10 * 60 - 2);
            EXPECT_TRUE(handle);
            EXPECT_EQ(boss.attributes->moveSpdBonus, Dash::kSpeedBonus);
            Frames(4);
        }
        EXPECT_FALSE(handle);
        EXPECT_EQ(boss.attributes->moveSpdBonus, 0);
        EXPECT_TRUE(Fsm(boss).canCheckAtk);
        EXPECT_TRUE(Ai(boss).enabled());
        EXPECT_EQ(boss.heldAction, ActionType::None);
        EXPECT_EQ(boss.currentAction, ActionType::Walk);
        Frames(5);
        EXPECT_EQ(boss.attributes->moveSpdBonus, 0);
        scene.Destroy(&boss.object());
        scene.Destroy(&foe.object());
        Frames(1);
    }
}
