/*
 * Keeps what the kinds of skill entity share: the owner, the skill and the list of units inside.
 * Derived kinds call the base entry and exit handlers to maintain that list and use the target
 * tests to choose whom to affect. Owner and skill are held without keeping them alive, so the
 * owner is looked up anew at each test and each hit.
 */
#include "effects/entities/skill_entity.hpp"

#include <algorithm>

#include "battle/battle_controller.hpp"
#include "core/balance_config.hpp"
#include "core/game_util.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/core/time.hpp"
#include "skills/skill.hpp"

JIANGHU_COMPONENT(SkillEntity);

void SkillEntity::Bind(Unit& ownerUnit, std::shared_ptr<Skill> fromSkill) {
    owner = &ownerUnit;
    skill = fromSkill;
    SetPlayer(ownerUnit.GetPlayer());
}

void SkillEntity::OnEntityEnter(BaseEntity* other) {
    // Duplicates are let in; a kind that must strike a unit once looks through the list before
    // calling this.
    if (auto* unit = dynamic_cast<Unit*>(other)) targets.push_back(unit);
}

void SkillEntity::OnEntityExit(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit) return;
    // By identity: the unit may be in the middle of its own destruction.
    auto it = std::find_if(targets.begin(), targets.end(),
                           [unit](const eng::Handle<Unit>& h) { return h.key() == unit; });
    if (it != targets.end()) targets.erase(it);
}

std::vector<eng::Handle<Unit>>& SkillEntity::GetTargets() {
    // The caller gets the live list and not a copy, so entries and exits during a walk change it
    // under the caller's hands.
    std::erase_if(targets, [](const eng::Handle<Unit>& h) { return !h; });
    return targets;
}

bool SkillEntity::IsValidEnemy(Unit& unit) {
    Unit* self = owner.get();
    return self && GameUtil::IsValidEnemyTarget(*self, &unit);
}

bool SkillEntity::IsEnemy(Unit& unit) {
    Unit* self = owner.get();
    return self && GameUtil::IsEnemy(*self, unit);
}

bool SkillEntity::IsOtherSide(Unit& unit) {
    Unit* self = owner.get();
    // A unit on the owner's side fails even when it is not the owner, and an invincibleTime of
    // exactly 0 counts as open to hits.
    return self && unit.GetPlayer() != self->GetPlayer() && unit.invincibleTime <= 0;
}

bool SkillEntity::IsBattleUnit(const Unit& unit) const {
    const BattleController* battle = BattleController::instance;
    // With no battle running, no unit passes.
    return battle && battle->btlUnit.get() == &unit;
}

void SkillEntity::DealDamage(Unit& unit, int amount, int hitFlags, AttackDistance distance) {
    unit.DealDamage(owner.get(), amount, hitFlags, distance, nullptr, nullptr);
}

float SkillEntity::GameDeltaTime() {
    return eng::Time::deltaTime;
}

float SkillEntity::RealDeltaTime() {
    // At a gameSpeed of 2, a frame of 0.04 game seconds counts as 0.02 real ones. gameSpeed must
    // not be zero.
    return eng::Time::deltaTime / BalanceConfig::gameSpeed;
}

const eng::TemplateRef& SkillEntity::SlotTemplate(int slot) {
    // The slot constants are positions in this list, so reordering the templates means changing
    // the constants too.
    return TemplateLibrary::Get().GetSkEntity(slot);
}

eng::Object* SkillEntity::SpawnFromSlot(eng::Scene& scene, int slot, eng::Vec3 position,
                                        eng::Object* parent) {
    // The copy is made by the template's name, so the slot serves only to find that name.
    return scene.Instantiate(SlotTemplate(slot).name, position, 0, parent);
}

void SkillEntity::Read(eng::FieldReader& f) {
    BaseEntity::Read(f);
    f.Field("areaDestroy", areaDestroy);
}
