// The traction grab: the choice of the farthest free enemy, the ball's orbit, pull and carry
// with their timings, the rise and the throw, and the clean-up on every way out of the cast.
#include "skills/active/traction_grab_skill.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "combat/fight_fixture.hpp"
#include "combat/states/discarded_state.hpp"
#include "combat/states/freeze_state.hpp"
#include "combat/states/skill_state.hpp"
#include "core/template_library.hpp"
#include "core/unit_attributes.hpp"
#include "effects/entities/thunderous.hpp"
#include "effects/entities/traction_ball.hpp"
#include "engine/render/line_effect.hpp"

namespace {

// Casts the grab and follows it stage by stage: target choice, the ball's orbit until something is
// caught, the pull home, the carry, the rise and the throw. A catch is reported by calling the
// ball's OnEntityEnter directly, so no test has to wait for a real collision. The skill's handles
// show the stage: the ball lives until the carry starts, and the victim is set from then on.
// Clean-up is judged by counting the live objects at the scene's root.
class TractionGrabTest : public fight_testing::FightTest {
  protected:
    TractionGrabTest() {
        AddPlace({{-200, 0}, {200, 0}});
        BuildPlaces();
        auto& shelf = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        // The list is first filled with empty references, so just the entries set below have a
        // template behind them.
        shelf.effects.assign(26, eng::TemplateRef());
        shelf.effects[0] = "FxLandDust";
        shelf.effects[TemplateLibrary::kLightningLine] = "FxBolt";
        shelf.effects[TractionGrabSkill::kHandEffect] = "FxHandGlow";
        shelf.effects[15] = "FxStars";
        shelf.effects[TemplateLibrary::kHitEffect] = "FxHit";
        shelf.effects[TemplateLibrary::kDeathEffect] = "FxDeath";
        // Sized from kHorn so that its index is the last valid one; the two entities this art
        // spawns are then filled in.
        shelf.skEntitys.assign(SkillEntity::kHorn + 1, eng::TemplateRef());
        shelf.skEntitys[SkillEntity::kTractionBall] = "sk_traction_ball";
        shelf.skEntitys[SkillEntity::kThunderous] = "sk_thunderous";
        TemplateLibrary::instance = &shelf;
    }
    // With its own AI and gravity off, a unit stays where the test puts it, even high above the
    // ground or beyond the end of the place.
    Unit& Still(eng::Vec2 at, int side) {
        Unit& u = Walker(at, side);
        Ai(u).SetEnabled(false);
        u.rb->SetGravityScale(0);
        u.attributes->crtBase = 0;
        return u;
    }
    std::shared_ptr<TractionGrabSkill> Grab(Unit& caster) {
        auto s = std::make_shared<TractionGrabSkill>();
        s->Bind(caster);
        // A remaining cooldown would refuse the cast, so it is cleared after binding.
        s->cooldownLeft = 0;
        return s;
    }
    // Looks at root objects only and skips those already marked for destruction, so an object
    // counts as gone as soon as it is being destroyed.
    template <class T>
    int Live() {
        int n = 0;
        for (eng::Object* o : scene.roots())
            if (o->GetComponent<T>() && !o->IsDestroying()) ++n;
        return n;
    }
    // Matching by prefix also finds a spawned object whose name continues after the template's.
    int Named(const std::string& prefix) {
        int n = 0;
        for (eng::Object* o : scene.roots())
            if (o->name().starts_with(prefix) && !o->IsDestroying()) ++n;
        return n;
    }
    // Nothing of a cast is left.
    void ExpectNothingLeft() {
        EXPECT_EQ(Live<TractionBall>(), 0);
        EXPECT_EQ(Live<Thunderous>(), 0);
        EXPECT_EQ(Named("FxHandGlow"), 0);
        EXPECT_EQ(Live<eng::LineEffect>(), 0);
    }
    // Frames until the predicate holds; how many it took.
    int FramesUntil(const std::function<bool()>& done, int limit = 600) {
        int n = 0;
        // A predicate that already holds costs no frame, and one that never holds ends the loop at
        // the limit, ten seconds by default, instead of hanging the run.
        while (!done() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

}  // namespace

TEST_F(TractionGrabTest, ChoosesTheFarthestFreeEnemyWithinSixty) {
    Unit& caster = Still({0, 0}, 1);
    Still({20, 0}, 0);
    // At 40 this one beats the free enemy at 20. Those at 55, 57 and 58 are farther but stunned,
    // leaping or casting.
    Unit& farthestFree = Still({-40, 0}, 0);
    Unit& stunned = Still({55, 0}, 0);
    Fsm(stunned).EnterDizzyState(30);
    Unit& casting = Still({58, 0}, 0);
    fight_testing::CountingSkill* busy = nullptr;
    {
        // Accepts the cast and occupies the skill state, which is what makes its owner count as
        // busy.
        auto k = std::make_shared<fight_testing::CountingSkill>();
        k->accept = true;
        k->usesSkillState = true;
        k->Bind(casting);
        busy = k.get();
        ASSERT_TRUE(Fsm(casting).TryCastSkill(k, nullptr));
    }
    ASSERT_NE(busy, nullptr);
    Unit& leaping = Still({57, 0}, 0);
    Fsm(leaping).Jump(&Top(0), false);
    ASSERT_TRUE(Fsm(leaping).IsInFlyState());
    // Exactly 60 away, which is already out of reach: the limit itself does not count as within.
    Unit& beyond = Still({60, 0}, 0);
    (void)beyond;
    auto s = Grab(caster);
    ASSERT_TRUE(Fsm(caster).TryCastSkill(s, nullptr));
    EXPECT_EQ(s->target.get(), &farthestFree);
    EXPECT_TRUE(caster.faceX < 0);
    // The direction has length one and points at the target: from 0 to -40 it is -1, not -40.
    EXPECT_NEAR(s->direction.x, -1, 1e-5f);
    EXPECT_FALSE(s->isReady);
    EXPECT_EQ(battle.cameraEntity.get(), &farthestFree.object());
    EXPECT_EQ(Live<TractionBall>(), 1);
    EXPECT_EQ(Live<Thunderous>(), 1);
    EXPECT_EQ(Named("FxHandGlow"), 1);
    EXPECT_EQ(Live<eng::LineEffect>(), 1);
    // The cloud hits from the caster's inner power.
    for (eng::Object* o : scene.roots())
        if (auto* t = o->GetComponent<Thunderous>()) {
            // The factor is 0.3 of the caster's inner power.
            EXPECT_FLOAT_EQ(t->damage, caster.attributes->GetInnerPower() * 0.3f);
        }
}

TEST_F(TractionGrabTest, EqualDistancesGoToTheEarlierEnemyAndNoneWithinSixtyRefuses) {
    Unit& caster = Still({0, 0}, 1);
    Unit& first = Still({30, 0}, 0);
    // As far away as the first enemy but placed later. The tie stays with the earlier one only if
    // a later enemy must be strictly farther to replace it.
    Still({-30, 0}, 0);
    auto s = Grab(caster);
    ASSERT_TRUE(s->BeginCast(nullptr));
    EXPECT_EQ(s->target.get(), &first);
    // The cast was begun without the state machine, so nothing else would end it. Its leftovers
    // would otherwise spoil the count at the end.
    s->EndCast();

    // Three hundred away from the first group, so the only enemy in question is the one exactly 60
    // off, and the boundary refuses it.
    Unit& lonely = Still({300, 0}, 1);
    Still({360, 0}, 0);
    auto t = Grab(lonely);
    EXPECT_FALSE(Fsm(lonely).TryCastSkill(t, nullptr));
    EXPECT_FALSE(t->running);
    // A refused cast must not cost the cooldown.
    EXPECT_FLOAT_EQ(t->cooldownLeft, 0);
    Frames(1);
    ExpectNothingLeft();
}

TEST_F(TractionGrabTest, ThePullTakesTheDistanceOverFiftyAndTheCarryComesASecondAfterTheCatch) {
    struct Case {
        float catchAt;
        float pullTime;
    };
    // 30 / 50 gives 0.6 s. 60 / 50 would give 1.2 s, but the pull is capped at one second.
    for (const Case c : {Case{30, 0.6f}, Case{60, 1.0f}}) {
        SCOPED_TRACE(c.catchAt);
        Unit& caster = Still({0, 0}, 1);
        Unit& foe = Still({20, 0}, 0);
        auto s = Grab(caster);
        ASSERT_TRUE(Fsm(caster).TryCastSkill(s, nullptr));
        // The handle tells whether the ball still exists; the raw pointer is used only after the
        // handle has been checked.
        eng::Handle<TractionBall> ballHandle = s->ball;
        TractionBall* ball = ballHandle.get();
        ASSERT_NE(ball, nullptr);
        // The catch, where the case wants it.
        ball->transform().SetPosition({c.catchAt, 0, 0});
        foe.transform().SetPosition({c.catchAt, 0, 0});
        // Reports the catch by hand once ball and foe stand on the same spot, so the pull starts
        // exactly at the distance of the case.
        ball->OnEntityEnter(&foe);
        EXPECT_TRUE(Fsm(foe).HasActiveState<FreezeState>());
        Frames(1);
        EXPECT_NEAR(s->pullDuration, c.pullTime, 1e-4f);
        // Each frame places the ball by the time counted before it, from the catch point home.
        auto expectedX = [&](int framesSinceCatch) {
            // The ball lags one frame behind the count. With a catch at 30 and 18 frames, k is 17
            // / 60 / 0.6 = 0.472 and the ball stands at about 15.8, not at 15.
            const float k = std::min(1.0f, static_cast<float>(framesSinceCatch - 1) / 60 / c.pullTime);
            return c.catchAt * (1 - k);
        };
        const int half = static_cast<int>(std::lround(c.pullTime * 30));
        // One frame has already run since the catch, so this brings the count to half of the pull.
        Frames(half - 1);
        ASSERT_TRUE(ballHandle);
        EXPECT_NEAR(ball->transform().position().x, expectedX(half), 1e-3f);
        EXPECT_NEAR(ball->transform().position().x, c.catchAt / 2, 1);
        // The catch is held at the ball.
        EXPECT_NEAR(foe.transform().position().x, ball->transform().position().x, 1);
        if (c.pullTime < 1) {
            // Home early, the ball waits there for the rest of the second.
            Frames(half + 2);
            ASSERT_TRUE(ballHandle);
            EXPECT_NEAR(ball->transform().position().x, 0, 1e-3f);
        }
        EXPECT_FALSE(s->victim);
        // The carry starts once more than a second has passed since the catch.
        const int toCarry = FramesUntil([&] { return bool(s->victim); });
        // Adds up the frames already run: twice the half and two more where the ball was watched
        // at home, only the half otherwise.
        const int sinceCatch = c.pullTime < 1 ? 2 * half + 2 + toCarry : half + toCarry;
        EXPECT_NEAR(sinceCatch, 61, 1);
        EXPECT_EQ(s->victim.get(), &foe);
        EXPECT_EQ(Live<TractionBall>(), 0);
        EXPECT_EQ(Live<Thunderous>(), 0);
        EXPECT_EQ(Named("FxHandGlow"), 0);
        // The freeze belongs to the ball's hold and must end as the carry takes over.
        EXPECT_FALSE(Fsm(foe).HasActiveState<FreezeState>());
        scene.Destroy(&caster.object());
        scene.Destroy(&foe.object());
        Frames(1);
    }
}

TEST_F(TractionGrabTest, TheBossRisesAHundredInASecondAndThrowsItsCatchHalfASecondIn) {
    Unit& caster = Still({0, 0}, 1);
    Unit& foe = Still({20, 0}, 0);
    auto s = Grab(caster);
    ASSERT_TRUE(Fsm(caster).TryCastSkill(s, nullptr));
    // A catch only 10 away is pulled home in 0.2 s, but the carry still waits out the full second.
    s->ball->transform().SetPosition({10, 0, 0});
    s->ball->OnEntityEnter(&foe);
    FramesUntil([&] { return bool(s->victim); });
    // The rise begins with the carry, so the hundred is measured from the height at this moment.
    const float startY = caster.transform().position().y;
    // The catch rides with the boss.
    Frames(15);
    // Placed at the boss before the boss's rise moves on this frame.
    EXPECT_NEAR(foe.transform().position().y, caster.transform().position().y, 3);
    EXPECT_TRUE(Fsm(caster).HasActiveState<SkillState>());
    const int toThrow = FramesUntil([&] { return Fsm(foe).HasActiveState<DiscardedState>(); });
    // Half a second is 30 frames, and the throw comes on the frame after it, counted from the
    // start of the carry.
    EXPECT_NEAR(15 + toThrow, 31, 1);
    // The cast is over at the throw although the caster has risen for only half of its second, so
    // the rise must go on without the skill state.
    EXPECT_FALSE(Fsm(caster).HasActiveState<SkillState>());
    EXPECT_EQ(Fsm(foe).mDiscardedState->thrower.get(), &caster);
    ExpectNothingLeft();
    // Whatever the throw took, this brings the count to frame 58 of the rise; four more pass its
    // end at 60.
    Frames(60 - 15 - toThrow - 2);
    const float nearTop = caster.transform().position().y;
    Frames(4);
    // A hundred up in a second and no further; the catch held inside the boss's body at the
    // start of the rise pushes it a little.
    EXPECT_NEAR(caster.transform().position().y - startY, 100, 4);
    // A steady rise would still gain over 3 in the last two frames, so this also demands that it
    // has nearly stopped by then.
    EXPECT_NEAR(caster.transform().position().y, nearTop, 0.05f);
    // The camera stays on the unit that was aimed at.
    EXPECT_EQ(battle.cameraEntity.get(), &foe.object());
}

TEST_F(TractionGrabTest, NoCatchInFiveSecondsStops) {
    Unit& caster = Still({0, 0}, 1);
    Unit& foe = Still({30, 0}, 0);
    auto s = Grab(caster);
    ASSERT_TRUE(Fsm(caster).TryCastSkill(s, nullptr));
    // The target steps out of the ball's way.
    foe.transform().SetPosition({30, 500, 0});
    Frames(5 * 60 - 2);
    EXPECT_TRUE(Fsm(caster).IsInSkillState());
    EXPECT_EQ(Live<TractionBall>(), 1);
    // The two checks stand at 298 and 302 frames, on either side of the limit of 300.
    Frames(4);
    EXPECT_FALSE(Fsm(caster).IsInSkillState());
    EXPECT_TRUE(s->isReady);
    ExpectNothingLeft();
}

TEST_F(TractionGrabTest, EveryWayOutLeavesNothingAndFreesEveryCaughtUnit) {
    enum class Out { Timeout, Throw, Cleared, Death, SpellEnd };
    for (Out out : {Out::Timeout, Out::Throw, Out::Cleared, Out::Death, Out::SpellEnd}) {
        SCOPED_TRACE(static_cast<int>(out));
        Unit& caster = Still({0, 0}, 1);
        Unit& first = Still({20, 0}, 0);
        Unit& second = Still({25, 0}, 0);
        auto s = Grab(caster);
        ASSERT_TRUE(Fsm(caster).TryCastSkill(s, nullptr));
        // Two catches in the orbit: the later one is held, the first stays frozen where it was.
        first.transform().SetPosition({20, 300, 0});
        second.transform().SetPosition({25, 300, 0});
        TractionBall* ball = s->ball.get();
        ball->OnEntityEnter(&first);
        ball->OnEntityEnter(&second);
        EXPECT_EQ(ball->target.get(), &second);
        EXPECT_TRUE(Fsm(first).HasActiveState<FreezeState>());
        switch (out) {
            case Out::Timeout:
                // A catch lets the orbit end; drop it for the timeout.
                ball->target.reset();
                Frames(5 * 60 + 5);
                break;
            case Out::Throw:
                // The carry starts about one second after the catch and the throw follows half a
                // second later, so two seconds cover both.
                Frames(2 * 60);
                break;
            case Out::Cleared:
                Fsm(caster).ClearStates();
                break;
            case Out::Death:
                // A loss of the full maximum kills whatever health is left.
                caster.ChangeHp(-caster.attributes->GetMaxHp(), nullptr, nullptr, false, 0,
                                AttackDistance::None);
                Frames(2);
                break;
            case Out::SpellEnd:
                Fsm(caster).StopSkill();
                break;
        }
        Frames(1);
        // Ending again changes nothing.
        s->OnStateExit();
        s->EndCast();
        Frames(1);
        ExpectNothingLeft();
        EXPECT_FALSE(Fsm(first).HasActiveState<FreezeState>());
        if (out != Out::Throw) {
            EXPECT_FALSE(Fsm(second).HasActiveState<FreezeState>());
        }
        // The units of one way out are removed before the next begins, or they could be chosen as
        // its target.
        for (Unit* u : {&caster, &first, &second}) scene.Destroy(&u->object());
        Frames(1);
    }
}

TEST_F(TractionGrabTest, ACasterRemovedFromTheBattleTakesItsBallAndEffectsAlong) {
    Unit& caster = Still({0, 0}, 1);
    Unit& foe = Still({20, 0}, 0);
    auto s = Grab(caster);
    ASSERT_TRUE(Fsm(caster).TryCastSkill(s, nullptr));
    foe.transform().SetPosition({20, 300, 0});
    s->ball->OnEntityEnter(&foe);
    // With the test's own reference gone, nothing here keeps the skill alive any longer, and the
    // clean-up must follow from the caster's removal alone.
    s.reset();
    scene.Destroy(&caster.object());
    Frames(3);
    ExpectNothingLeft();
    // The caught unit outlives the caster, so its freeze must be lifted even though no normal end
    // of the cast took place.
    EXPECT_FALSE(Fsm(foe).HasActiveState<FreezeState>());
}
