// The lightning lift: no free enemy in reach no cast, the arc halfway at 2.5 s, a low drop that
// only lets go, a high one that spins and knocks the victim's neighbours away, a second end
// that does nothing, and a caster that dies or leaves while its victim hangs in the air.
#include "skills/active/lightning_lift_skill.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "combat/fight_fixture.hpp"
#include "combat/states/fly_by_hit_state.hpp"
#include "combat/states/freeze_state.hpp"
#include "core/damage_flags.hpp"
#include "core/template_library.hpp"
#include "core/unit_attributes.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/line_effect.hpp"

namespace {

class LightningLiftTest : public fight_testing::FightTest {
  protected:
    LightningLiftTest() {
        AddPlace({{-40, 0}, {40, 0}});
        BuildPlaces();
        auto& shelf = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        shelf.effects.assign(TemplateLibrary::kDeathEffect + 1, eng::TemplateRef());
        shelf.effects[0] = "FxLandDust";
        shelf.effects[TemplateLibrary::kDeathEffect] = "FxDeath";
        TemplateLibrary::instance = &shelf;
    }
    Unit& Still(eng::Vec2 at, int side, bool fly = false) {
        Unit& u = Walker(at, side, 100, fly);
        Ai(u).SetEnabled(false);
        if (fly) u.rb->SetGravityScale(0);
        return u;
    }
    std::shared_ptr<LightningLiftSkill> Lift(Unit& caster) {
        auto s = std::make_shared<LightningLiftSkill>();
        s->Bind(caster);
        return s;
    }
    int Lines() {
        int n = 0;
        for (eng::Object* o : scene.roots())
            if (o->name() == LightningLiftSkill::kLineResource && !o->IsDestroying()) ++n;
        return n;
    }
    int Effects() {
        int n = 0;
        for (eng::Object* o : scene.roots())
            if (o->name() == "FxLandDust" && !o->IsDestroying()) ++n;
        return n;
    }
    static bool Frozen(Unit& u) { return Fsm(u).HasActiveState<FreezeState>(); }
    static bool Flung(Unit& u) { return Fsm(u).HasActiveState<FlyByHitState>(); }
    // The whole lift and most of the drop.
    static constexpr int kLiftFrames = 300;
};

}  // namespace

TEST_F(LightningLiftTest, NoFreeEnemyWithinThirtyRefuses) {
    Unit& caster = Still({-20, 0}, 0);
    Unit& far = Still({11, 0}, 1);  // 31 away
    Unit& held = Still({-10, 0}, 1);
    Frames(2);
    Fsm(held).EnterFreezeState();  // within reach but not free
    auto s = Lift(caster);
    EXPECT_FALSE(s->BeginCast(nullptr));
    EXPECT_TRUE(s->isReady);
    EXPECT_EQ(s->phase, LightningLiftSkill::Phase::Idle);
    EXPECT_EQ(Lines(), 0);
    EXPECT_FALSE(Frozen(far));
}

TEST_F(LightningLiftTest, HalfwayInTheVictimIsHalfwayToTheCasterAndThirtyAboveTheLine) {
    Unit& caster = Still({0, 0}, 0);
    Unit& near = Still({5, 0}, 1);
    Unit& victim = Still({20, 0}, 1);
    Frames(2);
    const eng::Vec3 start = victim.transform().position();
    auto s = Lift(caster);
    ASSERT_TRUE(s->BeginCast(nullptr));
    EXPECT_FALSE(s->isReady);
    EXPECT_EQ(s->target.get(), &victim);  // the farthest, not the nearest
    EXPECT_FALSE(Frozen(near));
    EXPECT_TRUE(Frozen(victim));
    EXPECT_EQ(battle.cameraEntity.get(), &victim.object());
    ASSERT_EQ(Lines(), 1);
    eng::Object* line = scene.Find(LightningLiftSkill::kLineResource);
    ASSERT_NE(line, nullptr);
    auto* bolt = line->GetComponent<eng::LineEffect>();
    ASSERT_NE(bolt, nullptr);
    EXPECT_FLOAT_EQ(bolt->widthMultiplier(), LightningLiftSkill::kLineWidth);
    // Its ends sit a quarter of each fighter's height up.
    std::vector<eng::Vec3> ends = bolt->Points();
    ASSERT_GE(ends.size(), 2u);
    EXPECT_NEAR(ends.front().y, caster.transform().position().y + caster.GetHeight() * 0.25f,
                1e-3f);
    EXPECT_NEAR(ends.back().y, start.y + victim.GetHeight() * 0.25f, 1e-3f);
    // The cast does not hold the caster.
    EXPECT_FALSE(Fsm(caster).IsInSkillState());
    Frames(150);  // 2.5 s
    EXPECT_NEAR(s->liftElapsed, 2.5f, 1e-3f);
    const eng::Vec3 at = victim.transform().position();
    const eng::Vec3 to = caster.transform().position();
    EXPECT_NEAR(at.x, (start.x + to.x) / 2, 0.05f);
    EXPECT_NEAR(at.y, (start.y + to.y) / 2 + 30, 0.05f);
}

TEST_F(LightningLiftTest, ADropOfFiveOrLessOnlyLetsGo) {
    Unit& caster = Still({0, 0}, 0);
    Unit& victim = Still({20, 0}, 1);
    Unit& beside = Still({0.5f, 0}, 1);
    Frames(2);
    auto s = Lift(caster);
    ASSERT_TRUE(s->BeginCast(nullptr));
    Frames(kLiftFrames + 2);  // 5 s lift
    EXPECT_EQ(s->phase, LightningLiftSkill::Phase::Dropping);
    EXPECT_TRUE(s->isReady);
    EXPECT_FALSE(s->bigDrop);
    Frames(40);
    EXPECT_EQ(s->phase, LightningLiftSkill::Phase::Idle);
    EXPECT_FALSE(Frozen(victim));
    EXPECT_FALSE(Flung(victim));
    EXPECT_FALSE(Flung(beside));
    EXPECT_EQ(Lines(), 0);
    EXPECT_EQ(Effects(), 0);
    EXPECT_EQ(victim.body->transform().localRotation(), 0);
    EXPECT_NEAR(victim.transform().position().x, caster.transform().position().x, 0.5f);
}

TEST_F(LightningLiftTest, AHighDropSpinsOnceAndFlingsEveryEnemyAroundTheVictim) {
    // The caster hovers 8 above the ground: the victim falls 8.
    Unit& caster = Still({0, 8}, 0, true);
    Unit& victim = Still({20, 0}, 1);
    Unit& beside = Still({1, 0}, 1);   // within the victim's width of the landing
    Unit& apart = Still({-6, 0}, 1);   // too far to the side
    Unit& friendly = Still({0.5f, 0}, 0);
    Frames(2);
    auto s = Lift(caster);
    ASSERT_TRUE(s->BeginCast(nullptr));
    Frames(kLiftFrames + 1);
    ASSERT_EQ(s->phase, LightningLiftSkill::Phase::Dropping);
    EXPECT_TRUE(s->bigDrop);
    EXPECT_NEAR(s->dropPoint.y, 0, 0.05f);
    Frames(15);  // mid-fall: turning, and falling faster as it goes
    const float turned = victim.body->transform().localRotation();
    EXPECT_GT(turned, 90);
    EXPECT_LT(turned, 360);
    EXPECT_GT(victim.transform().position().y, 1);
    Frames(20);
    EXPECT_EQ(s->phase, LightningLiftSkill::Phase::Idle);
    EXPECT_EQ(victim.body->transform().localRotation(), 0);
    EXPECT_FALSE(Frozen(victim));
    EXPECT_TRUE(Flung(victim));
    EXPECT_TRUE(Flung(beside));
    EXPECT_FALSE(Flung(apart));
    EXPECT_FALSE(Flung(friendly));
    EXPECT_EQ(Effects(), 1);
    EXPECT_EQ(Lines(), 0);
    EXPECT_EQ(battle.cameraEntity.get(), nullptr);  // the battle unit's, and there is none
}

TEST_F(LightningLiftTest, ASecondEndOfTheCastDoesNothing) {
    Unit& caster = Still({0, 0}, 0);
    Unit& victim = Still({20, 0}, 1);
    Frames(2);
    auto s = Lift(caster);
    ASSERT_TRUE(s->BeginCast(nullptr));
    Frames(60);
    s->EndCast();  // cut short, say by a stop of the caster's cast
    ASSERT_EQ(s->phase, LightningLiftSkill::Phase::Dropping);
    const eng::Vec3 from = s->dropStart;
    Frames(5);
    s->EndCast();
    EXPECT_EQ(s->phase, LightningLiftSkill::Phase::Dropping);
    EXPECT_EQ(s->dropStart.x, from.x);
    EXPECT_EQ(s->dropStart.y, from.y);
    // Not carried on either: the lift has left the running list.
    EXPECT_TRUE(Fsm(caster).ssks.empty());
    // Ready again, but a new lift waits for the fall to end.
    EXPECT_TRUE(s->isReady);
    EXPECT_FALSE(s->BeginCast(nullptr));
    Frames(40);
    EXPECT_EQ(s->phase, LightningLiftSkill::Phase::Idle);
    EXPECT_FALSE(Frozen(victim));
    s->EndCast();
    EXPECT_EQ(s->phase, LightningLiftSkill::Phase::Idle);
}

TEST_F(LightningLiftTest, ACasterThatDiesOrLeavesMidLiftLetsTheVictimGo) {
    for (bool dies : {true, false}) {
        SCOPED_TRACE(dies ? "dies" : "leaves");
        Unit& caster = Still({0, 0}, 0);
        Unit& victim = Still({20, 0}, 1);
        Frames(2);
        auto s = Lift(caster);
        ASSERT_TRUE(s->BeginCast(nullptr));
        Frames(90);
        ASSERT_TRUE(Frozen(victim));
        const float hung = victim.transform().position().y;
        EXPECT_GT(hung, 10);
        if (dies)
            caster.DealDamage(nullptr, 100000, DamageFlags::WaiGong, AttackDistance::Short,
                              nullptr, nullptr);
        else
            scene.Destroy(&caster.object());
        Frames(2);
        EXPECT_FALSE(Frozen(victim));
        EXPECT_EQ(Lines(), 0);
        EXPECT_EQ(battle.cameraEntity.get(), nullptr);
        EXPECT_EQ(s->phase, LightningLiftSkill::Phase::Idle);
        // No drop: it falls from where it hung.
        Frames(30);
        EXPECT_LT(victim.transform().position().y, hung);
        scene.Destroy(&victim.object());
        if (dies) scene.Destroy(&caster.object());
        Frames(2);
    }
}

TEST_F(LightningLiftTest, WithNoPlaceBelowTheCasterTheVictimDropsToItsOwnGround) {
    // The caster hovers past the field's end: nothing below it, nor below the victim there.
    Unit& caster = Still({50, 3}, 0, true);
    Unit& victim = Still({25, 0}, 1);
    Frames(2);
    auto s = Lift(caster);
    ASSERT_TRUE(s->BeginCast(nullptr));
    Frames(kLiftFrames + 1);
    ASSERT_EQ(s->phase, LightningLiftSkill::Phase::Dropping);
    EXPECT_NEAR(s->dropPoint.x, s->dropStart.x, 1e-3f);
    EXPECT_NEAR(s->dropPoint.y, s->dropStart.y, 1e-3f);
    EXPECT_FALSE(s->bigDrop);
    Frames(35);
    EXPECT_EQ(s->phase, LightningLiftSkill::Phase::Idle);
    EXPECT_FALSE(Frozen(victim));
    EXPECT_FALSE(Flung(victim));
    // Let go, it falls on its own.
    const float at = victim.transform().position().y;
    Frames(30);
    EXPECT_LT(victim.transform().position().y, at - 1);
}
