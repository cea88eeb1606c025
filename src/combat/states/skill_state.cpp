#include "combat/states/skill_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/unit.hpp"
#include "skills/active_skill.hpp"

bool SkillState::Start(const std::shared_ptr<ActiveSkill>& castSkill, Unit* target) {
    if (!castSkill || !castSkill->BeginCast(target)) return false;
    if (castSkill->usesSkillState) stateId = StateId::Spell;
    skill = castSkill;
    return true;
}

void SkillState::Stop() {
    if (!skill) return;
    // Keep the skill alive through its own end, whatever it does to the lists holding it.
    std::shared_ptr<ActiveSkill> s = skill;
    s->EndCast();
    if (s->usesSkillState)
        if (FSM* m = fsm.get()) m->EndStateQuietly<SkillState>();
}

void SkillState::Exit() {
    if (std::shared_ptr<ActiveSkill> s = skill) s->OnAnimationEvent();
}

void SkillState::Update() {
    if (std::shared_ptr<ActiveSkill> s = skill) s->Tick();
}
