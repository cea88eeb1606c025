// The leap strike: the ring of candidates, the landing in front of the chosen enemy, the strike
// on a close one, and a chosen enemy gone before the leap.
#include "skills/active/skill_leap_strike.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "combat/fight_fixture.hpp"
#include "combat/states/skill_state.hpp"
#include "core/template_library.hpp"
#include "core/unit_attributes.hpp"

namespace {

// The leap runs in two steps: BeginCast gathers the candidates in the ring, and OnSpellStart picks
// one and starts the jump, whose landing decides the blow. The candidate tests call BeginCast
// directly, while the leap tests go through the caster's state machine, so they can also check
// that the cast is closed.
class LeapStrikeTest : public fight_testing::FightTest {
  protected:
    LeapStrikeTest() {
        AddPlace({{-100, 0}, {100, 0}});
        BuildPlaces();
        auto& shelf = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        // The list must be long enough for every slot written below.
        shelf.effects.assign(26, eng::TemplateRef());
        shelf.effects[TemplateLibrary::kHitEffect] = "FxHit";
        shelf.effects[TemplateLibrary::kDeathEffect] = "FxDeath";
        shelf.effects[SkillLeapStrike::kLeapEffect] = "FxLeapSwirl";
        shelf.effects[SkillLeapStrike::kStrikeEffect] = "FxStrikeFlash";
        TemplateLibrary::instance = &shelf;
    }
    Unit& Still(eng::Vec2 at, int side) {
        Unit& u = Walker(at, side);
        Ai(u).SetEnabled(false);
        // The 1000 health and 55 attack are what the damage checks count from; crtBase is zeroed
        // so that a blow is an exact number.
        u.attributes->SetBaseStats(1000, 55, 0, 0, 0, 0, 80);
        u.attributes->crtBase = 0;
        return u;
    }
    std::shared_ptr<SkillLeapStrike> Leap(Unit& caster) {
        auto s = std::make_shared<SkillLeapStrike>();
        s->Bind(caster);
        return s;
    }
    static int Hp(Unit& u) { return u.attributes->GetHp(); }
};

}  // namespace

TEST_F(LeapStrikeTest, CandidatesStandStrictlyBetweenFifteenAndThirty) {
    struct Case {
        float at;
        bool in;
    };
    for (const Case c : {Case{15, false}, Case{15.1f, true}, Case{29.9f, true}, Case{30, false}}) {
        SCOPED_TRACE(c.at);
        Unit& caster = Still({0, 0}, 1);
        Unit& foe = Still({c.at, 0}, 0);
        auto s = Leap(caster);
        EXPECT_EQ(s->BeginCast(&foe), c.in);
        // Both units go before the next case, or they would still stand in the field when its
        // candidates are gathered; the frame lets the destruction take effect.
        scene.Destroy(&caster.object());
        scene.Destroy(&foe.object());
        Frames(1);
    }
    Unit& caster = Still({0, 0}, 1);
    Still({20, 0}, 0);
    // A null target is refused even with an enemy 20 away, inside the ring.
    EXPECT_FALSE(Leap(caster)->BeginCast(nullptr));
    EXPECT_FLOAT_EQ(SkillLeapStrike().cooldownLeft, 0);
    EXPECT_FLOAT_EQ(SkillLeapStrike().cooldownTime, 8);
}

TEST_F(LeapStrikeTest, OfSixInTheRingOnlyTheFirstFourInTheSidesOrder) {
    Unit& caster = Still({0, 0}, 1);
    Unit* ring[6];
    // Places them at 16, -18, 20, -22, 24 and -26: all inside the ring, on alternating sides, so
    // either direction counts. The first four created are expected, in that order.
    for (int i = 0; i < 6; ++i) ring[i] = &Still({(i % 2 ? -1.0f : 1.0f) * (16.0f + 2 * i), 0}, 0);
    auto s = Leap(caster);
    ASSERT_TRUE(s->BeginCast(ring[0]));
    ASSERT_EQ(s->leapCandidates.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s->leapCandidates[static_cast<std::size_t>(i)].get(), ring[i]);
}

TEST_F(LeapStrikeTest, LandsFiveInFrontOfTheEnemyAndStrikesItWhenClose) {
    struct Case {
        const char* what;
        int faceX;
        float shiftWhileInAir;
        int blow;
    };
    // The landing is 20 + 5 * faceX, so 15 or 25. A struck foe is 5 away and loses 110, twice the
    // attack of 55. In the last case the foe moves to 23 while the caster still lands at 15.
    const Case cases[] = {{"facing left, struck", -1, 0, 110},
                          {"facing right, struck", 1, 0, 110},
                          {"stepped 3 back: 8 away, no blow", -1, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Unit& caster = Still({0, 0}, 1);
        Unit& foe = Still({20, 0}, 0);
        foe.faceX = c.faceX;
        auto s = Leap(caster);
        ASSERT_TRUE(Fsm(caster).TryCastSkill(s, &foe));
        Fsm(caster).OnSpellStart();
        EXPECT_EQ(s->chosenEnemy.get(), &foe);
        EXPECT_EQ(caster.faceX, 1);
        ASSERT_TRUE(s->jump->running());
        // Without gravity the foe stays at the height it is given, so only the sideways shift
        // changes the distance.
        foe.rb->SetGravityScale(0);
        foe.transform().SetPosition({20 + c.shiftWhileInAir, foe.transform().position().y, 0});
        int frames = 0;
        // The cap of 120 frames makes a jump that never ends fail the checks below instead of
        // hanging the test.
        while (s->jump->running() && frames < 120) {
            Frames(1);
            ++frames;
        }
        // Half a second, at the move speed the jump counts with (80 here).
        EXPECT_NEAR(frames, 30, 2);
        EXPECT_NEAR(caster.transform().position().x, 20 + 5 * c.faceX, 0.05f);
        // Landing must end the cast by itself: the skill state is left and the running list is
        // emptied.
        EXPECT_FALSE(Fsm(caster).HasActiveState<SkillState>());
        EXPECT_TRUE(Fsm(caster).ssks.empty());
        EXPECT_EQ(1000 - Hp(foe), c.blow);
        scene.Destroy(&caster.object());
        scene.Destroy(&foe.object());
        Frames(1);
    }
}

TEST_F(LeapStrikeTest, AChosenEnemyGoneByTheSpellMeansNoLeapAndTheCastEnds) {
    Unit& caster = Still({0, 0}, 1);
    Unit& foe = Still({20, 0}, 0);
    auto s = Leap(caster);
    ASSERT_TRUE(Fsm(caster).TryCastSkill(s, &foe));
    scene.Destroy(&foe.object());
    // One frame completes the destruction, so the spell starts with its only candidate gone.
    Frames(1);
    Fsm(caster).OnSpellStart();
    EXPECT_FALSE(s->jump->running());
    EXPECT_FALSE(Fsm(caster).HasActiveState<SkillState>());
    EXPECT_TRUE(Fsm(caster).ssks.empty());
    // Longer than the 30 or so frames of a leap, so a jump begun late would have moved the caster.
    Frames(40);
    EXPECT_NEAR(caster.transform().position().x, 0, 0.05f);
}
