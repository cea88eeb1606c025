/*
 * Holds a unit's shield, hit-point bar, still poses and counted named effects, and forwards
 * attribute work to a record that may be absent; getters then fall back to what the unit itself
 * holds, and bonus adds do nothing. Damage reaches the shield as a negative change, and the caller
 * applies the remainder that comes back. No method here redraws the length of the bar by itself,
 * so RefreshHpBar has to follow a change of hit points.
 */
#include "core/unit_base.hpp"

#include <algorithm>
#include <limits>

#include "battle/ui/combat_text_manager.hpp"
#include "core/player_registry.hpp"
#include "engine/animation/animator.hpp"
#include "engine/core/numeric.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"

bool UnitBase::IsDead() const {
    // GetHp may lower stored hit points to the maximum; this const method can still call it
    // because the pointer's constness does not reach the record.
    return !attributes || attributes->GetHp() <= 0;
}

void UnitBase::SetPlayer(Player* side) {
    // Comes first because the colour is looked up from GetPlayer.
    BaseEntity::SetPlayer(side);
    RefreshHpBarColor();
}

void UnitBase::RefreshHpBarColor() {
    eng::Object* inside = hpPrigressInside.get();
    if (!inside) return;
    if (auto* picture = inside->GetComponent<eng::SpriteRenderer>())
        picture->SetColor(PlayerRegistry::GetInstance().GetSideColor(GetPlayer()));
}

void UnitBase::RefreshHpBar() {
    eng::Object* inside = hpPrigressInside.get();
    if (!inside || !attributes) return;
    eng::Transform& t = inside->transform();
    // Read before the maximum is compared: GetHp has already cut any excess, so the ratio cannot
    // pass 1. With 30 of 120 points the inner bar gets an x scale of 0.25.
    int hp = attributes->GetHp();
    if (hp <= 0) t.SetLocalScale({0, 0, 0});
    int maxHp = attributes->GetMaxHp();
    float ratio = maxHp > 0 ? static_cast<float>(hp) / static_cast<float>(maxHp) : 0.0f;
    eng::Vec3 s = t.localScale();
    t.SetLocalScale({ratio, s.y, s.z});
}

void UnitBase::RaiseShield(int amount) {
    if (hudun >= amount) return;
    hudun = amount;
    if (attributes) hudun = std::min(hudun, attributes->GetMaxShield());
}

int UnitBase::AbsorbWithShield(int change) {
    // The lowest int stands for an overflowed amount: nothing to absorb, and not negatable.
    if (change == std::numeric_limits<int>::min()) change = 0;
    // Without shield points the change passes through untouched.
    if (hudun <= 0) return change;
    int s = hudun;
    // Shield 30 and change -50 give -20 here, so the shield ends at 0, 30 is shown as absorbed and
    // -20 is returned. With change -10 the shield keeps 20 and 0 is returned.
    hudun = s + change;
    int absorbed = -change;
    if (hudun < 0) {
        hudun = 0;
        absorbed = s;
    }
    if (absorbed > 0) CombatTextManager::ShowNumber(&object(), FloatingTextType::Def, absorbed);
    return std::min(s + change, 0);
}

int UnitBase::GetCritRate() const {
    // The unit's own share is a fraction while the record counts in per cent: 0.25 adds 25 points.
    int own = eng::ToInt(bj * 100);
    return attributes ? attributes->GetCritRate() + own : own;
}

int UnitBase::GetAttack() const {
    return attributes ? attributes->GetAttack() : 0;
}

void UnitBase::AddAttackBonus(int amount) {
    // Without a record the amount is dropped, not kept for a record bound later.
    if (attributes) attributes->AddAttackBonus(amount);
}

void UnitBase::AddOuterDefenceBonus(int amount) {
    if (attributes) attributes->AddExternalDefenceBonus(amount);
}

void UnitBase::AddInnerPowerBonus(int amount) {
    if (attributes) attributes->AddInnerPowerBonus(amount);
}

void UnitBase::SetActionPose(int index) {
    // A dead unit keeps its last pose, and an empty pose list refuses every index, 0 included.
    // Asking for the current pose again does nothing.
    if (IsDead() || index == poseIndex || index < 0 ||
        static_cast<std::size_t>(index) >= actions.size())
        return;
    poseIndex = index;
    // Only the running pose is animated; a still pose would be overwritten by the clips.
    if (eng::Animator* anim = animator.get()) anim->SetEnabled(index == 0);
    if (eng::SpriteRenderer* picture = sprite.get())
        picture->SetSprite(actions[static_cast<std::size_t>(index)]);
}

void UnitBase::PlayWalkEffect() {
    SpawnEffect(walkEffectPrefab, 1, {}, false, false, 0);
}

void UnitBase::PlayJumpEffect() {
    SpawnEffect(jumpEffectPrefab, 0.5f, {}, false, false, 0);
}

std::shared_ptr<EffectUseRecord> UnitBase::AcquireEffect(const std::string& effectName,
                                                         std::vector<float> values) {
    // Each call must be paired with one ReleaseEffect of the same name, since only the use count
    // decides when the record leaves the map.
    auto it = effectDir.find(effectName);
    if (it != effectDir.end()) {
        it->second->useCount += 1;
        return it->second;
    }
    auto record = std::make_shared<EffectUseRecord>();
    record->values = std::move(values);
    record->useCount = 1;
    effectDir.emplace(effectName, record);
    return record;
}

std::shared_ptr<EffectUseRecord> UnitBase::ReleaseEffect(const std::string& effectName) {
    auto it = effectDir.find(effectName);
    if (it == effectDir.end()) return nullptr;
    // This copy keeps the record alive past the erase. After two acquires the first release leaves
    // a count of 1 and the record in place; the second returns it with 0, which tells the caller
    // that it has left.
    std::shared_ptr<EffectUseRecord> record = it->second;
    record->useCount -= 1;
    if (record->useCount <= 0) effectDir.erase(it);
    return record;
}

eng::UiRect* UnitBase::GetRectTransform() {
    // Looked up on first use and again whenever the handle is empty; the result may be null.
    if (!rectTransform_) rectTransform_ = GetComponent<eng::UiRect>();
    return rectTransform_.get();
}

void UnitBase::Awake() {
    BaseEntity::Awake();
    if (hpProgress) RefreshHpBarColor();
    // Both children are optional; if either is missing, tipText stays unset.
    if (eng::Object* panel = object().FindChild(kTipPanel))
        if (eng::Object* label = panel->FindChild(kTipLabel))
            tipText = label->GetComponent<eng::UiText>();
}

void UnitBase::Read(eng::FieldReader& f) {
    // The quoted names are the keys given to the reader, odd spellings included, so renaming a
    // member must leave its key alone. The attribute record is not among them.
    BaseEntity::Read(f);
    f.Field("unitName", unitName);
    f.Field("id", id);
    f.Field("hpProgress", hpProgress);
    f.Field("hpPrigressInside", hpPrigressInside);
    f.Field("sldHD", sldHD);
    f.Field("sldHDHP", sldHDHP);
    f.Field("expNol", expNol);
    f.Field("mianShang", mianShang);
    f.Field("zengShang", zengShang);
    f.Field("ngPct", ngPct);
    f.Field("wgPct", wgPct);
    f.Field("hudun", hudun);
    f.Field("actions", actions);
    f.Field("jumpEffectPrefab", jumpEffectPrefab);
    f.Field("walkEffectPrefab", walkEffectPrefab);
}
