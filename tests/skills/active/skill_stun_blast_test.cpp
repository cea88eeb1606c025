// The stun blast and its small kin, the pulse: the cooldown a boss waits out, the reach of the
// cast, the stun and the blow by distance, the rings, and the pulse's stun on every unit close.
#include "skills/active/skill_stun_blast.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "combat/fight_fixture.hpp"
#include "combat/states/dizzy_state.hpp"
#include "combat/states/skill_state.hpp"
#include "core/balance_config.hpp"
#include "core/template_library.hpp"
#include "core/unit_attributes.hpp"
#include "engine/core/time.hpp"
#include "skills/active/skill_stun_pulse.hpp"

namespace {

class StunBlastTest : public fight_testing::FightTest {
  protected:
    StunBlastTest() {
        AddPlace({{-100, 0}, {100, 0}});
        BuildPlaces();
        auto& shelf = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        shelf.effects.assign(26, eng::TemplateRef());
        shelf.effects[15] = "FxStars";
        // The pulse's ground mark is another area's effect: any effect stands in for it here.
        shelf.effects[SkillStunPulse::kMarkEffect] = "FxSlam";
        shelf.effects[SkillStunBlast::kRingEffect] = "FxStunRing";
        TemplateLibrary::instance = &shelf;
    }
    Unit& Still(eng::Vec2 at, int side) {
        Unit& u = Walker(at, side);
        Ai(u).SetEnabled(false);
        u.rb->SetGravityScale(0);
        u.attributes->SetBaseStats(1000, 100, 0, 0, 0, 0, 100);
        u.attributes->crtBase = 0;
        return u;
    }
    template <class S>
    std::shared_ptr<S> Give(Unit& caster) {
        auto s = std::make_shared<S>();
        s->Bind(caster);
        return s;
    }
    int Rings() {
        int n = 0;
        for (eng::Object* o : scene.roots())
            if (o->name().starts_with("FxStunRing") && !o->IsDestroying()) ++n;
        return n;
    }
    static float Dizzy(Unit& u) {
        FSM& m = Fsm(u);
        return m.HasActiveState<DizzyState>() ? m.mDizzyState->remaining : 0;
    }
    static int Hp(Unit& u) { return u.attributes->GetHp(); }
};

}  // namespace

TEST_F(StunBlastTest, WaitsOutTenUnitTicksBeforeItsFirstCast) {
    eng::Time::timeScale = BalanceConfig::gameSpeed;
    Unit& caster = Still({0, 0}, 1);
    Unit& foe = Still({10, 0}, 0);
    auto s = Give<SkillStunBlast>(caster);
    EXPECT_FALSE(s->usesEnergy);
    // Tried every frame, as a brain with nothing else to do would; the unit's ticks are counted
    // by its tick timer starting over.
    int ticks = 0, frames = 0;
    float lastTimer = caster.tickTimer;
    while (!Fsm(caster).TryCastSkill(s, &foe)) {
        ASSERT_LT(frames, 60 * 20);
        Frames(1);
        ++frames;
        if (caster.tickTimer < lastTimer) ++ticks;
        lastTimer = caster.tickTimer;
    }
    EXPECT_EQ(ticks, 10);
    EXPECT_TRUE(Fsm(caster).IsInSkillState());
    EXPECT_FLOAT_EQ(s->cooldownLeft, 10);
}

TEST_F(StunBlastTest, CastsOnlyOnATargetNearerThanThirtyFive) {
    Unit& caster = Still({0, 0}, 1);
    Unit& far = Still({35, 0}, 0);
    Unit& near = Still({0, 34.9f}, 0);
    auto s = Give<SkillStunBlast>(caster);
    EXPECT_FALSE(s->BeginCast(&far));
    EXPECT_FALSE(s->BeginCast(nullptr));
    EXPECT_TRUE(s->BeginCast(&near));
}

TEST_F(StunBlastTest, StunsAndHurtsByDistanceAndTheRingsGoAfterTwoSeconds) {
    Unit& caster = Still({0, 0}, 1);
    caster.attributes->SetBaseStats(1000, 55, 0, 0, 0, 0, 100);
    struct Case {
        float at;
        float dizzy;
        int blow;
    };
    // f = 1 - d / 50; dizzy f * 6 + 1; blow f * attack (55) * 3, truncated.
    const Case cases[] = {{0, 7, 165}, {25, 4, 82}, {49, 1.12f, 3}};
    Unit* foes[3];
    for (int i = 0; i < 3; ++i) foes[i] = &Still({cases[i].at, 0}, 0);
    Unit& beyond = Still({-50, 0}, 0);
    Unit& friendUnit = Still({1, 0}, 1);
    auto s = Give<SkillStunBlast>(caster);
    ASSERT_TRUE(s->BeginCast(foes[0]));
    s->OnSpellStart();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].at);
        EXPECT_NEAR(Dizzy(*foes[i]), cases[i].dizzy, 1e-4f);
        EXPECT_EQ(1000 - Hp(*foes[i]), cases[i].blow);
    }
    EXPECT_EQ(Dizzy(beyond), 0);
    EXPECT_EQ(Hp(beyond), 1000);
    EXPECT_EQ(Dizzy(friendUnit), 0);
    EXPECT_EQ(Rings(), 2);
    Frames(118);
    EXPECT_EQ(Rings(), 2);
    Frames(4);
    EXPECT_EQ(Rings(), 0);
}

TEST_F(StunBlastTest, ThePulseStunsEveryUnitWithinTwentyWithNoBlow) {
    Unit& caster = Still({0, 0}, 1);
    caster.faceX = 1;
    Unit& a = Still({0, 0}, 0);
    Unit& b = Still({10, 0}, 0);
    Unit& c = Still({20, 0}, 0);
    // Not a valid target (invincible) and still stunned: the pulse asks nothing of it.
    Unit& guarded = Still({-5, 0}, 0);
    guarded.invincibleTime = 5;
    auto s = Give<SkillStunPulse>(caster);
    ASSERT_TRUE(s->BeginCast(nullptr));
    s->OnSpellStart();
    EXPECT_NEAR(Dizzy(a), 6, 1e-4f);
    EXPECT_NEAR(Dizzy(b), 3, 1e-4f);
    EXPECT_EQ(Dizzy(c), 0);
    EXPECT_NEAR(Dizzy(guarded), 4.5f, 1e-4f);
    EXPECT_EQ(Hp(a), 1000);
    EXPECT_EQ(Hp(b), 1000);
}
