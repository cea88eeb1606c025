/*
 * Runs a held charge that ends in one of two ways. BeginCast raises the shield and sets charging_,
 * and Tick grows the shield and counts the time. EndCast then throws it, or OnStateExit destroys
 * it; whichever comes first clears charging_, so the other skips its shield work. The shield is
 * held by handle because it can vanish during the charge, and each step copes with that.
 */
#include "skills/active/skill_ju_dun.hpp"

#include "battle/battle_controller.hpp"
#include "combat/states/fsm.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/equipment_item.hpp"
#include "core/game_util.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "effects/entities/shield.hpp"
#include "effects/entities/spawn_kind.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "skills/active/skill_icon.hpp"

JIANGHU_LEVEL_DESCRIBER(dun, [](int level) { return SkillJuDun::DescriptionFor(level); });

SkillJuDun::SkillJuDun() {
    chargeTime = 6;
    chargeZoom = 15;
    energyNeeded = 140;
    icon = LibraryImage(kIcon);
}

std::string SkillJuDun::DescriptionFor(int level) {
    const std::string& suffix = TextTable::GetText("skill_weapon_pct_suffix");
    // At level 2 the text gets 400 and 60 with the suffix, and a charge time of 7.
    return GameUtil::FormatHighlighted(
        TextTable::GetText(kDescriptionKey), std::to_string(level * 200) + suffix,
        std::to_string(level * 30) + suffix, ChargeTimeForLevel(level));
}

bool SkillJuDun::IsPlayerCast() const {
    const BattleController* battle = BattleController::instance;
    return battle && owner && battle->btlUnit.get() == owner.get();
}

bool SkillJuDun::BeginCast(Unit* castTarget) {
    ActiveSkill::BeginCast(castTarget);
    Unit* caster = owner.get();
    if (!caster) return false;
    isReady = false;
    chargeElapsed = 0;
    chargeTime = static_cast<float>(ChargeTimeForLevel(level));
    caster->invincibleTime += kInvincible;
    // EndCast puts the caster back on this spot at the release.
    castPosition = caster->transform().position();
    // A shield of an earlier cast still in front of the caster (never thrown) is not this one.
    if (Shield* old = shield.get()) old->scene().Destroy(&old->object());
    Shield* made = SpawnKind<Shield>(caster->scene(), SkillEntity::kShield, castPosition, "Shield");
    shield = made;
    caster->SetActionPose(1);
    charging_ = true;
    if (made) {
        made->Bind(*caster, shared_from_this());
        PlaceShield();
        // Tick works from this starting size on every step, so the growth does not compound.
        shieldBaseScale = made->transform().localScale();
    }
    if (Weapon* w = caster->currentWeapon.get()) w->SetVisible(false);
    if (FSM* machine = caster->GetFSM()) machine->canChangeWP = false;
    return true;
}

void SkillJuDun::PlaceShield() {
    Unit* caster = owner.get();
    Shield* s = shield.get();
    if (!caster || !s) return;
    eng::Vec3 at = caster->transform().position();
    at.x += static_cast<float>(caster->faceX) * kInFront;
    at.y += caster->GetHeight() * 0.5f;
    s->transform().SetPosition(at);
    const auto& children = s->object().children();
    if (!children.empty())
        if (auto* picture = children.front()->GetComponent<eng::SpriteRenderer>())
            picture->SetFlipX(caster->faceX > 0);
}

void SkillJuDun::Tick() {
    if (!charging_) return;
    if (chargeElapsed < chargeTime) {
        // A shield destroyed meanwhile is forgotten; the charge goes on without it.
        if (Shield* s = shield.get()) {
            // With a base scale of 1, five seconds of charge give 1 + 5 * 0.3 = 2.5 on each axis.
            const float grown = chargeElapsed * kGrowth;
            s->transform().SetLocalScale(
                {shieldBaseScale.x + grown, shieldBaseScale.y + grown, shieldBaseScale.z + grown});
        }
        chargeElapsed += eng::Time::deltaTime;
    }
    // Nobody holds a button for a computer-controlled caster: a full charge lets go.
    if (chargeElapsed >= chargeTime && !IsPlayerCast())
        if (Unit* caster = owner.get())
            if (FSM* machine = caster->GetFSM()) machine->CancelSkill();
}

void SkillJuDun::OnDirectionInput(int direction) {
    Unit* caster = owner.get();
    if (!caster) return;
    // Direction 1 means left; any other value turns the caster right. The shield is placed
    // afterwards because its position depends on faceX.
    caster->SetFaceLeft(direction == 1);
    PlaceShield();
}

void SkillJuDun::StandDown() {
    Unit* caster = owner.get();
    if (!caster) return;
    caster->SetActionPose(0);
    if (Weapon* w = caster->currentWeapon.get()) w->SetVisible(true);
    if (FSM* machine = caster->GetFSM()) machine->canChangeWP = true;
}

void SkillJuDun::EndCast() {
    ActiveSkill::EndCast();
    if (!charging_) return;
    charging_ = false;
    Unit* caster = owner.get();
    if (!caster) return;
    caster->SetActionPose(0);
    caster->transform().SetPosition(castPosition);
    Shield* s = shield.get();
    // The handle is dropped before the throw, so the next BeginCast does not mistake a shield
    // still in flight for a leftover and destroy it.
    shield = nullptr;
    if (!s || s->object().IsDestroying()) {
        // Nothing to throw: nothing comes back to end a flight, so nothing starts one.
        StandDown();
        return;
    }
    FSM* machine = caster->GetFSM();
    // The old canMoveAtk is saved on the shield before it is overwritten below; in the other order
    // the saved value would be lost.
    s->ownerCanMoveAtk = machine ? machine->canMoveAtk : false;
    // A charge of 6 seconds gives a distance of 38 and a hover of 13. StandDown is not called on
    // this path, so the weapon stays hidden and weapon change stays blocked when the shield
    // leaves.
    s->StartMove(TravelFor(chargeElapsed), HoverFor(chargeElapsed));
    if (machine) machine->canMoveAtk = true;
    caster->qhAtkSkillType = SkillKind::JuDun;
    if (UnitAttributes* a = caster->attributes.get()) {
        // The gain is added to the points already held: level 2, an external defence of 50 and 10
        // points held give 10 + 200 = 210.
        caster->RaiseShield(caster->hudun + level * 200 * a->GetExternalDefence() / 100);
        s->addVal =
            static_cast<int>(static_cast<float>(a->GetInnerDefence() * level * 30) / 100.0f);
    }
    // The shield carries the same amount in addVal as the caster receives here: an inner defence
    // of 50 at level 2 gives 30.
    caster->AddAttackBonus(s->addVal);
    eng::Audio::Play(kSound, 0.5f);
}

void SkillJuDun::OnStateExit() {
    ActiveSkill::OnStateExit();
    // Runs again every frame while the caster lies dead: only a charge still held is undone.
    if (!charging_) return;
    charging_ = false;
    if (Shield* s = shield.get()) s->scene().Destroy(&s->object());
    shield = nullptr;
    StandDown();
    isReady = true;
}
