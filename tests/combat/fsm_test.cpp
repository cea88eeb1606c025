// The unit state machine: who may cut in on whom, when a unit looks for a fight, and how the
// list behaves when states end, come back and when the unit dies.
#include <algorithm>
#include <functional>
#include <string>

#include "combat/states/attack_state.hpp"
#include "combat/states/discarded_state.hpp"
#include "combat/states/dizzy_state.hpp"
#include "combat/states/drop_state.hpp"
#include "combat/states/freeze_state.hpp"
#include "combat/states/hitback_state.hpp"
#include "combat/states/sd_fly_state.hpp"
#include "combat/states/sd_walk_state.hpp"
#include "combat/states/skill_state.hpp"
#include "combat/states/vortex_state.hpp"
#include "combat/states/walk_state.hpp"
#include "engine/core/random.hpp"
#include "fsm_fixture.hpp"

using namespace fsm_testing;

namespace {

// The states in the list, first to last, by kind; an ended one carries a "~".
std::string Describe(const FSM& m) {
    // The casts are tested one after another with no else, so the last match names the state. A
    // kind that matches none of them reads "?", which fails the comparison instead of dropping out
    // of the list unseen.
    std::string out;
    for (UnitState* s : m.stateList) {
        std::string n = "?";
        if (dynamic_cast<WalkState*>(s) || dynamic_cast<SDWalkState*>(s)) n = "walk";
        if (dynamic_cast<AttackState*>(s)) n = "attack";
        if (dynamic_cast<SkillState*>(s)) n = "skill";
        if (dynamic_cast<SDFlyState*>(s)) n = "jump";
        if (dynamic_cast<FreezeState*>(s)) n = "freeze";
        if (dynamic_cast<DizzyState*>(s)) n = "dizzy";
        if (dynamic_cast<DropState*>(s)) n = "drop";
        if (dynamic_cast<DiscardedState*>(s)) n = "discarded";
        if (dynamic_cast<VortexState*>(s)) n = "vortex";
        if (dynamic_cast<HitbackState*>(s)) n = "hitback";
        if (!out.empty()) out += ",";
        // The "~" goes inside the comma-separated item: an ended attack followed by a live walk
        // reads "~attack,walk".
        out += (s->ended ? "~" : "") + n;
    }
    return out;
}

// What a step may act on. Steps receive it when they run, so the tables can list them before any
// unit exists, and each case can pass in fighters of its own.
struct World {
    Fighter& hero;
    Fighter& foe;
    std::shared_ptr<ProbeSkill> spell;  // takes the unit over
};
using Step = std::function<void(World&)>;

// Builds a step and does nothing until the step is called with a case's world. It enters the
// attack directly, without going through the scan, so the foe's distance plays no part.
Step Attack() {
    return [](World& w) { w.hero.fsm->EnterAttackState(w.foe.unit); };
}
// The steered walk: it needs no map, and the scan counts it like any walk.
Step Walk() {
    return [](World& w) { w.hero.fsm->SDWalk(false); };
}
Step Cast() {
    // The result of the cast is thrown away, so in the tables a refusal shows only as a list
    // without "skill". The null target is enough because nothing here depends on whom the spell
    // hits.
    return [](World& w) { w.hero.fsm->TryCastSkill(w.spell, nullptr); };
}
Step JumpUp() {
    return [](World& w) { w.hero.fsm->Jump(); };
}
Step Freeze() {
    return [](World& w) { w.hero.fsm->EnterFreezeState(); };
}
Step Stun() {
    return [](World& w) { w.hero.fsm->EnterDizzyState(3); };
}
Step Drop() {
    return [](World& w) { w.hero.fsm->EnterDropState(); };
}
Step Knock() {
    return [](World& w) { w.hero.fsm->EnterHitbackState(w.foe.unit, 2, 1); };
}
Step Discard() {
    return [](World& w) { w.hero.fsm->EnterDiscardedState(w.foe.unit); };
}
Step Pull() {
    return [](World& w) {
        // The callback ignores its argument: these cases look only at the list, not at how the
        // pull reports its end.
        w.hero.fsm->EnterVortexState(w.hero.unit, &w.foe.unit->object(), 10, [](bool) {});
    };
}

}  // namespace

class FsmGuardTest : public FsmTest {};

// No frame runs between the steps and the comparison, so the list shows what the enter calls did
// by themselves. Since ended states would carry a "~", a result such as "jump" after an attack and
// a walk proves that the cleared states left the list at once and were not just marked as ended.
TEST_F(FsmGuardTest, EnterGuardsRefuseAcceptOrClearByTheStatesPresent) {
    struct Case {
        const char* name;
        std::vector<Step> before;
        Step enter;
        const char* after;
    };
    const Case cases[] = {
        {"attack on a free unit", {}, Attack(), "attack"},
        {"attack while frozen is refused", {Freeze()}, Attack(), "freeze"},
        {"attack while jumping is refused", {JumpUp()}, Attack(), "jump"},
        {"attack during an exclusive cast is refused", {Cast()}, Attack(), "skill"},
        {"walk beside an attack", {Attack()}, Walk(), "attack,walk"},
        {"walk while stunned is refused", {Stun()}, Walk(), "dizzy"},
        {"a jump clears the walk and the attack", {Attack(), Walk()}, JumpUp(), "jump"},
        {"an exclusive cast clears the walk", {Walk()}, Cast(), "skill"},
        {"freeze clears the free states", {Attack(), Walk()}, Freeze(), "freeze"},
        {"a knock is refused while frozen", {Freeze()}, Knock(), "freeze"},
        {"a knock is refused during an exclusive cast", {Cast()}, Knock(), "skill"},
        {"a stun lands beside a freeze", {Freeze()}, Stun(), "freeze,dizzy"},
        {"a stun clears the free states", {Walk()}, Stun(), "dizzy"},
        {"a stun is refused during an exclusive cast", {Cast()}, Stun(), "skill"},
        {"a drop keeps the stun and drops the rest", {Freeze(), Stun()}, Drop(), "dizzy,drop"},
        {"a drop is refused while jumping", {JumpUp()}, Drop(), "jump"},
        {"a drop is refused while discarded", {Discard()}, Drop(), "discarded"},
        {"a discard is never refused", {Cast()}, Discard(), "discarded"},
        {"nothing clears a pull: a discard runs beside it",
         {Pull()},
         Discard(),
         "vortex,discarded"},
        {"a freeze during a pull is refused", {Pull()}, Freeze(), "vortex"},
        {"a drop ends the pull", {Pull()}, Drop(), "drop"},
    };
    // Each case gets new fighters and a new spell, because states left over from one case would
    // change what the next enter call is allowed to do.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
        Fighter foe = MakeFighter(1, {30, 0, 0}, "foe");
        World w{hero, foe, MakeSkill(*hero.unit, true)};
        for (const Step& s : c.before) s(w);
        c.enter(w);
        EXPECT_EQ(Describe(*hero.fsm), c.after);
        // Both units go, and a frame passes, before the next case puts its own at the same two
        // positions.
        scene.Destroy(&hero.unit->object());
        scene.Destroy(&foe.unit->object());
        Frames(1);
    }
}

// The flag given to MakeSkill is the only difference between the two spells. The exclusive one is
// refused before it begins, hence the zero count. The ordinary one is accepted yet adds no entry
// to the list, so the jump carries on alone.
TEST_F(FsmGuardTest, AnExclusiveCastRefusesWhileJumpingAndAnOrdinaryOneGoesThrough) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    hero.fsm->Jump();
    auto exclusive = MakeSkill(*hero.unit, true);
    auto ordinary = MakeSkill(*hero.unit, false);
    EXPECT_FALSE(hero.fsm->TryCastSkill(exclusive, nullptr));
    EXPECT_EQ(exclusive->begins, 0);
    EXPECT_TRUE(hero.fsm->TryCastSkill(ordinary, nullptr));
    EXPECT_EQ(Describe(*hero.fsm), "jump");
}

class FsmScanTest : public FsmTest {};

TEST_F(FsmScanTest, TheUnitLooksForAFightOnlyWhenItHasNothingBetterToDo) {
    struct Case {
        const char* name;
        std::vector<Step> states;
        bool scans;
    };
    const Case cases[] = {
        {"no state", {}, true},
        {"walking alone", {Walk()}, true},
        {"attacking alone", {Attack()}, false},
        {"walking and attacking", {Attack(), Walk()}, false},
        {"casting", {Cast()}, false},
        {"jumping", {JumpUp()}, false},
        {"frozen", {Freeze()}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
        Fighter foe = MakeFighter(1, {1, 0, 0}, "foe");
        // The foe is seen but never taken on, so the scan goes on offering it every frame.
        hero.fsm->canMoveAtk = false;
        // Lets the foe be recorded before the states go on. Without the check that follows, a
        // count of zero offers could simply mean that nobody was in reach.
        Frames(2);
        ASSERT_EQ(hero.fsm->ems.size(), 1u);
        World w{hero, foe, MakeSkill(*hero.unit, true)};
        for (const Step& s : c.states) s(w);
        // The frames above already raised the counter, so it starts again from zero and covers
        // exactly the one frame under test.
        hero.fsm->offers = 0;
        Frames(1);
        // Only whether the scan offered anyone matters, not how often.
        EXPECT_EQ(hero.fsm->offers > 0, c.scans);
        scene.Destroy(&hero.unit->object());
        scene.Destroy(&foe.unit->object());
        Frames(1);
    }
}

// The friend shares side 0 with the hero: it appears in the list of units in reach but not among
// the enemies, and starts no fight. The hero does not list itself, which is why the count is one.
TEST_F(FsmScanTest, AnEnemyInRangeIsTakenOnAndAnAllyIsOnlyRecorded) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    Fighter friendUnit = MakeFighter(0, {0.5f, 0, 0}, "friend");
    Frames(3);
    EXPECT_EQ(hero.fsm->entitys.size(), 1u);
    EXPECT_TRUE(hero.fsm->ems.empty());
    EXPECT_TRUE(hero.fsm->HasNoState());

    Fighter foe = MakeFighter(1, {1, 0, 0}, "foe");
    Frames(2);
    ASSERT_TRUE(hero.fsm->HasActiveState<AttackState>());
    EXPECT_EQ(hero.fsm->mAttackSate->target.get(), foe.unit);
}

TEST_F(FsmScanTest, TheInRangeListFollowsArrivalsAndDeparturesInArrivalOrder) {
    // Forty units of both sides come and go in a shuffled order, some twice over (a unit with
    // two boxes in reach): the lists always hold each unit present once, in order of arrival,
    // and the enemies among them that were fair targets when they came.
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    // With taking on switched off, the enter and exit calls below change the lists without
    // starting an attack.
    hero.fsm->canCheckAtk = false;  // records, never takes anyone on
    std::vector<Fighter> crowd;
    for (int i = 0; i < 40; ++i)
        crowd.push_back(MakeFighter(i % 3 == 0 ? 0 : 1, {200.0f + 5 * i, 0, 0}, "u"));
    auto boxOf = [](const Fighter& f) {
        return static_cast<eng::Collider*>(f.unit->object().GetComponent<eng::BoxCollider>());
    };
    std::vector<Unit*> present;  // the expected list
    // A fixed seed gives the same sequence on each run, so a failing round number can be
    // reproduced.
    eng::Random::Seed(7);
    for (int round = 0; round < 400; ++round) {
        const Fighter& f = crowd[static_cast<std::size_t>(eng::Random::Range(0, 40))];
        auto at = std::find(present.begin(), present.end(), f.unit);
        // An absent unit always enters, and the second roll is then not drawn. A present one
        // enters again one time in four and otherwise leaves.
        if (at == present.end() || eng::Random::Range(0, 4) == 0) {
            hero.fsm->OnUnitEnter(boxOf(f));  // a second box of one inside already: no change
            if (at == present.end()) present.push_back(f.unit);
        } else {
            // One exit removes the unit however many times it entered before: the list keeps
            // presence, not a count of boxes.
            hero.fsm->OnUnitExit(boxOf(f));
            present.erase(at);
        }
        std::vector<Unit*> listed, enemies, expectEnemies;
        for (const auto& h : hero.fsm->entitys) listed.push_back(h.get());
        for (const auto& h : hero.fsm->ems) enemies.push_back(h.get());
        // Filtering the expected list keeps its order, so the enemies must also stand in order of
        // arrival.
        for (Unit* u : present)
            if (u->GetPlayer() != hero.unit->GetPlayer()) expectEnemies.push_back(u);
        ASSERT_EQ(listed, present) << "round " << round;
        ASSERT_EQ(enemies, expectEnemies) << "round " << round;
    }
}

TEST_F(FsmScanTest, AnAttackEndedAndReenteredInOneFrameStaysEndedAndTheScanStartsAFreshOne) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    Fighter near = MakeFighter(1, {1, 0, 0}, "near");
    Fighter far = MakeFighter(1, {40, 0, 0}, "far");
    Frames(2);
    ASSERT_EQ(hero.fsm->mAttackSate->target.get(), near.unit);

    // Ending only marks the state; it stays in the list until the next pass. Entering again in the
    // same frame therefore finds it there, writes the new target into it, and neither revives it
    // nor adds a second entry.
    hero.fsm->EndState<AttackState>();
    hero.fsm->EnterAttackState(far.unit);
    EXPECT_TRUE(hero.fsm->mAttackSate->ended);
    EXPECT_EQ(hero.fsm->mAttackSate->target.get(), far.unit);
    EXPECT_EQ(Describe(*hero.fsm), "~attack");

    // The pass drops the ended state; the list is then empty and the scan takes the unit in
    // range again.
    Frames(1);
    EXPECT_EQ(Describe(*hero.fsm), "attack");
    // The target is the near foe, at distance 1, and no longer the far one at 40 written by the
    // late enter call.
    EXPECT_EQ(hero.fsm->mAttackSate->target.get(), near.unit);
}

// The unit dies in the middle of an exclusive cast, so the spell's own counters show which of its
// calls still arrive.
TEST_F(FsmScanTest, ADeadUnitGetsItsExitEveryFrameAndNeitherStepsNorScans) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    Fighter foe = MakeFighter(1, {1, 0, 0}, "foe");
    hero.fsm->canMoveAtk = false;
    Frames(2);
    auto spell = MakeSkill(*hero.unit, true);
    ASSERT_TRUE(hero.fsm->TryCastSkill(spell, nullptr));
    auto running = MakeSkill(*hero.unit, false);
    hero.fsm->ssks.push_back(running);
    Frames(1);
    // The baseline while alive: one frame gives one step and no exit.
    EXPECT_EQ(spell->ticks, 1);
    EXPECT_EQ(spell->stateExits, 0);

    // Health is written directly, so no damage handling comes into it and the frames that follow
    // show only how the machine treats a unit without health.
    hero.unit->attributes->hp = 0;
    hero.fsm->offers = 0;
    const int ticks = spell->ticks;
    Frames(3);
    // Three frames give three exits. A state's exit must therefore bear being called repeatedly,
    // not just once at the end.
    EXPECT_EQ(spell->stateExits, 3);
    EXPECT_EQ(spell->ticks, ticks);
    EXPECT_EQ(hero.fsm->offers, 0);
}

TEST_F(FsmScanTest, EndingTheLastStatePutsTheUnitToIdle) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    hero.fsm->SDWalk(true);
    // Makes sure the walk really changed the action, or the idle check below would pass without
    // proving anything.
    EXPECT_NE(hero.unit->currentAction, ActionType::Idle);
    EXPECT_TRUE(hero.fsm->EndState<SDWalkState>());
    // No frame has run since the walk was ended, so the change to idle happens within the EndState
    // call itself.
    EXPECT_EQ(hero.unit->currentAction, ActionType::Idle);
    // Ending a state that was never entered is harmless and reports false.
    EXPECT_FALSE(hero.fsm->EndState<FreezeState>());
}
