/*
 * Runs a combat unit: taking hits, losing and regaining hit points, dying, rewarding kills, set-up
 * from an attribute record and upkeep per frame. A hit enters DealDamage, which scales the amount,
 * sends it through TargetStep (dodge and passives) and DefenceStep (defence and shield), and gives
 * the result to ChangeHp. When hit points run out, ChangeHp calls Die, whose tween later calls
 * NotifyDead to take the unit off its side. SetAttributes has to bind a record first, since
 * without one hits and hit-point changes are ignored. Branches reserved for the hero depend on the
 * battle controller and the perk masks.
 */
#include "core/unit.hpp"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/battle_controller.hpp"
#include "battle/ui/base_layout.hpp"
#include "battle/ui/combat_text_manager.hpp"
#include "combat/ai/human_ai.hpp"
#include "combat/states/fsm.hpp"
#include "combat/weapons/weapon.hpp"
#include "combat/weapons/weapon_shield.hpp"
#include "core/balance_config.hpp"
#include "core/damage_flags.hpp"
#include "core/display_object_manager.hpp"
#include "core/player.hpp"
#include "core/player_data.hpp"
#include "core/template_library.hpp"
#include "core/text_table.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "effects/buffs/vulnerable_status.hpp"
#include "effects/passive/no_effect_trait.hpp"
#include "effects/passive/passive_skill.hpp"
#include "engine/animation/animator.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/fracture.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/core/time.hpp"
#include "engine/animation/tween.hpp"
#include "skills/active_skill.hpp"
#include "skills/config_factory.hpp"
#include "skills/perks/perk_option.hpp"
#include "skills/perks/perk_system.hpp"
#include "skills/skill.hpp"

JIANGHU_COMPONENT(Unit);

namespace {

// The two units whose kills feed the kill perks.
constexpr const char* kAttackPerkVictim = "HuWang";
constexpr const char* kInnerPowerPerkVictim = "SheWang";
// What a dodged hit shows over the unit.
constexpr const char* kMissWord = "落空";

float F(int v) {
    return static_cast<float>(v);
}

// Passives of the category a hit was dealt by do not react to it.
bool Skipped(int flags, const PassiveSkill& skill) {
    return skill.MatchesCategory(flags);
}

// Walks a copy, so a hook that teaches or drops a skill cannot upset the walk.
std::vector<std::shared_ptr<PassiveSkill>> Passives(const Unit& u) {
    return u.psvSkills;
}

bool IsBattleUnit(const Unit* u) {
    // Outside a battle there is no controller, so no unit counts as the battle unit and the
    // branches that ask here stay off.
    BattleController* battle = BattleController::instance;
    return u && battle && battle->btlUnit.get() == u;
}

void Toast(const std::string& text) {
    if (BattleController* battle = BattleController::instance)
        battle->ShowToast(text, ToastColor::Yellow);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Hits

int Unit::DealDamage(Unit* attacker, int amount, int flags, AttackDistance distance, Skill* skill,
                     BaseEntity* /*source*/) {
    // A unit that was never bound to a record has nothing to hurt.
    if (!attributes) return 0;
    Unit* a = attacker;
    float bonus = 0;
    if (a) {
        targetTmp = a;
        // Stacks in slot 0 of the target's own buffs feed the bonus. The bonus is a fraction added
        // to 1 when the damage is scaled, so 0.25 means a factor of 1.25.
        if (bufferHandle && bufferHandle->GetEffectSlot0().stacks >= 1)
            bonus = bufferHandle->GetSlot0DamageFactor();
    }
    // shjm is the fraction taken off: an amount of 200 with shjm 0.25 leaves 150. Each stage
    // converts back to a whole number, so changing the order of the stages can change the result.
    const int base = eng::ToInt((1.0f - shjm) * F(amount));
    int v;
    if (a) {
        // zengShang multiplies directly, so 1 is neutral. The perk below then applies 2 minus the
        // attacker's life ratio: with a quarter of its life left, 100 becomes 175.
        v = eng::ToInt(a->zengShang * F(base));
        // The hero's last-stand perk: damage climbs toward double as its life runs out.
        if (a->attributes &&
            PerkSystem::IsBattleUnitWithFlags(a, PerkSystem::GetInstance().combatMask, 1))
            v = eng::ToInt((2.0f - a->attributes->GetHpRatio()) * F(v));
    } else {
        // With no attacker there is no striker's multiplier to use, so the factor comes from the
        // victim's own record.
        v = eng::ToInt(BalanceConfig::GetKindMultiplier(*attributes) * F(base));
    }
    // mianShang is also a plain multiplier: 1 lets everything through and 0 cancels the hit.
    const int m = eng::ToInt(mianShang * F(v));

    int dealt = 0;
    switch (distance) {
        case AttackDistance::Short:
        case AttackDistance::Far:
        case AttackDistance::Continue:
        case AttackDistance::ContinueDao: {
            int w = m;
            if (a) {
                // Without a record the rate is 0, and a roll that starts at 0 is never below it.
                // That is why the record can be read without a further check once the roll
                // succeeds.
                const int critRate = a->attributes ? a->GetCritRate() : 0;
                if (eng::Random::Range(0, 100) < critRate) {
                    flags |= DamageFlags::Crit;
                    // Crit damage is a percentage and adds to the other bonus; it does not
                    // multiply it. A value of 50 on top of 0.25 gives 0.75, so the damage is
                    // scaled by 1.75.
                    bonus += F(a->attributes->GetCritDamage()) / 100.0f;
                }
                // The cap of 0.9 means that weakening alone leaves about a tenth of the damage.
                const float weaken = a->bufferHandle
                                         ? std::min(a->bufferHandle->GetSlot1DamageFactor(), 0.9f)
                                         : 0.0f;
                w = eng::ToInt((1.0f - weaken) * F(m));
                w = eng::ToInt((bonus + 1.0f) * F(w));
                // Each passive receives the amount returned by the one before it, so the order in
                // psvSkills affects the outcome.
                for (const auto& p : Passives(*a))
                    w = p->OnAttack(*this, w, flags, distance, skill);
            }
            const int r = TargetStep(a, w, flags, distance, skill);
            if (a && distance == AttackDistance::Short && r >= 1 && IsBattleUnit(a)) {
                // The hero's blows throw the target back, less so the heavier it is.
                if (!isFly && rb) {
                    // The push shrinks as weight grows: at weight 50 the factor is one half, so an
                    // ordinary unit gets 10 sideways and 10 upward, a boss 5 and 5. Flying units
                    // and units without a body are not pushed.
                    const float weight = F(attributes->weight);
                    const float strength =
                        attributes->category == UnitCategory::Boss ? 10.0f : 20.0f;
                    const float k = F(eng::ToInt(strength * (1.0f - weight / (weight + 50.0f))));
                    // Left when the attacker stands to the right, else right.
                    const float side =
                        a->transform().position().x > transform().position().x ? -1.0f : 1.0f;
                    rb->AddImpulse({k * side, k});
                }
            } else if (r == 0) {
                // The hit was dodged or reduced to nothing; a change of 0 only refreshes the
                // hit-point bar.
                ChangeHp(0, a, skill, true, flags, distance);
                return 0;
            }
            // Set before the hit points drop, because Die reads killer to pay the reward. A hit
            // with no attacker leaves the earlier striker in place, so a later fatal fall still
            // rewards that unit.
            if (a) killer = a;
            // A probe stops here with the answer 2, before the defence step, the shield and the
            // hit-point change. A dodged hit has already answered 0.
            if (flags & DamageFlags::Probe) return 2;
            dealt = DefenceStep(r, flags, distance, a);
            break;
        }
        // Rebounded force skips the crit roll, the weakening, the striker's OnAttack hooks and the
        // dodge, but still meets the defence and the shield.
        case AttackDistance::Rebound: {
            if (a) killer = a;
            const int x = eng::ToInt((bonus + 1.0f) * F(m));
            dealt = DefenceStep(x, flags, AttackDistance::Rebound, a);
            break;
        }
        // Damage at no distance cannot be dodged and leaves killer as it was.
        case AttackDistance::None: {
            const int x = eng::ToInt((bonus + 1.0f) * F(m));
            if (flags & DamageFlags::Probe) return 2;
            dealt = DefenceStep(x, flags, distance, a);
            break;
        }
    }

    // Damage is counted as a positive number up to this point and as a negative change from here
    // on.
    ChangeHp(-dealt, a, skill, true, flags, distance);
    if (dealt >= 1 && a && a->attributes) {
        // Life drain heals the striker before its passives hear of the hit.
        if (a->drainTime > 0)
            a->ChangeHp(eng::ToInt(F(dealt) * 0.5f), nullptr, nullptr, true, DamageFlags::WaiGong,
                        AttackDistance::None);
        // These hooks run after the hit points have changed. The amount they pass along no longer
        // alters this hit; it only becomes the return value.
        int after = dealt;
        for (const auto& p : Passives(*a))
            after = p->OnDamageDealt(*this, after, flags, distance, skill);
        for (const auto& p : Passives(*this))
            if (!Skipped(flags, *p)) after = p->OnDamageTaken(*a, after, flags, distance, skill);
        return after;
    }
    return dealt;
}

// Returns the amount that goes on to the defence, or 0 when the hit was dodged. A NoEffectTrait
// that reacts to the hit rules out the dodge, so no roll is made and no miss is shown. Otherwise
// one roll decides, and after it each reacting passive may change the amount in turn.
int Unit::TargetStep(Unit* attacker, int amount, int& flags, AttackDistance distance,
                     Skill* skill) {
    // A hit from both passive categories at once goes straight to the dodge roll.
    if (DamageFlags::HasAllFlags(flags, DamageFlags::PassiveCat1 | DamageFlags::PassiveCat2))
        return DodgeRoll(attacker, amount, 0, flags, distance);
    bool steadfast = false;
    for (const auto& p : Passives(*this)) {
        auto* trait = dynamic_cast<NoEffectTrait*>(p.get());
        if (!trait || Skipped(flags, *p)) continue;
        trait->OnDamageCheck(attacker, amount, flags, distance, skill, false);
        steadfast = true;
    }
    if (steadfast || DodgeRoll(attacker, amount, 0, flags, distance) != 0) {
        // Hits from nobody (falls, the strikes of an owner who is gone) reach the hook too.
        for (const auto& p : Passives(*this))
            if (!Skipped(flags, *p)) amount = p->OnHit(attacker, amount, flags, distance, skill);
        return amount;
    }
    return 0;
}

// Returns 0 for a dodge and the unchanged amount otherwise. Only Short and Far hits that come from
// an attacker and lack the NoDodge flag can be dodged; extra adds percentage points to the unit's
// own rate.
int Unit::DodgeRoll(Unit* attacker, int amount, int extra, int flags, AttackDistance distance) {
    // Cleared at each roll, because ChangeHp shows no numbers while the attacker is marked as
    // having missed.
    if (attacker) attacker->isMissTg = false;
    if (distance != AttackDistance::Short && distance != AttackDistance::Far) return amount;
    if (!attacker || (flags & DamageFlags::NoDodge)) return amount;
    // A total rate of 30 dodges the rolls 0 to 29. A rate of 0 never dodges, since the roll is
    // never below 0.
    if (extra + attributes->GetDodgeRate() > eng::Random::Range(0, 100)) {
        attacker->isMissTg = true;
        CombatTextManager::ShowText(&object(), FloatingTextType::Miss,
                                    TextTable::Translate(kMissWord));
        // The dodge perk: each dodge of the battle unit brings its card's skill on.
        PerkSystem& perks = PerkSystem::GetInstance();
        if (PerkSystem::IsBattleUnitAttributesWithFlags(attributes.get(), perks.speedMask, 1))
            if (const auto& card = perks.dodgeOption; card && card->skill)
                card->skill->AdvanceTimer(0.3f);
        return 0;
    }
    return amount;
}

// Reduces the amount by the defence that fits the kind of force, applies the unit's multiplier for
// that kind and lets the shield absorb what it can. The result is never negative.
int Unit::DefenceStep(int amount, int flags, AttackDistance distance, Unit* attacker) {
    if (amount <= 0) return 0;
    const bool inner = DamageFlags::IsInnerHit(flags);
    int pierce = 0;
    if (attacker && attacker->attributes)
        pierce = inner ? attacker->attributes->GetInnerPenetration()
                       : attacker->attributes->GetExternalPenetration();
    const int defence = inner ? attributes->GetInnerDefence() : attributes->GetExternalDefence();
    // A rebounded hit is the target's own force: no penetration helps it through.
    const int effective = distance == AttackDistance::Rebound ? defence : defence - pierce;
    // Defence has diminishing returns: an effective 50 halves the damage and 150 leaves a quarter.
    // The floor of 0 means that penetration beyond the target's defence adds nothing; defence 30
    // against penetration 40 counts as 0.
    const float e = F(std::max(effective, 0));
    float factor = 1.0f - e / (e + 50.0f);
    // ngPct and wgPct are plain multipliers, while hhlFSPct is a fraction added to 1 and touches
    // inner force only.
    if (inner)
        factor = factor * ngPct * (hhlFSPct + 1.0f);
    else
        factor = factor * wgPct;
    // The shield step below takes and returns a negative change, hence the two minus signs around
    // it.
    int taken = eng::ToInt(factor * F(amount));
    // Inner force passes the shield unless the hero learned to hold it there.
    if (!(flags & DamageFlags::IgnoreShield) &&
        (PerkSystem::IsBattleUnitWithFlags(this, PerkSystem::GetInstance().growthMask, 2) ||
         !(flags & DamageFlags::NeiGong)))
        taken = -AbsorbWithShield(-taken);
    return std::max(taken, 0);
}

bool Unit::SumPassiveThrowReactions(Throw* t) {
    if (!t) return false;
    // The sum visits each passive and does not stop at the first reaction, so all of them hear of
    // the throw. Opposite answers cancel out: 1 and -1 give false.
    int sum = 0;
    for (const auto& p : Passives(*this)) sum += p->OnThrowHit(*t);
    return sum > 0;
}

// ---------------------------------------------------------------------------------------------
// Hit points

void Unit::ChangeHp(int change, Unit* attacker, Skill* skill, bool showText, int flags,
                    AttackDistance distance) {
    // A unit without hit points accepts no further change. This keeps a second blow from running
    // Die again and keeps healing from reviving the fallen.
    if (!attributes || attributes->GetHp() <= 0) return;
    if (change == 0) {
        RefreshHpBar();
        return;
    }
    if (change > 0) {
        if (attributes->GetHp() >= attributes->GetMaxHp()) return;
        // Only human and animal bodies heal.
        if (ConfigFactory::IsNotHumanOrAnimal(*attributes)) return;
    } else {
        // Invincibility stops losses only; healing took the other branch and still goes through.
        if (invincibleTime > 0) return;
        // Tactical bodies only yield to inner force: at most the attacker's inner power.
        if (attributes->bodyKind == UnitCategory::Tactical) {
            // For a Tactical body a loss of 30 from an attacker with inner power 12 becomes 12,
            // while power 50 leaves it at 30. With no attacker, as in a fall, the loss becomes 0.
            if (!attacker) {
                change = 0;
            } else {
                const int power = attacker->attributes ? attacker->attributes->GetInnerPower() : 0;
                if (power < -change) change = -power;
            }
        }
    }
    // Passives may shrink, cancel or turn the change around, so everything below tests h and no
    // longer looks at change.
    int h = change;
    for (const auto& p : Passives(*this))
        if (!Skipped(flags, *p)) h = p->OnHpChange(h, showText, flags);
    if (h == 0) {
        RefreshHpBar();
        return;
    }
    if (h < 0) {
        // Blows make the picture flash, whereas losses at no distance spawn the hit effect on the
        // unit.
        if (distance != AttackDistance::None)
            StartHitFlash();
        else
            SpawnEffect(TemplateLibrary::Get().GetEffect(TemplateLibrary::kHitEffect), 1.0f, {},
                        true, true, 0);
        if (HumanAI* ai = humanAI.get()) ai->SetTargetIfNone(attacker);
        // The hero's death save: the fatal blow is turned aside once per battle.
        if (-h >= attributes->GetHp() && !deathSaveUsed &&
            PerkSystem::IsBattleUnitAttributesWithFlags(attributes.get(),
                                                        PerkSystem::GetInstance().combatMask, 4)) {
            deathSaveUsed = true;
            invincibleTime += 8;
            drainTime = 8 * BalanceConfig::gameSpeed;
            // With the blow set to 0, nothing is taken off below, the hurt cry stays silent and
            // the check at the end finds the unit alive.
            h = 0;
        }
    }
    BattleController* battle = BattleController::instance;
    // During a battle hjc scales healing and damage alike; without a battle the factor is 1.
    const float factor = battle ? battle->hjc : 1.0f;
    attributes->AddHp(eng::ToInt(factor * F(h)));
    if (h < 0 && IsBattleUnit(this)) TemplateLibrary::Get().PlayAudio(TemplateLibrary::kHurtAudio);

    // After a dodge the miss word is already over the unit, so no number is added to it.
    if (showText && (!attacker || !attacker->isMissTg)) {
        if (h > 0) {
            CombatTextManager::ShowNumber(&object(), FloatingTextType::Heal, h);
        } else if (skill || distance != AttackDistance::None) {
            const bool inner = DamageFlags::IsInnerHit(flags);
            // Crit is tested first, then inner force, then WaiGong. A critical inner hit therefore
            // shows as CriticalHitBk, a plain inner hit as HitBk, and a hit with none of these
            // flags stays Normal.
            FloatingTextType kind = FloatingTextType::Normal;
            if (flags & DamageFlags::Crit)
                kind = inner ? FloatingTextType::CriticalHitBk : FloatingTextType::CriticalHit;
            else if (inner)
                kind = FloatingTextType::HitBk;
            else if (flags & DamageFlags::WaiGong)
                kind = FloatingTextType::Hit;
            CombatTextManager::ShowNumber(&object(), kind, std::abs(h));
        } else {
            // Bleeding, poison and falls.
            CombatTextManager::ShowNumber(&object(), FloatingTextType::Bleeding, std::abs(h));
        }
    }
    RefreshHpBar();
    if (attributes->GetHp() > 0) return;
    Die(attacker);
}

// Plays the death, pays the reward and clears states and buffs, but leaves the unit in the scene;
// the tween's completion calls NotifyDead, which removes it. The reward goes to killer, the last
// recorded striker, while attacker is the source of the fatal change and may be null.
void Unit::Die(Unit* attacker) {
    if (bufferHandle) bufferHandle->OnUnitAction();
    SpawnEffect(TemplateLibrary::Get().GetEffect(TemplateLibrary::kDeathEffect), 2.0f, {}, true,
                true, 0);
    if (Unit* k = killer.get()) k->RewardKill(*attributes);
    ResetStatesAndBuffs();
    SetShadowVisible(false);

    // Either unit may be gone by the time the tween ends, so the callbacks hold handles and look
    // the units up again; a raw pointer could dangle.
    eng::Handle<Unit> self(this);
    eng::Handle<Unit> fatal(attacker);
    eng::Fracture* fracture = sprite ? sprite->GetComponent<eng::Fracture>() : nullptr;
    if (fracture) {
        fracture->Shatter();
        SetPhysicsEnabled(false);
        BattleController* battle = BattleController::instance;
        const eng::Vec3 at = transform().position();
        fracture->Explode({at.x, at.y}, battle ? battle->explosionForce : 0.0f);
        eng::Handle<eng::Fracture> pieces(fracture);
        // The notice waits for this tween, so the pieces stay until it completes and are deleted
        // just before the unit leaves its side.
        eng::Tweens::Rotate(&object(), 1.0f, 3.0f).OnComplete([self, fatal, pieces] {
            if (eng::Fracture* f = pieces.get()) f->DeleteFragments();
            if (Unit* u = self.get()) u->NotifyDead(fatal.get());
        });
    } else if (!IsBattleUnit(this)) {
        // A unit killed while an action is held (a dash strike) must still fall.
        ClearAction();
        PlayAction(ActionType::Death, false);
        eng::Tweens::Rotate(&object(), 1.0f, 3.0f).OnComplete([self, fatal] {
            if (Unit* u = self.get()) u->NotifyDead(fatal.get());
        });
    }
    // The hero without a picture to shatter stays where it fell and sends no notice.
}

// Ends a death once its tween is over: feeds the kill perks when the battle unit struck the fatal
// blow against one of the two named victims, then takes the unit off its side.
void Unit::NotifyDead(Unit* killerUnit) {
    BaseEntity::NotifyDead(killerUnit);
    if (killerUnit && killerUnit->attributes && IsBattleUnit(killerUnit) && attributes) {
        PerkSystem& perks = PerkSystem::GetInstance();
        if (attributes->name == kAttackPerkVictim &&
            PerkSystem::IsBattleUnitWithFlags(killerUnit, perks.killMask, 1)) {
            killerUnit->attributes->AddAttackBase(1);
            Toast(TextTable::GetText("unit_toast_kill_attack"));
        } else if (attributes->name == kInnerPowerPerkVictim &&
                   PerkSystem::IsBattleUnitWithFlags(killerUnit, perks.killMask, 2)) {
            killerUnit->attributes->AddInnerPowerBase(1);
            Toast(TextTable::GetText("unit_toast_kill_inner_power"));
        }
    }
    if (FSM* f = GetFSM()) f->ClearStates();
    if (Player* side = GetPlayer())
        side->RemoveUnit(*this);
    else
        scene().Destroy(&object());  // a unit on no side goes all the same
}

void Unit::RewardKill(UnitAttributes& dead) {
    // Both kinds of reward start from this value. For spirit stones a killReward of 10 in game
    // mode 2 pays 10 × 1.2 × 3 = 36.
    const float reward = F(dead.killReward) * 1.2f;
    if (dead.killRewardKind == RewardKind::LingShi) {
        auto data = PlayerData::GetInstance();
        const int stones = eng::ToInt(reward * F(data->gameMode + 1));
        data->spiritStones += stones;
        Toast(TextTable::GetText("unit_toast_spirit_stones") + std::to_string(stones));
    } else {
        const bool studious =
            PerkSystem::IsBattleUnitWithFlags(this, PerkSystem::GetInstance().growthMask, 1);
        exp += studious ? reward * 1.5f : reward;
        // One kill is worth one level at most; the rest waits for the next kill.
        if (exp >= expNol) {
            if (!IsDead())
                if (BattleController* battle = BattleController::instance)
                    if (BaseLayout* layout = battle->lvUpLayout.get()) layout->Open(true);
            // The old threshold is paid before it is raised: with exp 130 and expNol 100, 30
            // carries over and the next level needs 120.
            exp -= expNol;
            expNol += 20;
        }
    }
    if (dead.category == UnitCategory::Boss) DisplayObjectManager::GetInstance().SpawnRewardCard();
}

void Unit::StartHitFlash() {
    // An inactive unit cannot host the routine; marking it flashing would block every later flash.
    if (flashing || !object().activeInHierarchy() || object().IsDestroying()) return;
    flashing = true;
    StartRoutine(HitFlash(this));
}

// Flashes twice, 0.15 seconds on, 0.1 off and 0.15 on. The unit can be destroyed during a wait, so
// the routine keeps a handle and asks it again at each step. The lambda may capture the parameter
// by reference because a coroutine's parameters live in its own frame.
eng::Routine Unit::HitFlash(eng::Handle<Unit> unit) {
    auto flash = [&unit](float amount) {
        if (Unit* u = unit.get())
            if (eng::SpriteRenderer* s = u->skin.get()) s->SetMaterialFloat(kFlashProperty, amount);
    };
    flash(1);
    co_await eng::WaitSeconds(0.15);
    flash(0);
    co_await eng::WaitSeconds(0.1);
    flash(1);
    co_await eng::WaitSeconds(0.15);
    flash(0);
    // Only now can StartHitFlash start another flash; hits that land during the routine do not
    // restart it.
    if (Unit* u = unit.get()) u->flashing = false;
}

// ---------------------------------------------------------------------------------------------
// Set-up

void Unit::SetAttributes(std::shared_ptr<UnitAttributes> record) {
    // A null record unbinds the unit, after which DealDamage and ChangeHp return at once.
    if (!record) {
        attributes = nullptr;
        return;
    }
    skin = sprite;
    if (object().activeInHierarchy() && sprite)
        if (auto* fracture = sprite->GetComponent<eng::Fracture>()) fracture->Prepare();
    // Remembers the body's normal surface, which EndFloat restores after BeginFloat has replaced
    // it.
    if (eng::CapsuleCollider* body = phyCollider.get())
        renMaterial = {body->friction(), body->bounciness()};
    humanAI = GetComponent<HumanAI>();
    if (eng::Object* alert = object().FindChild(kAlertChild))
        alertCollider = alert->GetComponent<eng::BoxCollider>();
    if (eng::Object* range = object().FindChild(kAttackChild))
        atkCollider = range->GetComponent<eng::BoxCollider>();
    currActType = AttackPhase::Wait;
    attributes = record;
    // The handler is created once and bound again for later records, so those who share it keep
    // the same object.
    if (!bufferHandle) bufferHandle = std::make_shared<BuffHandler>();
    bufferHandle->BindUnit(*this);
    record->ResetForBattle(true);
    // Cleared so that nothing carries over from an earlier record; shjm at 0, for instance, means
    // DealDamage takes nothing off.
    bj = bjsh = xx = shjm = dao = jian = qiang = qt = st = gong = 0;
    record->AddAttackBonus(0);
    record->AddExternalDefenceBonus(0);
    record->AddAttackSpeedBonus(0);
    ChangeHp(0, nullptr, nullptr, true, DamageFlags::WaiGong, AttackDistance::None);
    record->AddInnerPowerBonus(0);
    // Skills are bound after the resets above, so the bonuses that binding adds are not wiped
    // again.
    BindSkills();
    if (Player* side = GetPlayer()) side->AddUnit(*this);
    if (Weapon* w = weapon.get()) w->BindUnit(this);
    // A shadow named by the template is kept; the child is looked up only when there is none.
    if (!shadow) shadow = object().FindChild(kShadowChild);
}

void Unit::BindSkills() {
    if (!attributes) return;
    const auto skills = attributes->skills;  // binding may add to the record's lists
    for (const auto& s : skills)
        if (s) s->Bind(*this);
}

// Returns true only when the unit already has this very skill object. A newly added skill gives
// false, as do a null one and one that is neither passive nor active, so the result must not be
// read as "added". Two separate objects of the same skill count as different.
bool Unit::AddSkill(const std::shared_ptr<Skill>& skill) {
    if (!skill) return false;
    if (auto passive = std::dynamic_pointer_cast<PassiveSkill>(skill)) {
        if (std::find(psvSkills.begin(), psvSkills.end(), passive) != psvSkills.end()) return true;
        psvSkills.push_back(passive);
    } else if (auto active = std::dynamic_pointer_cast<ActiveSkill>(skill)) {
        if (std::find(actSkills.begin(), actSkills.end(), active) != actSkills.end()) return true;
        actSkills.push_back(active);
    } else {
        return false;
    }
    // The skill is already in the unit's list when it is bound, so code run by Bind can find it
    // there.
    skill->Bind(*this);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Small operations

void Unit::UpdateAnimSpeed() {
    // An attack speed of 10 with atkAdd 0 plays at normal speed: 0.1 + 0.9 = 1.
    if (eng::Animator* a = animator.get(); a && attributes)
        a->SetSpeed(F(attributes->GetAttackSpeed()) * 0.01f + 0.9f + atkAdd);
}

// Can exceed 1 after a large reward, because RewardKill takes off one level's worth per kill.
float Unit::GetExpRatio() const {
    return exp / expNol;
}

void Unit::GrowBy(float step) {
    if (!atkTr) atkTr = object().FindChild(kAttackChild);
    eng::Object* range = atkTr.get();
    if (!range)
        throw std::logic_error("unit '" + name() + "' grows but has no '" + kAttackChild +
                               "' child");
    eng::BoxCollider* box = entityCollider.get();
    // The base size is taken once, at the first growth, recognised by a stored size that is still
    // about zero. Later calls scale from this base, so the growth adds up and does not compound.
    if (box &&
        baseColliderSize.x * baseColliderSize.x + baseColliderSize.y * baseColliderSize.y < 1e-10f)
        baseColliderSize = box->size();
    // A step of 5 adds 0.4, so a factor of 1 becomes 1.4 times the base size. The picture's scale
    // grows by 0.25 for the same step and the attack range's by 0.55.
    sizeFactor += step * 0.08f;
    const eng::Vec3 up{0, 0.2f, 0};
    if (eng::SpriteRenderer* picture = sprite.get()) {
        eng::Transform& t = picture->transform();
        t.SetLocalScale(t.localScale() + eng::Vec3{1, 1, 1} * (step * 0.05f));
        t.Translate(up);
    }
    if (box) {
        box->SetSize(baseColliderSize * sizeFactor);
        // The offset moves by the same 0.3 on each call whatever the step, unlike the size, which
        // is worked out afresh.
        box->SetOffset(box->offset() + eng::Vec2{0, 0.3f});
    }
    range->transform().SetLocalScale(range->transform().localScale() +
                                     eng::Vec3{1, 1, 1} * (step * 0.11f));
    range->transform().Translate(up);
    // A step of 1 adds 3. DealDamage reads the weight, so a heavier unit is thrown back less.
    if (attributes) attributes->AddWeight(eng::ToInt(2.0f * step) + 1);
}

void Unit::BeginFloat(const SurfaceMaterial& material) {
    if (eng::CapsuleCollider* body = phyCollider.get()) {
        body->SetFriction(material.friction);
        body->SetBounciness(material.bounciness);
    }
    if (eng::Rigidbody* r = rb.get()) r->SetGravityScale(0.1f);
    // Floats can overlap, so each call needs exactly one matching EndFloat; only the last one
    // restores the surface and the gravity.
    floatCount += 1;
}

void Unit::EndFloat() {
    floatCount -= 1;
    if (floatCount > 0) return;
    // A surplus EndFloat would leave a negative count and make the next float's end come out
    // wrong, so the count returns to 0.
    floatCount = 0;
    if (eng::CapsuleCollider* body = phyCollider.get()) {
        body->SetFriction(renMaterial.friction);
        body->SetBounciness(renMaterial.bounciness);
    }
    if (eng::Rigidbody* r = rb.get()) r->SetGravityScale(1.0f);
}

// Switches the mark, not the invincibility itself; Update shows the mark while invincibleTime is
// above 0. It is hidden here at once because Update no longer touches it when the setting is off.
void Unit::SetInvincible(bool show) {
    showInvincibleMark = show;
    if (!show)
        if (eng::Object* mark = wudiObj.get()) mark->SetActive(false);
}

void Unit::SetShadowVisible(bool visible) {
    if (eng::Object* s = shadow.get()) s->SetActive(visible);
}

void Unit::ResetStatesAndBuffs() {
    if (FSM* f = GetFSM()) f->ClearStates();
    if (bufferHandle) bufferHandle->ClearEffects();
}

// ---------------------------------------------------------------------------------------------
// Frame

void Unit::SetFaceLeft(bool left) {
    UnitBase::SetFaceLeft(left);
    // The shield's flag is the opposite of the unit's. During Attack3 the shield keeps its
    // direction even if the unit turns.
    if (auto* shield = dynamic_cast<WeaponShield*>(currentWeapon.get()))
        if (shield->currentAction != ActionType::Attack3) shield->SetFaceLeft(!left);
}

void Unit::Update() {
    BaseEntity::Update();
    if (eng::Object* mark = wudiObj.get(); mark && showInvincibleMark)
        mark->SetActive(invincibleTime > 0);
    // About once a real second: the battle runs at the game speed, so a tick is that many
    // seconds of scaled time.
    if (tickTimer > BalanceConfig::gameSpeed) UnitTick();
    // The test is on the downward speed, so a unit rising fast does not enter the drop state.
    if (eng::Rigidbody* r = rb.get(); r && r->velocity().y < -20.0f)
        if (FSM* f = GetFSM()) f->EnterDropState();
    tickTimer += eng::Time::deltaTime;
    // Lets go of the partner when it is inactive or when its AI chases somebody else. A partner
    // whose AI has no target stays linked.
    if (BaseEntity* other = interactiveEntity.get()) {
        if (!other->object().activeInHierarchy()) {
            interactiveEntity.reset();
        } else if (HumanAI* ai = other->GetComponent<HumanAI>()) {
            Unit* chased = ai->target.get();
            if (chased && chased != this) interactiveEntity.reset();
        }
    }
    // Passives and buffs advance every frame, unlike the cooldowns, regeneration and shield, which
    // move only in UnitTick.
    for (const auto& p : Passives(*this)) p->Tick();
    if (bufferHandle) bufferHandle->UpdateEffects();
}

void Unit::UnitTick() {
    // Both timers count ticks, not frames, and stop at 0, so a remainder of 0.5 ends at 0 and not
    // below.
    invincibleTime = std::max(invincibleTime - 1.0f, 0.0f);
    drainTime = std::max(drainTime - 1.0f, 0.0f);
    tickTimer = 0;
    const eng::Vec3 at = transform().position();
    transform().SetPosition({at.x, at.y, at.y});  // lower units are drawn in front
    // A copy, so the walk stays valid if a cooldown step leads to a skill being added or dropped.
    const auto skills = actSkills;
    for (const auto& s : skills)
        if (s) s->AddCooldown(-1);
    // The timers, drawing order and cooldowns above run even without a record; regeneration and
    // the shield need one.
    if (!attributes) return;
    if (const int regen = attributes->GetHpRegen(); regen > 0)
        ChangeHp(regen, nullptr, nullptr, true, DamageFlags::WaiGong, AttackDistance::None);
    // The argument is the present hudun plus a hundredth of the maximum: 50 held with a maximum of
    // 200 asks for 52.
    if (const int maxShield = attributes->GetMaxShield(); maxShield > 0)
        RaiseShield(eng::ToInt(F(maxShield) * 0.01f + F(hudun)));
}

void Unit::OnDisable() {
    // The flash routine stops with the object; leave the picture clean and ready to flash.
    if (flashing) {
        flashing = false;
        if (eng::SpriteRenderer* s = skin.get()) s->SetMaterialFloat(kFlashProperty, 0);
    }
}

void Unit::OnDestroy() {
    isDestroy = true;
}

// The base class reads its own fields first. The quoted names are keys of the template data, so
// renaming a member must leave them unchanged.
void Unit::Read(eng::FieldReader& f) {
    UnitBase::Read(f);
    f.Field("throwPrefab", throwPrefab);
    f.Field("atkEffectPrefab", atkEffectPrefab);
    f.Field("mountPos", mountPos);
    f.Field("mountPos2", mountPos2);
    f.Field("mountPos3", mountPos3);
    f.Field("mountPos4", mountPos4);
    f.Field("weapon2", weapon2);
    f.Field("shadow", shadow);
    f.Field("hhlFSPct", hhlFSPct);
    f.Field("walkAdd", walkAdd);
    f.Field("atkAdd", atkAdd);
    f.Field("isFly", isFly);
    f.Field("weapon", weapon);
    f.Field("wudiObj", wudiObj);
    f.Field("showInvincibleMark", showInvincibleMark);
}
