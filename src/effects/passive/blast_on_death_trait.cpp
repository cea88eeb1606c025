#include "effects/passive/blast_on_death_trait.hpp"

#include "battle/battle_controller.hpp"
#include "core/damage_flags.hpp"
#include "core/player.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "engine/core/log.hpp"

void BlastOnDeathTrait::OnEnemiesInRange(const std::vector<eng::Handle<Unit>>& units) {
    Unit* self = owner.get();
    if (!self || self->isIgnore || !self->object().activeInHierarchy()) return;
    eng::Handle<Unit> keep(self);
    StartBlast(*self, kBlastEffect, kRemoveAfter, &BlastOnDeathTrait::RemoveAfter);
    const int damage = BlastDamage(*self);
    for (std::size_t i = units.size(); i-- > 0;) {
        Unit* victim = units[i].get();
        if (!victim || !keep) continue;
        if (victim->bufferHandle) victim->bufferHandle->ApplySlot3Effect(kAmplifyStacks, false);
        victim->DealDamage(keep.get(), damage, DamageFlags::NeiGong, AttackDistance::Continue, this,
                           keep.get());
    }
    if (Unit* u = keep.get()) LeaveBattle(*u);
}

eng::Routine BlastOnDeathTrait::RemoveAfter(eng::Handle<Unit> owner,
                                            eng::Handle<eng::Object> effect, float seconds) {
    co_await eng::WaitSeconds(seconds);
    FinishBlast(owner, effect);
}

void BlastOnDeathTrait::StartBlast(Unit& owner, int effectIndex, float seconds,
                                   eng::Routine (*removal)(eng::Handle<Unit>,
                                                           eng::Handle<eng::Object>, float)) {
    const eng::TemplateRef& blast = TemplateLibrary::Get().GetEffect(effectIndex);
    eng::Object* fx = owner.scene().Instantiate(blast.name, owner.transform().position());
    if (BattleController* battle = BattleController::instance) {
        battle->StartRoutine(removal(&owner, fx, seconds));
        return;
    }
    // Without a battle there is nobody to outlive the owner: the scene takes both away.
    eng::Log::Warn("effects", "blast of '", owner.name(), "' with no battle controller");
    owner.scene().Destroy(fx, seconds);
    owner.scene().Destroy(&owner.object(), seconds);
}

void BlastOnDeathTrait::LeaveBattle(Unit& owner) {
    owner.ResetStatesAndBuffs();
    owner.object().SetActive(false);
}

void BlastOnDeathTrait::FinishBlast(const eng::Handle<Unit>& owner,
                                    const eng::Handle<eng::Object>& effect) {
    if (eng::Object* fx = effect.get()) fx->scene().Destroy(fx);
    Unit* u = owner.get();
    if (!u) return;
    if (Player* side = u->GetPlayer())
        side->RemoveUnit(*u);
    else
        u->scene().Destroy(&u->object());
}

int BlastOnDeathTrait::BlastDamage(const Unit& owner) {
    return owner.attributes ? owner.attributes->GetMaxHp() / 4 : 0;
}
