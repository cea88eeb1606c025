/*
 * Runs a held cast from BeginCast through Tick to EndCast, with casting_ telling the later two
 * whether there is still a cast to work on. BeginCast saves where the caster stands, and EndCast
 * returns it there.
 */
#include "core/text_table.hpp"
#include "skills/active/swallow_skill.hpp"

#include "battle/battle_controller.hpp"
#include "combat/states/fsm.hpp"
#include "core/unit.hpp"
#include "effects/entities/spawn_kind.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/time.hpp"

SwallowSkill::SwallowSkill() {
    chargeTime = 5;
    chargeZoom = 15;
}

bool SwallowSkill::BeginCast(Unit* castTarget) {
    ActiveSkill::BeginCast(castTarget);
    Unit* caster = owner.get();
    if (!caster) return false;
    // Saved before the shake starts, since the tween moves the caster.
    castPosition = caster->transform().position();
    Swallow* maw = SpawnKind<Swallow>(caster->scene(), SkillEntity::kSwallow,
                                      castPosition + eng::Vec3{0, 0, kDepth}, "Swallow");
    if (!maw) return false;
    isReady = false;
    casting_ = true;
    chargeElapsed = 0;
    swallow = maw;
    caster->SetActionPose(kCastPose);
    // A cast cut short leaves its shake running; without this, two tweens would move the same
    // caster.
    shake.Kill();
    shake = eng::Tweens::ShakePosition(&caster->object(), kShakeTime,
                                       {kShakeStrength, kShakeStrength, 0}, 10, 90, true);
    maw->Bind(*caster, shared_from_this());
    maw->SetTimers(chargeTime);
    eng::Audio::Play(kSound, 0.5f);
    return true;
}

void SwallowSkill::Tick() {
    if (!casting_) return;
    Unit* caster = owner.get();
    if (!caster) return;
    const BattleController* battle = BattleController::instance;
    if (battle && battle->btlUnit.get() == caster) return;
    chargeElapsed += eng::Time::deltaTime;
    if (chargeElapsed < chargeTime) return;
    // Without a state machine nothing else would end the cast, so it is ended directly.
    if (FSM* m = caster->GetFSM())
        m->StopSkill();
    else
        EndCast();
}

void SwallowSkill::EndCast() {
    ActiveSkill::EndCast();
    // The base call has already made the skill ready again; a cast marked over by OnStateExit
    // skips the rest.
    if (!casting_) return;
    casting_ = false;
    Unit* caster = owner.get();
    if (caster) caster->SetActionPose(0);
    // The shake must stop before the position is restored, or it would go on moving the caster.
    shake.Kill();
    if (Swallow* maw = swallow.get()) maw->FinishWithShrink();
    if (caster) caster->transform().SetPosition(castPosition);
}

std::string SwallowSkill::GetDescription(int /*level*/) {
    return TextTable::GetText("skill_description_SwallowSkill");
}
