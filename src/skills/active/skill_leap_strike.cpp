/*
 * Leaps at a random enemy from a ring around the caster and hits it if it is still near on
 * arrival. BeginCast gathers the candidates, OnSpellStart picks one and starts the jump, and the
 * jump's callback reaches OnLanded, which ends the skill state and then strikes. Time passes
 * between these steps, so units are kept as handles and checked again at each one.
 */
#include "skills/active/skill_leap_strike.hpp"

#include <algorithm>
#include <cmath>

#include "combat/states/fsm.hpp"
#include "combat/states/skill_state.hpp"
#include "core/action_type.hpp"
#include "core/attack_distance.hpp"
#include "core/damage_flags.hpp"
#include "core/game_util.hpp"
#include "core/player_registry.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/random.hpp"

SkillLeapStrike::SkillLeapStrike() {
    usesEnergy = false;
    cooldownTime = 8;
}

bool SkillLeapStrike::BeginCast(Unit* castTarget) {
    ActiveSkill::BeginCast(castTarget);
    Unit* caster = owner.get();
    // The cast target only has to exist; the leap chooses from its own list, which may not include
    // it.
    if (!caster || !castTarget) return false;
    CollectLeapTargets();
    if (leapCandidates.empty()) return false;
    caster->PlayAction(ActionType::Spell, false);
    caster->SpawnEffect(TemplateLibrary::Get().GetEffect(kLeapEffect), 1, {}, true, true, 0);
    return true;
}

void SkillLeapStrike::CollectLeapTargets() {
    leapCandidates.clear();
    Unit* caster = owner.get();
    if (!caster) return;
    std::vector<eng::Handle<Unit>>* side = PlayerRegistry::GetInstance().GetEnemyUnits(*caster);
    if (!side) return;
    const eng::Vec3 at = caster->transform().position();
    for (const eng::Handle<Unit>& h : *side) {
        Unit* u = h.get();
        if (!u || u->isDestroy) continue;
        const eng::Vec3 p = u->transform().position();
        const float d = std::hypot(p.x - at.x, p.y - at.y);
        // Both bounds are exclusive: an enemy at exactly 15 or 30 is left out.
        if (d > kNearest && d < kFarthest && GameUtil::IsValidEnemyTarget(*caster, u))
            leapCandidates.push_back(u);
        // The walk stops at the fourth match, so the list holds the first ones found, not the
        // nearest.
        if (leapCandidates.size() >= kMaxCandidates) return;
    }
}

void SkillLeapStrike::EndSkillState() {
    if (Unit* caster = owner.get())
        if (FSM* m = caster->GetFSM()) {
            // Removes this skill alone, by identity; other entries in the list stay.
            std::erase_if(m->ssks, [this](const std::shared_ptr<Skill>& s) { return s.get() == this; });
            m->EndState<SkillState>();
        }
}

void SkillLeapStrike::OnSpellStart() {
    Unit* caster = owner.get();
    if (!caster) return;
    if (!jump) jump = std::make_unique<Jump>(caster);
    chosenEnemy.reset();
    if (leapCandidates.empty()) {
        EndSkillState();
        return;
    }
    const int pick = eng::Random::Range(0, static_cast<int>(leapCandidates.size()));
    Unit* chosen = leapCandidates[static_cast<std::size_t>(pick)].get();
    // The list was made at the cast; an enemy gone since means no leap.
    if (!chosen || chosen->isDestroy) {
        EndSkillState();
        return;
    }
    chosenEnemy = chosen;
    eng::Vec3 landing = chosen->GetGroundPoint();
    // The landing point lies on the side the enemy faces: an enemy at x 20 with faceX 1 gives 25,
    // with faceX -1 it gives 15.
    landing.x += static_cast<float>(chosen->faceX) * kLandAhead;
    caster->SetFaceLeft(landing.x < caster->transform().position().x);
    caster->PlayAction(ActionType::Fly, false);
    caster->PlayJumpEffect();
    eng::Audio::Play(kSound, 0.4f);
    std::weak_ptr<Skill> weak = weak_from_this();
    jump->Start(landing, kLeapHeight, 1, kLeapTime, [weak](int code) {
        if (auto s = std::dynamic_pointer_cast<SkillLeapStrike>(weak.lock())) s->OnLanded(code);
    });
    // The skill is listed once at most, however often it leaps; EndSkillState takes it out again.
    FSM* m = caster->GetFSM();
    if (m && std::none_of(m->ssks.begin(), m->ssks.end(),
                          [this](const std::shared_ptr<Skill>& s) { return s.get() == this; }))
        m->ssks.push_back(shared_from_this());
}

void SkillLeapStrike::OnLanded(int code) {
    if (code != 0) return;
    // Comes before the checks below, so the state also ends when the enemy is gone or out of
    // reach.
    EndSkillState();
    Unit* caster = owner.get();
    Unit* chosen = chosenEnemy.get();
    chosenEnemy.reset();
    if (!caster || !chosen) return;
    const eng::Vec3 a = caster->transform().position();
    const eng::Vec3 b = chosen->transform().position();
    if (std::hypot(a.x - b.x, a.y - b.y) >= kStrikeReach) return;
    // The damage may destroy the enemy, so the effect goes through a handle and not the raw
    // pointer.
    eng::Handle<Unit> struck = chosen;
    chosen->DealDamage(caster, 2 * caster->GetAttack(), DamageFlags::WaiGong, AttackDistance::Short,
                       this, nullptr);
    if (Unit* u = struck.get())
        u->SpawnEffect(TemplateLibrary::Get().GetEffect(kStrikeEffect), 2, {}, true, true, 0);
}
