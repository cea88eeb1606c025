/*
 * Fires flying swords in pairs from a running-list entry that outlives the cast. BeginCast fills
 * targets from the box and sets the number of volleys, OnSpellStart joins the list and copies the
 * enemy side into enemyList, and UpdateRunning counts the volleys down in game time. DrawTarget
 * picks from targets first and turns to enemyList when none of those lives.
 */
#include "skills/active/skill_wjj.hpp"

#include <algorithm>

#include "battle/battle_controller.hpp"
#include "combat/states/fsm.hpp"
#include "combat/throws/throw_bjfj.hpp"
#include "core/equipment_item.hpp"
#include "core/game_util.hpp"
#include "core/player_registry.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "effects/passive/perk_throw.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "skills/active/skill_icon.hpp"

JIANGHU_LEVEL_DESCRIBER(jian, [](int level) { return SkillWJJ::DescriptionFor(level); });

namespace {

// A handle may still lead to a unit that is dead or flagged isDestroy, so reaching it is not
// enough.
bool Living(const eng::Handle<Unit>& h) {
    Unit* u = h.get();
    return u && !u->isDestroy && !u->IsDead();
}

}  // namespace

SkillWJJ::SkillWJJ() {
    energyNeeded = 150;
    icon = LibraryImage(kIcon);
}

std::string SkillWJJ::DescriptionFor(int level) {
    // The first number is the total of swords, two for each of Volleys(level): level 3 shows 72
    // for 36 volleys. The second is the percentage in DamagePerSword, here 100. A change to either
    // formula has to be made here as well.
    return GameUtil::FormatHighlighted(
        TextTable::GetText(kDescriptionKey), std::to_string(level * 4 + 60),
        std::to_string(level * 20 + 40) + TextTable::GetText("skill_weapon_pct_suffix"));
}

int SkillWJJ::DamagePerSword(int level, int attack) {
    // The fraction is cut off: level 1 with an attack of 33 gives 60 × 33 / 100 = 19.8, so 19.
    return static_cast<int>(static_cast<float>((level * 20 + 40) * attack) / 100.0f);
}

void SkillWJJ::Search() {
    SearchTargetsInBox(kBoxX, kBoxY, true);
}

bool SkillWJJ::BeginCast(Unit* castTarget) {
    ActiveSkill::BeginCast(castTarget);
    Unit* caster = owner.get();
    if (!caster) return false;
    Search();
    if (targets.empty()) return false;
    volleyTimer = 0;
    // Set, not added: a second cast during the volleys starts the count afresh.
    volleysLeft = Volleys(level);
    caster->PlayAction(ActionType::Spell2, false);
    if (BattleController* battle = BattleController::instance) battle->ZoomCamera();
    // Added to whatever time is left, so it does not shorten a longer protection.
    caster->invincibleTime += kInvincible;
    return true;
}

void SkillWJJ::OnSpellStart() {
    Unit* caster = owner.get();
    if (!caster) return;
    if (FSM* machine = caster->GetFSM()) {
        std::shared_ptr<Skill> self = shared_from_this();
        // A second cast while the first still fires goes on in the one entry.
        if (std::find(machine->ssks.begin(), machine->ssks.end(), self) == machine->ssks.end())
            machine->ssks.push_back(self);
    }
    // Cleared first, so that without an enemy side no units from an earlier cast remain.
    enemyList.clear();
    if (auto* side = PlayerRegistry::GetInstance().GetEnemyUnits(*caster)) enemyList = *side;
}

void SkillWJJ::LeaveRunningList() {
    Unit* caster = owner.get();
    FSM* machine = caster ? caster->GetFSM() : nullptr;
    if (!machine) return;
    const Skill* self = this;
    std::erase_if(machine->ssks,
                  [self](const std::shared_ptr<Skill>& s) { return s.get() == self; });
}

void SkillWJJ::UpdateRunning() {
    volleyTimer += eng::Time::deltaTime;
    // The entry is dropped on the update after the last volley, not by that volley itself.
    if (volleysLeft <= 0) {
        LeaveRunningList();
        return;
    }
    if (volleyTimer <= kVolleyGap) return;
    --volleysLeft;
    // Set to zero instead of reduced by the gap, so a long frame fires one volley and does not
    // catch up on others. The volley is already counted, even if no target turns up below.
    volleyTimer = 0;
    // The box is searched again only when the list has run empty. A list holding just dead units
    // passes this test; DrawTarget then empties it and uses the enemy side, and the next volley
    // searches anew.
    if (targets.empty()) Search();
    if (targets.empty()) return;
    FireVolley();
}

Unit* SkillWJJ::DrawTarget() {
    // The dead and the gone leave the box's list first, so a draw always finds a living unit.
    std::erase_if(targets, [](const eng::Handle<Unit>& h) { return !Living(h); });
    if (!targets.empty()) {
        const int at = eng::Random::Range(0, static_cast<int>(targets.size()));
        return targets[static_cast<std::size_t>(at)].get();
    }
    std::vector<Unit*> living;
    for (const eng::Handle<Unit>& h : enemyList)
        if (Living(h)) living.push_back(h.get());
    if (living.empty()) return nullptr;
    const int at = eng::Random::Range(0, static_cast<int>(living.size()));
    return living[static_cast<std::size_t>(at)];
}

void SkillWJJ::FireVolley() {
    Unit* caster = owner.get();
    if (!caster) return;
    // Read for each volley, so a change of attack between volleys counts for the swords still to
    // come.
    const int attack = caster->attributes ? caster->attributes->GetAttack() : 0;
    eng::Vec3 at = caster->transform().position();
    at.y += kAbove;
    for (int i = 0; i < 2; ++i) {
        // Each sword draws for itself, so a pair may split up or go for the same enemy.
        Unit* target = DrawTarget();
        if (!target) return;
        auto* sword = SpawnPerkThrow<ThrowBJFJ>(caster->scene(), kSwordSlot, at, "ThrowBJFJ");
        if (!sword) return;
        // One sword a volley is heard.
        if (i == 0)
            if (auto* sound = sword->GetComponent<eng::AudioSource>()) sound->SetEnabled(false);
        sword->damage = DamagePerSword(level, attack);
        sword->LaunchAt(caster, target);
    }
}
