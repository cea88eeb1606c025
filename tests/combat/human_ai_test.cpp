// The brain of computer-controlled units: how often it decides, whom it goes for, how flyers
// close in, and how a watchful unit watches, engages and pulls back to cover.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "combat/ai/cover_point_manager.hpp"
#include "combat/states/attack_state.hpp"
#include "combat/states/walk_state.hpp"
#include "core/damage_flags.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/box_collider.hpp"
#include "fight_fixture.hpp"

namespace {

using fight_testing::CountingSkill;

class HumanAiTest : public fight_testing::FightTest {
  protected:
    HumanAiTest() {
        AddPlace({{-60, 0}, {60, 0}});
        BuildPlaces();
    }
    // The player's battle unit, on side 0.
    Unit& Hero(eng::Vec2 at = {30, 0.05f}) {
        Unit& h = Walker(at, 0);
        battle.btlUnit = &h;
        return h;
    }
    std::shared_ptr<CountingSkill> GiveSkill(Unit& u) {
        auto skill = std::make_shared<CountingSkill>();
        u.actSkills.push_back(skill);
        return skill;
    }
    // A cover manager that is past its first spawn, holding the points given.
    CoverPointManager& Cover(std::vector<eng::Vec2> points) {
        eng::Object* o = scene.CreateObject("Cover");
        for (eng::Vec2 p : points)
            scene.CreateObject("Point", o)->transform().SetPosition({p.x, p.y, 0});
        auto& cover = o->AddComponent<CoverPointManager>();
        cover.started = true;
        battle.coverManager = &cover;
        return cover;
    }
    // A watchful unit, past its start.
    Unit& Watcher(eng::Vec2 at = {-20, 0.05f}) {
        Unit& u = Walker(at, 1);
        Ai(u).aiType = AIType::Alert;
        Frames(1);
        return u;
    }
};

// ------------------------------------------------------------------------------ decisions

TEST_F(HumanAiTest, DecisionsComeNoCloserThanTheThinkInterval) {
    Unit& hero = Hero();
    Unit& u = Walker({-20, 0.05f}, 1);
    auto skill = GiveSkill(u);
    Frames(150);  // 2.5 s
    EXPECT_EQ(Ai(u).thinkInterval, 0.2f);
    ASSERT_GE(skill->tries.size(), 10u);
    for (std::size_t i = 1; i < skill->tries.size(); ++i) {
        const double gap = skill->tries[i] - skill->tries[i - 1];
        EXPECT_GE(gap, 0.2 - 1e-6) << i;
        EXPECT_LE(gap, 0.2 + 1.0 / 60 + 1e-6) << i;
    }
    for (const Unit* t : skill->targetsTried) EXPECT_EQ(t, &hero);
    // Each decision sent the unit after the hero's ground point.
    EXPECT_GT(u.transform().position().x, -20 + 10);
}

TEST_F(HumanAiTest, WithoutALivingTargetTheBrainNeitherMovesNorCasts) {
    Unit& u = Walker({-20, 0.05f}, 1);  // no battle unit: nobody to go for
    auto skill = GiveSkill(u);
    Frames(60);
    EXPECT_TRUE(skill->tries.empty());
    EXPECT_TRUE(Fsm(u).HasNoState());
    // A dead target is no better.
    Unit& corpse = Walker({10, 0.05f}, 0);
    Ai(u).target = &corpse;
    corpse.attributes->AddHp(-1000);
    Frames(60);
    EXPECT_TRUE(skill->tries.empty());
    EXPECT_NEAR(u.transform().position().x, -20, 1e-2);
}

TEST_F(HumanAiTest, ASkillTheBrainMayNotCastIsNeverCast) {
    Hero();
    Unit& u = Walker({-20, 0.05f}, 1);
    auto skill = GiveSkill(u);
    skill->aiCanCast = false;
    Frames(120);
    EXPECT_TRUE(skill->tries.empty());
}

TEST_F(HumanAiTest, AnAttackingUnitIsNotSentWalkingUntilItsAttackIsOver) {
    Unit& hero = Hero({-10, 0.05f});
    Unit& u = Walker({-20, 0.05f}, 1);
    Frames(1);
    Fsm(u).EnterAttackState(&hero);
    Frames(60);
    EXPECT_TRUE(Fsm(u).HasActiveState<AttackState>());
    EXPECT_FALSE(Fsm(u).HasState<WalkState>());
    Fsm(u).EndState<AttackState>();
    Frames(15);
    ASSERT_TRUE(Fsm(u).HasActiveState<WalkState>());
    eng::Vec3 ground = hero.GetGroundPoint();
    EXPECT_NEAR(Fsm(u).mWalkState->destPoint.x, ground.x, 1e-3);
    EXPECT_NEAR(Fsm(u).mWalkState->destPoint.y, ground.y, 1e-3);
}

// ------------------------------------------------------------------------------ the target

TEST_F(HumanAiTest, EveryBrainStartsAfterTheBattleUnitWhateverItsSide) {
    Unit& hero = Hero();
    Unit& foe = Walker({-20, 0.05f}, 1);
    Unit& friendly = Walker({-25, 0.05f}, 0);
    Frames(1);
    EXPECT_EQ(Ai(foe).target.get(), &hero);
    EXPECT_EQ(Ai(friendly).target.get(), &hero);
    // Once set, the target stays.
    Ai(foe).SetTargetIfNone(&friendly);
    EXPECT_EQ(Ai(foe).target.get(), &hero);
}

TEST_F(HumanAiTest, NoBrainTakesItsOwnUnitAsTarget) {
    // The battle unit's own brain, switched on: the start rule offers it the battle unit.
    Unit& hero = Hero({0, 0.05f});
    auto skill = GiveSkill(hero);
    skill->accept = true;
    Frames(1);
    EXPECT_FALSE(Ai(hero).target);
    // Nor when a hit names the unit itself as its attacker.
    Ai(hero).SetTargetIfNone(&hero);
    EXPECT_FALSE(Ai(hero).target);
    // A target written in by hand that is the unit itself is neither walked to nor cast at.
    Ai(hero).target = &hero;
    Frames(60);
    EXPECT_TRUE(skill->tries.empty());
    EXPECT_FALSE(Fsm(hero).HasState<WalkState>());
    // Someone else, it takes.
    Unit& foe = Walker({-20, 0.05f}, 1);
    Ai(hero).target.reset();
    Ai(hero).SetTargetIfNone(&foe);
    EXPECT_EQ(Ai(hero).target.get(), &foe);
}

TEST_F(HumanAiTest, AUnitHitWithNoTargetTurnsOnItsAttacker) {
    Unit& u = Walker({-20, 0.05f}, 1);
    Unit& first = Walker({-15, 0.05f}, 0);
    Unit& second = Walker({-25, 0.05f}, 0);
    Frames(1);
    ASSERT_FALSE(Ai(u).target);

    // Held back, it takes nobody.
    u.isIgnore = true;
    u.DealDamage(&first, 5, DamageFlags::WaiGong, AttackDistance::Short, nullptr, nullptr);
    EXPECT_FALSE(Ai(u).target);
    u.isIgnore = false;

    u.DealDamage(&first, 5, DamageFlags::WaiGong, AttackDistance::Short, nullptr, nullptr);
    EXPECT_EQ(Ai(u).target.get(), &first);
    EXPECT_EQ(Ai(u).testTarget.get(), nullptr);  // the copy catches up on the next frame
    Frames(1);
    EXPECT_EQ(Ai(u).testTarget.get(), &first);

    // A dead target stays the target until it is gone; then the next attacker is taken.
    first.attributes->AddHp(-1000);
    u.DealDamage(&second, 5, DamageFlags::WaiGong, AttackDistance::Short, nullptr, nullptr);
    EXPECT_EQ(Ai(u).target.get(), &first);
    scene.Destroy(&first.object());
    Frames(1);
    u.DealDamage(&second, 5, DamageFlags::WaiGong, AttackDistance::Short, nullptr, nullptr);
    EXPECT_EQ(Ai(u).target.get(), &second);
}

// ------------------------------------------------------------------------------ flyers

TEST_F(HumanAiTest, AFlyerHoversBesideItsTargetWithinItsAttackBox) {
    Unit& target = Walker({10, 0.05f}, 0);
    target.transform().SetPosition({10, 5, 2});
    Unit& flyer = Walker({-10, 8}, 1, 100, true);
    flyer.atkCollider->SetSize({4, 2});  // half width 2, half height 1
    struct Case {
        std::deque<double> draws;  // side roll, then across, then up (clamped into range)
        eng::Vec3 expected;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {11, 5.25f, 2}},     // right: 1 to 2 across, 0.25 to 0.5 up
        {{5, 100, 100}, {12, 5.5f, 2}},  // the sixth chance is still the right
        {{5, 1.5, 0.4}, {11.5f, 5.4f, 2}},
        {{6, -100, -100}, {8, 5.25f, 2}},  // left: 1 to 2 across, 0.25 to 0.7 up
        {{9, 100, 100}, {9, 5.7f, 2}},
    };
    for (const Case& c : cases) {
        eng::Random::Script(c.draws);
        eng::Vec3 p = HumanAI::GetApproachPoint(flyer, target);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5) << c.draws[0];
        EXPECT_NEAR(p.y, c.expected.y, 1e-5) << c.draws[0];
        EXPECT_NEAR(p.z, c.expected.z, 1e-5) << c.draws[0];
    }
    eng::Random::ClearScript();
}

TEST_F(HumanAiTest, AFlyerIsSentToItsApproachPoint) {
    Unit& hero = Hero({10, 0.05f});
    Unit& flyer = Walker({-10, 8}, 1, 100, true);
    flyer.rb->SetGravityScale(0);
    flyer.atkCollider->SetSize({4, 2});
    Frames(14);
    ASSERT_TRUE(Fsm(flyer).HasActiveState<WalkState>());
    const eng::Vec3 goal = Fsm(flyer).mWalkState->flyTarget;
    const eng::Vec3 at = hero.transform().position();
    const float dx = std::fabs(goal.x - at.x);
    EXPECT_GE(dx, 1 - 1e-4);
    EXPECT_LE(dx, 2 + 1e-4);
    EXPECT_GE(goal.y - at.y, 0.25f - 1e-4);
    EXPECT_LE(goal.y - at.y, 0.7f + 1e-4);
}

// ------------------------------------------------------------------------------ watchful units

TEST_F(HumanAiTest, AWatcherEngagesOnlyAnEnemyThatStaysInSightThreeSeconds) {
    struct Case {
        float staySeconds;  // then the enemy leaves; negative: it never leaves
        AlertState expected;
    };
    const std::vector<Case> cases = {
        {0.5f, AlertState::Observe},
        {2.0f, AlertState::Observe},
        {2.9f, AlertState::Observe},
        {-1, AlertState::None},
    };
    Unit& hero = Hero();
    for (const Case& c : cases) {
        Unit& u = Watcher();
        Unit& enemy = Walker({-18, 0.05f}, 0);
        ASSERT_EQ(Ai(u).alertState, AlertState::Observe);
        // Friends are not noticed.
        Unit& friendly = Walker({-22, 0.05f}, 1);
        Ai(u).OnAlertEnter(&friendly);
        EXPECT_EQ(Ai(u).alertState, AlertState::Observe);

        Ai(u).OnAlertEnter(&enemy);
        EXPECT_EQ(Ai(u).alertState, AlertState::Notice);
        EXPECT_EQ(Ai(u).noticedEnemy.get(), &enemy);
        if (c.staySeconds >= 0) {
            Frames(static_cast<int>(std::lround(c.staySeconds * 60)));
            Ai(u).OnAlertExit(&enemy);
            EXPECT_EQ(Ai(u).alertState, AlertState::Observe) << c.staySeconds;
            EXPECT_FALSE(Ai(u).noticedEnemy);
        }
        Frames(200);
        EXPECT_EQ(Ai(u).alertState, c.expected) << c.staySeconds;
        if (c.expected == AlertState::None) {
            EXPECT_EQ(Ai(u).engagedEnemy.get(), &enemy);
            EXPECT_FALSE(Ai(u).noticedEnemy);
            // It goes after the target it had, not after the one it noticed.
            EXPECT_EQ(Ai(u).target.get(), &hero);
        } else {
            EXPECT_FALSE(Ai(u).engagedEnemy);
        }
        EXPECT_EQ(Ai(u).testAi, Ai(u).alertState);
        for (Unit* gone : {&u, &enemy, &friendly}) scene.Destroy(&gone->object());
        Frames(1);
    }
}

TEST_F(HumanAiTest, AHitWatcherFightsBackOnlyWhileFreshEnoughAndLetGo) {
    struct Case {
        const char* what;
        int hpPercent;
        bool assigned;
        AlertState expected;
    };
    const std::vector<Case> cases = {
        {"70 %, no cover point", 70, false, AlertState::None},
        {"61 %, no cover point", 61, false, AlertState::None},
        {"60 %, no cover point", 60, false, AlertState::Notice},
        {"50 %, no cover point", 50, false, AlertState::Notice},
        {"95 %, on a cover point", 95, true, AlertState::None},
        {"90 %, on a cover point", 90, true, AlertState::Notice},
        {"70 %, on a cover point", 70, true, AlertState::Notice},
    };
    CoverPointManager& cover = Cover({{40, 4}});
    for (const Case& c : cases) {
        Unit& u = Watcher();
        Unit& attacker = Walker({-15, 0.05f}, 0);
        eng::Object* point = cover.object().children().front();
        cover.freePoints.clear();
        cover.assignments.clear();
        if (c.assigned) cover.assignments.emplace_back(&u, point);
        SetHpPercent(u, c.hpPercent);
        // The hit comes while the unit is noticing the attacker: a hit that is not answered
        // leaves the notice running, one that is answered ends it.
        Ai(u).OnAlertEnter(&attacker);
        u.targetTmp = &attacker;
        Frames(1);
        EXPECT_EQ(Ai(u).alertState, c.expected) << c.what;
        if (c.expected == AlertState::None) {
            EXPECT_EQ(Ai(u).engagedEnemy.get(), &attacker) << c.what;
            EXPECT_EQ(Ai(u).target.get(), &attacker) << c.what;
            EXPECT_FALSE(Ai(u).noticedEnemy) << c.what;
            if (c.assigned) {
                // Its point went back to the free ones.
                EXPECT_EQ(cover.freePoints.size(), 1u) << c.what;
                EXPECT_FALSE(cover.assignments.front().point) << c.what;
            }
            // The notice delay was dropped with the notice.
            Frames(200);
            EXPECT_EQ(Ai(u).alertState, AlertState::None) << c.what;
        } else {
            EXPECT_FALSE(Ai(u).engagedEnemy) << c.what;
            EXPECT_TRUE(cover.freePoints.empty()) << c.what;
        }
        for (Unit* gone : {&u, &attacker}) scene.Destroy(&gone->object());
        Frames(1);
    }
}

TEST_F(HumanAiTest, AnEngagedWatcherBelowFortyPerCentPullsBackToAFreeCoverPoint) {
    struct Case {
        const char* what;
        int hpPercent;
        bool assigned;
        AlertState expected;
        bool stillEngaged;
    };
    const std::vector<Case> cases = {
        {"39 %, on a cover point", 39, true, AlertState::GoAlertPos, false},
        {"40 %, on a cover point", 40, true, AlertState::None, true},
        {"39 %, no cover point", 39, false, AlertState::None, false},
    };
    Hero();
    CoverPointManager& cover = Cover({{10, 4}});
    for (const Case& c : cases) {
        Unit& u = Watcher();
        Unit& enemy = Walker({-15, 0.05f}, 0);
        eng::Object* point = cover.object().children().front();
        cover.assignments.clear();
        cover.freePoints = {point};
        if (c.assigned) cover.assignments.emplace_back(&u, nullptr);  // away fighting
        Ai(u).alertState = AlertState::None;
        Ai(u).engagedEnemy = &enemy;
        SetHpPercent(u, c.hpPercent);
        Frames(1);
        EXPECT_EQ(Ai(u).alertState, c.expected) << c.what;
        EXPECT_EQ(static_cast<bool>(Ai(u).engagedEnemy), c.stillEngaged) << c.what;
        if (c.expected == AlertState::GoAlertPos) {
            // Four below the point, and held back from targets on the way.
            EXPECT_NEAR(Ai(u).retreatPoint.x, 10, 1e-5);
            EXPECT_NEAR(Ai(u).retreatPoint.y, 0, 1e-5);
            EXPECT_TRUE(u.isIgnore);
            EXPECT_TRUE(cover.freePoints.empty());
            EXPECT_EQ(cover.assignments.front().point.get(), point);
            // It walks there, settles and watches again; the enemy it fought stands in sight
            // below it, so it notices that one at once.
            for (int i = 0; i < 600 && Ai(u).alertState == AlertState::GoAlertPos; ++i) Frames(1);
            EXPECT_EQ(Ai(u).alertState, AlertState::Notice);
            EXPECT_EQ(Ai(u).noticedEnemy.get(), &enemy);
            EXPECT_FALSE(u.isIgnore);
            EXPECT_NEAR(u.transform().position().x, 10, 2);
        }
        if (!c.assigned) {
            // No longer engaged and nowhere to go: it decides nothing from now on.
            auto skill = GiveSkill(u);
            Frames(60);
            EXPECT_TRUE(skill->tries.empty()) << c.what;
        }
        for (Unit* gone : {&u, &enemy}) scene.Destroy(&gone->object());
        Frames(1);
    }
}

TEST_F(HumanAiTest, AWatcherWithEveryPointTakenFightsOn) {
    Hero();
    CoverPointManager& cover = Cover({});
    Unit& u = Watcher();
    Unit& enemy = Walker({-15, 0.05f}, 0);
    cover.assignments.emplace_back(&u, nullptr);
    Ai(u).alertState = AlertState::None;
    Ai(u).engagedEnemy = &enemy;
    SetHpPercent(u, 20);
    Frames(1);
    EXPECT_EQ(Ai(u).alertState, AlertState::None);
    EXPECT_EQ(Ai(u).engagedEnemy.get(), &enemy);
    EXPECT_FALSE(u.isIgnore);
}

}  // namespace
