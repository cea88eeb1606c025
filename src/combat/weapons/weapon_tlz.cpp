/*
 * Discharges a staff into a random enemy in range and lets the bolt leap on. Discharge is tried
 * when an enemy enters and again from Update once the cool-down has run out. It resets strikesLeft
 * and struckUnits, then StrikeUnit and ChainFrom call each other until no strikes or reachable
 * units are left; both rely on those two fields to stop. Slows are handed to the battle controller
 * to be given back, and TurnOffLater changes the picture afterwards.
 */
#include "combat/weapons/weapon_tlz.hpp"

#include <algorithm>
#include <cmath>

#include "battle/battle_controller.hpp"
#include "core/attack_distance.hpp"
#include "core/damage_flags.hpp"
#include "core/game_util.hpp"
#include "core/player_registry.hpp"
#include "core/template_library.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/animation/tween.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/line_effect.hpp"
#include "engine/render/sprite_asset.hpp"
#include "engine/render/sprite_renderer.hpp"

JIANGHU_COMPONENT(WeaponTLZ);
JIANGHU_LEVEL_DESCRIBER(zhang, [](int level) { return WeaponTLZ::GetDescription(level); });

// Level 2 gives 160, 20 and 20. These repeat the formulas in Discharge and StrikeUnit and must
// change with them.
std::string WeaponTLZ::GetDescription(int level) {
    const std::string& suffix = TextTable::GetText("wp_pct_suffix");
    return GameUtil::FormatHighlighted(TextTable::GetText("wp_tlz_desc"),
                                       std::to_string(level * 30 + 100) + suffix,
                                       std::to_string(level * 5 + 10) + suffix,
                                       std::to_string(level * 5 + 10) + suffix);
}

void WeaponTLZ::OnRangeEnter(eng::Collider* collider) {
    if (!collider) return;
    Unit* u = collider->object().GetComponent<Unit>();
    Unit* owner = mUnit.get();
    if (!u || !owner || !GameUtil::IsValidEnemyTarget(*owner, u)) return;
    inRangeUnits.push_back(u);
    Discharge();
}

void WeaponTLZ::OnRangeExit(eng::Collider* collider) {
    if (!collider) return;
    Unit* u = collider->object().GetComponent<Unit>();
    if (!u) return;
    auto it = std::find_if(inRangeUnits.begin(), inRangeUnits.end(),
                           [u](const eng::Handle<Unit>& h) { return h.key() == u; });
    if (it != inRangeUnits.end()) inRangeUnits.erase(it);
}

void WeaponTLZ::Discharge() {
    if (cooldownLeft > 0 || inRangeUnits.empty()) return;
    // The cool-down is set before the strike, so a range callback raised during it finds the staff
    // uncharged.
    cooldownLeft = atkInterval;
    const int at = eng::Random::Range(0, static_cast<int>(inRangeUnits.size()));
    // A pick that is gone spends the cool-down all the same.
    Unit* u = inRangeUnits[static_cast<std::size_t>(at)].get();
    if (!u) {
        inRangeUnits.erase(inRangeUnits.begin() + at);
        return;
    }
    SetFaceLeft(transform().position().x > u->transform().position().x);
    if (eng::SpriteRenderer* s = sprite.get()) {
        // A shake still running settles first, so that shakes never drift the picture.
        eng::Tweens::KillAll(&s->object(), true);
        eng::Tweens::ShakePosition(&s->object(), 2, {2, 2, 0}, 10, 90, true);
    }
    strikesLeft = count;
    // A dead pick has already cost the cool-down and the shake, but it draws no bolt.
    if (u->IsDead()) return;
    struckUnits.clear();
    Unit* owner = mUnit.get();
    const int power = owner && owner->attributes ? owner->attributes->GetInnerPower() : 0;
    // With lv 2 and inner power 50 the first hit is 160 * 50 / 100 = 80.
    StrikeUnit(*this, *u, eng::ToInt(static_cast<float>((lv * 30 + 100) * power) / 100.0f));
    if (eng::Object* root = rootObj.get())
        if (auto* a = root->GetComponent<eng::AudioSource>()) a->Play();
    TurnOffLater();
}

// The target is recorded and strikesLeft lowered before anything else, because the nested
// ChainFrom reads both to avoid a second hit and to know when to stop.
void WeaponTLZ::StrikeUnit(BaseEntity& source, Unit& target, int damage) {
    struckUnits.push_back(&target);
    strikesLeft -= 1;
    // The hit may remove the target, so it is looked up again through this handle before the bolt
    // leaps on.
    eng::Handle<Unit> b = &target;
    eng::Object* bolt = nullptr;
    if (TemplateLibrary* lib = TemplateLibrary::instance) {
        bolt = scene().Instantiate(lib->GetEffect(TemplateLibrary::kLightningLine).name);
        const eng::Vec3 pa = source.transform().position();
        const eng::Vec3 pb = target.transform().position();
        bolt->transform().SetPosition({(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, 0});
        if (auto* line = bolt->GetComponentInChildren<eng::LineEffect>()) {
            line->SetEnds(&source.object(), &target.object(), {0, 0.25f * source.GetHeight(), 0},
                          {0, 0.25f * target.GetHeight(), 0});
            line->SetWidthMultiplier(kBoltWidth);
        }
    }
    Unit* owner = mUnit.get();
    const int share = lv * 5 + 10;
    int slowMove = 0, slowPace = 0;
    if (UnitAttributes* a = target.attributes.get()) {
        // The slow is a share of the base value, so overlapping slows do not change each other's
        // size: a base of 50 at lv 2 loses 10. The exact amounts go to RestoreLater, so what is
        // given back can match what was taken.
        slowMove = eng::ToInt(static_cast<float>(a->moveSpdBase * share) / 100.0f);
        slowPace = eng::ToInt(static_cast<float>(a->spdBase * share) / 100.0f);
        a->AddMoveSpeedBonus(-slowMove);
        a->AddAttackSpeedBonus(-slowPace);
    }
    if (BattleController* bc = BattleController::instance)
        bc->StartRoutine(BattleController::RestoreLater(b, bolt, this, slowMove, slowPace));
    else if (bolt)
        scene().Destroy(bolt);
    // The inner defence loss is for good.
    if (owner && owner->attributes && target.attributes) {
        // The loss is measured on the owner's inner defence, not the target's: 50 at lv 2 costs
        // the target 10. It is applied before the hit below.
        const int loss = eng::ToInt(
            static_cast<float>(owner->attributes->GetInnerDefence() * share) / 100.0f);
        target.attributes->AddInnerDefenceBonus(-loss);
    }
    target.DealDamage(owner, damage, DamageFlags::NeiGong, AttackDistance::Far, nullptr, nullptr);
    if (Unit* still = b.get()) ChainFrom(*still, eng::ToInt(static_cast<float>(damage) * 0.8f));
}

// Leaps go deep first, and the loop then resumes from the same unit with the same damage. With
// count 4 and a first hit of 100 on A, B near A takes 80 and C near B takes 64; if nothing else is
// near C or B, D near A takes 80.
void WeaponTLZ::ChainFrom(Unit& last, int damage) {
    Unit* owner = mUnit.get();
    if (!owner) return;
    std::vector<eng::Handle<Unit>>* side = PlayerRegistry::GetInstance().GetEnemyUnits(*owner);
    if (!side) return;
    // A strike may take a unit off its side: walk a copy.
    const std::vector<eng::Handle<Unit>> units = *side;
    eng::Handle<Unit> from = &last;
    for (const eng::Handle<Unit>& h : units) {
        if (strikesLeft <= 0) return;
        Unit* u = h.get();
        Unit* a = from.get();
        // The owner and the source are looked up again on each turn, as a nested strike may have
        // removed them.
        owner = mUnit.get();
        if (!u || !a || !owner) continue;
        const eng::Vec3 pu = u->transform().position(), pa = a->transform().position();
        if (std::hypot(pu.x - pa.x, pu.y - pa.y) >= range) continue;
        if (!GameUtil::IsValidEnemyTarget(*owner, u)) continue;
        if (std::find(struckUnits.begin(), struckUnits.end(), h) != struckUnits.end()) continue;
        StrikeUnit(*a, *u, damage);
    }
}

void WeaponTLZ::TurnOffLater() {
    // An inactive object cannot be relied on to run a routine, so the spent picture is shown at
    // once.
    if (object().activeInHierarchy())
        StartRoutine(Off(this));
    else
        ShowSprite(spOff);
}

eng::Routine WeaponTLZ::Off(eng::Handle<WeaponTLZ> self) {
    co_await eng::WaitSeconds(kOffSeconds);
    if (WeaponTLZ* w = self.get()) w->ShowSprite(w->spOff);
}

void WeaponTLZ::ShowSprite(const std::string& name) {
    eng::SpriteRenderer* s = sprite.get();
    // Update asks for spOn on frame after frame while the staff is charged, so a picture already
    // shown is not set again. An empty name leaves the picture as it is.
    if (s && !name.empty() && s->spriteName() != name) s->SetSprite(name);
}

// Plain frame time: the staff's cool-down does not follow the battle's speed.
void WeaponTLZ::Update() {
    FollowSecondMount();
    cooldownLeft -= eng::Time::deltaTime;
    // While charged, the timer drops just below 0 with each frame's time and is put back to 0, so
    // enemies already in range are tried again without a new entry.
    if (cooldownLeft < 0) {
        ShowSprite(spOn);
        cooldownLeft = 0;
        Discharge();
    }
}

void WeaponTLZ::Read(eng::FieldReader& f) {
    Weapon::Read(f);
    for (auto [field, value] : {std::pair{"spOn", &spOn}, std::pair{"spOff", &spOff}}) {
        f.Field(field, *value);
        // An empty name is accepted because ShowSprite ignores it.
        if (!value->empty() && !eng::SpriteAsset::Exists(*value))
            f.Fail(field, "names no sprite '" + *value + "'");
    }
    f.Field("range", range);
    // A range that is not a number would make the distance test in ChainFrom false for every unit,
    // and the bolt would leap any distance.
    if (!std::isfinite(range) || range < 0) f.Fail("range", "must be a finite distance, 0 or more");
    f.Field("count", count);
}
