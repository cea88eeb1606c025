/*
 * Start launches a routine of three equal steps: a wait, a second with the box collider and the
 * picture on, and a last wait before the object is destroyed. A battle unit entering while the
 * strike is open is thrown, loses a fifth of its full hit points and raises hksVal. The struck
 * flag joins the two paths, since either one sets it and entry refuses everyone afterwards.
 */
#include "effects/entities/lightning_tjf.hpp"

#include "battle/battle_controller.hpp"
#include "combat/states/fsm.hpp"
#include "core/damage_flags.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/box_collider.hpp"

JIANGHU_COMPONENT(LightningTJF);

void LightningTJF::OnEntityEnter(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit || struck || !IsBattleUnit(*unit)) return;
    // Set before the throw and the damage, so that an entry reported while they run can't strike
    // again.
    struck = true;
    SkillEntity::OnEntityEnter(unit);
    eng::Handle<Unit> hit = unit;
    if (FSM* f = unit->GetFSM()) f->EnterFlyByHitState(this, kThrowX, kThrowY);
    // The throw may cost the unit its life in the scene, hence the second look through the handle.
    // A maximum of 500 gives 100 damage, dealt with no attacker.
    if (Unit* u = hit.get(); u && u->attributes)
        u->DealDamage(nullptr, eng::ToInt(float(u->attributes->GetMaxHp()) * kHpShare),
                      DamageFlags::NeiGong, AttackDistance::Continue, nullptr, nullptr);
    if (BattleController* battle = BattleController::instance) {
        battle->hksVal += kGaugeRise;
        battle->ShowToast(TextTable::GetText(kToastKey), ToastColor::Normal);
    }
}

void LightningTJF::OnEntityExit(BaseEntity* other) {
    SkillEntity::OnEntityExit(other);
}

void LightningTJF::Start() {
    StartRoutine(Strike());
}

eng::Routine LightningTJF::Strike() {
    co_await eng::WaitSeconds(kStepSeconds);
    // A battle unit already standing in the bolt is reported as it switches on.
    if (eng::BoxCollider* box = boxCollider.get()) box->SetEnabled(true);
    if (eng::Object* b = bolt.get()) b->SetActive(true);
    if (auto* thunder = GetComponent<eng::AudioSource>()) thunder->Play();
    co_await eng::WaitSeconds(kStepSeconds);
    // The collider stays enabled from here on, so this flag is what turns away a unit arriving in
    // the afterglow.
    struck = true;
    if (eng::Object* b = bolt.get()) b->SetActive(false);
    co_await eng::WaitSeconds(kStepSeconds);
    scene().Destroy(&object());
}

void LightningTJF::Read(eng::FieldReader& f) {
    SkillEntity::Read(f);
    f.Field("bolt", bolt);
}
