/*
 * Marks a point ahead of the caster and, after a delay, blasts the enemies around it. BeginCast
 * hides the weapon, blocks weapon change and starts BlastLater, which calls Blast after its wait.
 * Blast deals the damage and starts EndLater, which removes the blast effect, gives the weapon
 * back and ends the cast. Skill and caster may go during either wait, so the routines hold a weak
 * pointer and handles and test them again on waking.
 */
#include "skills/active/skill_ltyj.hpp"

#include <cmath>
#include <exception>

#include "battle/battle_controller.hpp"
#include "combat/states/fsm.hpp"
#include "combat/states/skill_state.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/damage_flags.hpp"
#include "core/equipment_item.hpp"
#include "core/game_util.hpp"
#include "core/player_registry.hpp"
#include "core/template_library.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/animation/tween.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "skills/active/skill_icon.hpp"

JIANGHU_LEVEL_DESCRIBER(chui, [](int level) { return SkillLTYJ::DescriptionFor(level); });

namespace {

// A copy of an effect slot at the point; none (logged) when the library lacks it.
eng::Object* SpawnEffectSlot(eng::Scene& scene, int slot, eng::Vec3 at) {
    try {
        return scene.Instantiate(TemplateLibrary::Get().GetEffect(slot).name, at);
    } catch (const std::exception& e) {
        eng::Log::Error("skills", e.what());
        return nullptr;
    }
}

void DestroyObject(eng::Object* o) {
    if (o) o->scene().Destroy(o);
}

// The caster's skill state holds this skill and has not ended.
bool StillCasting(Unit& caster, const Skill& skill) {
    FSM* machine = caster.GetFSM();
    // The state may already hold another skill, so the stored one is compared by address.
    return machine && machine->mSkillState && machine->HasActiveState<SkillState>() &&
           machine->mSkillState->skill.get() == &skill;
}

bool Gone(Unit* u) {
    // A unit can still be reachable while its destruction is under way, so the two flags are
    // tested as well as the pointer.
    return !u || u->isDestroy || u->object().IsDestroying();
}

}  // namespace

SkillLTYJ::SkillLTYJ() {
    energyNeeded = 120;
    icon = LibraryImage(kIcon);
}

std::string SkillLTYJ::DescriptionFor(int level) {
    return GameUtil::FormatHighlighted(
        TextTable::GetText(kDescriptionKey),
        std::to_string(level * 70 + 100) + TextTable::GetText("skill_weapon_pct_suffix"),
        std::to_string(level * 4 + 4));
}

int SkillLTYJ::Damage(int level, int enemySideCount, int attack) {
    // The share follows the attack and the flat part the size of the enemy side: level 2, attack
    // 50 and 3 enemies give 120 + 12 * 3 = 156.
    const int share = static_cast<int>(static_cast<float>((level * 70 + 100) * attack) / 100.0f);
    return (level * 4 + 4) * enemySideCount + share;
}

eng::Vec3 SkillLTYJ::StrikePointFor(eng::Vec3 casterPosition, int faceX) {
    const float d = faceX <= 0 ? -1.0f : 1.0f;
    // From x 0 the point is at 20 when facing right and at -10 when facing left; a faceX of 0
    // counts as left.
    return {casterPosition.x + d * 15 + 5, casterPosition.y + 5, casterPosition.z + 5};
}

bool SkillLTYJ::BeginCast(Unit* castTarget) {
    ActiveSkill::BeginCast(castTarget);
    Unit* caster = owner.get();
    if (!caster) return false;
    BattleController* battle = BattleController::instance;
    if (battle) battle->ZoomCamera();
    if (Weapon* w = caster->currentWeapon.get()) w->SetVisible(false);
    caster->invincibleTime += kInvincible;
    caster->PlayAction(ActionType::Spell3, false);
    if (FSM* machine = caster->GetFSM()) machine->canChangeWP = false;
    strikePoint = StrikePointFor(caster->transform().position(), caster->faceX);
    // A mark left by an earlier cast that never blew goes now.
    DestroyObject(marker.get());
    eng::Object* mark = SpawnEffectSlot(caster->scene(), kMarkerEffect, strikePoint);
    marker = mark;
    if (mark) {
        eng::Vec3 s = mark->transform().localScale();
        // Multiplying by faceX mirrors the mark when the caster faces left.
        s.x *= static_cast<float>(caster->faceX);
        mark->transform().SetLocalScale(s);
    }
    // On the controller, so that the mark and the blast go even when the caster does first.
    eng::Component* host = battle ? static_cast<eng::Component*>(battle) : caster;
    // The routine gets its own handle to the mark, since the skill's marker field cannot be
    // reached once the skill is gone.
    host->StartRoutine(BlastLater(weak_from_this(), marker));
    return true;
}

void SkillLTYJ::EndCast() {
    ActiveSkill::EndCast();
}

eng::Routine SkillLTYJ::BlastLater(std::weak_ptr<Skill> weak, eng::Handle<eng::Object> mark) {
    co_await eng::WaitSeconds(kBlastDelay);
    // The locked pointer also keeps the skill alive until Blast returns.
    auto self = std::dynamic_pointer_cast<SkillLTYJ>(weak.lock());
    // The skill went with its caster: no blast, and the mark goes.
    if (!self) {
        DestroyObject(mark.get());
        co_return;
    }
    self->Blast();
}

void SkillLTYJ::Blast() {
    Unit* caster = owner.get();
    eng::Handle<eng::Object> mark = marker;
    // Cleared at once, so a new cast does not destroy this mark while it lingers.
    marker = nullptr;
    BattleController* battle = BattleController::instance;
    if (Gone(caster)) {
        // No caster, no blast: only the mark goes.
        DestroyObject(mark.get());
        return;
    }
    if (battle)
        battle->StartRoutine(DestroyAfter(mark, kMarkerLinger));
    else
        DestroyObject(mark.get());
    // Worked out anew, because the caster may have moved or turned since the mark was set; the
    // blast follows the caster, not the mark.
    const eng::Vec3 at = StrikePointFor(caster->transform().position(), caster->faceX);
    strikePoint = at;
    eng::Object* blast = SpawnEffectSlot(caster->scene(), kBlastEffect, at);
    eng::Component* host = battle ? static_cast<eng::Component*>(battle) : caster;
    // Started before any damage is dealt, so the return of the weapon does not depend on how the
    // hits turn out.
    host->StartRoutine(EndLater(weak_from_this(), caster, blast));
    eng::Audio::Play(kSound, 0.6f);
    if (auto* enemies = PlayerRegistry::GetInstance().GetEnemyUnits(*caster)) {
        // A copy: a death during the walk takes the unit out of its side's list.
        const std::vector<eng::Handle<Unit>> list = *enemies;
        // Counts the whole enemy list, including units out of reach, and this number feeds the
        // flat part of the damage.
        const int count = static_cast<int>(list.size());
        for (std::size_t i = list.size(); i-- > 0;) {
            // Each handle is resolved at its own turn, so a unit destroyed by an earlier hit is
            // skipped.
            Unit* u = list[i].get();
            if (!u) continue;
            const eng::Vec3 p = u->transform().position();
            const float distance = std::hypot(p.x - at.x, p.y - at.y);
            // An enemy at exactly kRadius is not hit.
            if (distance >= kRadius || !GameUtil::IsValidEnemyTarget(*caster, u)) continue;
            if (FSM* machine = u->GetFSM()) machine->EnterFlyByHitState(caster, kFlyX, kFlyY);
            const int attack = caster->attributes ? caster->attributes->GetAttack() : 0;
            u->DealDamage(caster, Damage(level, count, attack), DamageFlags::WaiGong,
                          AttackDistance::Short, this, nullptr);
        }
    }
    if (battle)
        if (eng::Camera* camera = battle->mCamera.get())
            eng::Tweens::ShakePosition(&camera->object(), kShakeTime,
                                       {kShakeStrength, kShakeStrength, 0}, kShakeVibrato, 90,
                                       true);
}

eng::Routine SkillLTYJ::EndLater(std::weak_ptr<Skill> weak, eng::Handle<Unit> caster,
                                 eng::Handle<eng::Object> blast) {
    co_await eng::WaitSeconds(kEndDelay);
    // Done before the caster is checked, so the effect also goes when the caster is gone.
    DestroyObject(blast.get());
    Unit* u = caster.get();
    if (Gone(u)) co_return;
    // The weapon comes back even if this cast was already cut short, since BeginCast hid it in any
    // case.
    if (Weapon* w = u->currentWeapon.get()) w->SetVisible(true);
    std::shared_ptr<Skill> self = weak.lock();
    FSM* machine = u->GetFSM();
    // Only this cast is ended: a cast the unit began since then is left alone.
    if (self && machine && StillCasting(*u, *self)) machine->CancelSkill();
    if (machine) machine->canChangeWP = true;
}
