// Casting through the state machine: what the gauge and the cooldown refuse, a skill that
// takes the unit over and hears its spell frames, and a skill that runs beside a walk.
#include "combat/states/skill_state.hpp"

#include "combat/states/sd_walk_state.hpp"
#include "fsm_fixture.hpp"

using namespace fsm_testing;

class SkillStateTest : public FsmTest {};

TEST_F(SkillStateTest, TheGaugeAndTheCooldownDecideWhetherACastStarts) {
    struct Case {
        const char* name;
        bool usesEnergy;
        float energy;
        float cooldownLeft;
        bool starts;
    } const cases[] = {
        {"gauge one short", true, 149, 0, false}, {"gauge full", true, 150, 0, true},
        {"gauge overfull", true, 400, 0, true},   {"cooldown running", false, 0, 1, false},
        {"cooldown over", false, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
        auto skill = MakeSkill(*hero.unit, false);
        skill->usesEnergy = c.usesEnergy;
        skill->energy = c.energy;
        skill->cooldownLeft = c.cooldownLeft;
        skill->cooldownTime = 7;
        EXPECT_EQ(hero.fsm->TryCastSkill(skill, nullptr), c.starts);
        EXPECT_EQ(skill->begins, c.starts ? 1 : 0);
        // A refused cast spends nothing; a started one empties the gauge and starts the wait.
        EXPECT_FLOAT_EQ(skill->energy, c.starts ? 0 : c.energy);
        EXPECT_FLOAT_EQ(skill->cooldownLeft, c.starts ? 7 : c.cooldownLeft);
        scene.Destroy(&hero.unit->object());
        Frames(1);
    }
}

TEST_F(SkillStateTest, AnExclusiveSkillTakesTheUnitOverAndHearsItsSpellFrames) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    hero.fsm->SDWalk(false);
    auto skill = MakeSkill(*hero.unit, true);
    ASSERT_TRUE(hero.fsm->TryCastSkill(skill, nullptr));
    ASSERT_EQ(hero.fsm->stateList.size(), 1u);
    EXPECT_EQ(hero.fsm->stateList[0], hero.fsm->mSkillState.get());
    EXPECT_EQ(hero.fsm->mSkillState->stateId, StateId::Spell);
    EXPECT_EQ(hero.unit->currentAction, ActionType::Spell);
    EXPECT_EQ(hero.anim->currentState(), "Spell");

    // The clip starts the spell at 0.3 s and ends it at 0.8 s.
    Frames(15);
    EXPECT_EQ(skill->spellStarts, 0);
    Frames(5);
    EXPECT_EQ(skill->spellStarts, 1);
    EXPECT_EQ(skill->endCasts, 0);
    EXPECT_GT(skill->ticks, 15);
    Frames(30);
    EXPECT_EQ(skill->endCasts, 1);
    // The spell's end leaves quietly: no end-of-cast step, and the unit stands idle.
    EXPECT_EQ(skill->stateExits, 0);
    EXPECT_TRUE(hero.fsm->HasNoState());
    EXPECT_EQ(hero.unit->currentAction, ActionType::Idle);
}

TEST_F(SkillStateTest, ClearingTheStatesRunsTheCastsExitAndRemovingItToo) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    auto skill = MakeSkill(*hero.unit, true);
    ASSERT_TRUE(hero.fsm->TryCastSkill(skill, nullptr));
    hero.fsm->ClearStates();
    EXPECT_EQ(skill->stateExits, 1);
    ASSERT_TRUE(hero.fsm->TryCastSkill(skill, nullptr));
    hero.fsm->RemoveSkillState();
    EXPECT_EQ(skill->stateExits, 2);
    EXPECT_EQ(skill->endCasts, 0);
}

TEST_F(SkillStateTest, ANewCastRightAfterAStoppedOneIsNotToldItEnded) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    auto first = MakeSkill(*hero.unit, true);
    auto second = MakeSkill(*hero.unit, true);
    ASSERT_TRUE(hero.fsm->TryCastSkill(first, nullptr));
    hero.fsm->StopSkill();  // ended, still waiting in the list for this frame's removal
    ASSERT_TRUE(hero.fsm->TryCastSkill(second, nullptr));
    EXPECT_EQ(second->stateExits, 0);
    ASSERT_EQ(hero.fsm->stateList.size(), 1u);
    EXPECT_FALSE(hero.fsm->stateList[0]->ended);
    Frames(1);
    EXPECT_TRUE(hero.fsm->HasActiveState<SkillState>());
}

TEST_F(SkillStateTest, AnOrdinarySkillRunsBesideAWalk) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    hero.fsm->SDWalk(false);
    auto skill = MakeSkill(*hero.unit, false);
    ASSERT_TRUE(hero.fsm->TryCastSkill(skill, nullptr));
    ASSERT_EQ(hero.fsm->stateList.size(), 1u);
    EXPECT_EQ(hero.fsm->stateList[0], hero.fsm->mSDWalkState.get());
    Frames(5);
    EXPECT_EQ(skill->ticks, 0);
    // Stopping still asks the skill to end; the walk goes on.
    hero.fsm->StopSkill();
    EXPECT_EQ(skill->endCasts, 1);
    EXPECT_TRUE(hero.fsm->HasActiveState<SDWalkState>());
}

TEST_F(SkillStateTest, ARefusedExclusiveStartStillAnswersTheBattleUnitsHeldButton) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    battle->btlUnit = hero.unit;
    auto skill = MakeSkill(*hero.unit, true);
    skill->refuse = true;
    battle->openSkill = skill;
    EXPECT_FALSE(hero.fsm->TryCastSkill(skill, nullptr));
    EXPECT_TRUE(battle->openSkill.expired());
    EXPECT_TRUE(hero.fsm->HasNoState());

    // A cast refused for its gauge never reached the skill, and the button stays held.
    skill->refuse = false;
    skill->cooldownLeft = 3;
    battle->openSkill = skill;
    EXPECT_FALSE(hero.fsm->TryCastSkill(skill, nullptr));
    EXPECT_FALSE(battle->openSkill.expired());
}

TEST_F(SkillStateTest, NoSkillIsCastWhileTheUnitIsHeld) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    hero.fsm->EnterFreezeState();
    EXPECT_FALSE(hero.fsm->TryCastSkill(MakeSkill(*hero.unit, true), nullptr));
    EXPECT_FALSE(hero.fsm->TryCastSkill(MakeSkill(*hero.unit, false), nullptr));
}

TEST_F(SkillStateTest, AnEnemyCastingASkillThatTookItOverIsSkippedByFreeOnlySearches) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    Fighter caster = MakeFighter(1, {1, 0, 0}, "caster");
    Fighter beside = MakeFighter(1, {2, 0, 0}, "beside");
    Fighter idle = MakeFighter(1, {3, 0, 0}, "idle");
    for (Fighter* f : {&hero, &caster, &beside, &idle}) f->unit->GetPlayer()->AddUnit(*f->unit);
    // One enemy casts a skill that takes it over, another one that runs beside its doings.
    ASSERT_TRUE(caster.fsm->TryCastSkill(MakeSkill(*caster.unit, true), hero.unit));
    ASSERT_TRUE(beside.fsm->TryCastSkill(MakeSkill(*beside.unit, false), hero.unit));
    ASSERT_TRUE(caster.fsm->IsInSkillState());

    auto search = MakeSkill(*hero.unit, true);
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& h : search->targets) out.push_back(h->name());
        return out;
    };
    const std::vector<std::string> free{"beside", "idle"};
    const std::vector<std::string> all{"caster", "beside", "idle"};
    search->SearchTargetsInBox(5, 5, true);
    EXPECT_EQ(names(), free);
    search->SearchTargetsInRadius(5, true);
    EXPECT_EQ(names(), free);
    search->SearchTargetsInBox(5, 5, false);
    EXPECT_EQ(names(), all);

    // Its cast over, it is free again.
    caster.fsm->StopSkill();
    Frames(1);
    search->SearchTargetsInRadius(5, true);
    EXPECT_EQ(names(), all);
}
