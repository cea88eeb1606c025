/*
 * Runs the gourd's cycle from Charged to Open to Recharging and back. The range callbacks keep
 * targetsInRange; a new enemy calls On, which opens a charged gourd and starts OpenPeriod, whose
 * end calls Close. Update counts the recharge down and reopens at once if enemies are waiting. Off
 * hides the zone and stops the pulse but leaves zoneState alone, so a period runs on while the
 * range is empty and On can show the zone again within it.
 */
#include "combat/weapons/weapon_hhl.hpp"

#include <algorithm>
#include <cmath>

#include "combat/weapons/hhl_trigger.hpp"
#include "core/balance_config.hpp"
#include "core/game_util.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite_renderer.hpp"

JIANGHU_COMPONENT(WeaponHHL);
JIANGHU_LEVEL_DESCRIBER(hulu, [](int level) { return WeaponHHL::GetDescription(level); });

// Both numbers repeat the formulas in Update and must change with them: level 3 gives 45 and 50.
std::string WeaponHHL::GetDescription(int level) {
    const std::string& suffix = TextTable::GetText("wp_pct_suffix");
    return GameUtil::FormatHighlighted(TextTable::GetText("wp_hhl_desc"),
                                       std::to_string(level * 5 + 30) + suffix,
                                       std::to_string(level * 10 + 20) + suffix);
}

void WeaponHHL::OnRangeEnter(eng::Collider* collider) {
    if (!collider) return;
    Unit* u = collider->object().GetComponent<Unit>();
    Unit* owner = mUnit.get();
    if (!u || !owner || !GameUtil::IsValidEnemyTarget(*owner, u)) return;
    std::erase_if(targetsInRange, [](const eng::Handle<Unit>& h) { return !h; });
    if (std::find(targetsInRange.begin(), targetsInRange.end(), eng::Handle<Unit>(u)) !=
        targetsInRange.end())
        return;
    targetsInRange.push_back(u);
    On();
}

void WeaponHHL::OnRangeExit(eng::Collider* collider) {
    if (!collider) return;
    Unit* u = collider->object().GetComponent<Unit>();
    Unit* owner = mUnit.get();
    // Whether the unit is still a valid target is not asked here, so one that stopped being valid
    // while inside still leaves the list.
    if (!u || (owner && u->GetPlayer() == owner->GetPlayer())) return;
    std::erase_if(targetsInRange, [u](const eng::Handle<Unit>& h) { return !h || h.key() == u; });
    if (targetsInRange.empty()) Off();
}

void WeaponHHL::On() {
    if (zoneState == Recharging) return;
    eng::SpriteRenderer* s = sprite.get();
    if (!pulsing && s) {
        tween = eng::Tweens::Scale(&s->object(), restScale * kPulseScale, kPulseSeconds)
                    .SetLoops(-1, eng::LoopType::Yoyo);
        pulsing = true;
    }
    if (eng::Object* z = skillEnity.get()) z->SetActive(true);
    // The step out of Charged is what starts a period; an enemy entering during Open shows the
    // zone without adding a second timer.
    if (zoneState == Charged) {
        zoneState = Open;
        StartRoutine(OpenPeriod(this));
    }
}

void WeaponHHL::Off() {
    if (pulsing) {
        tween.Kill();
        tween = {};
        pulsing = false;
        // A killed tween can leave the picture between two sizes, so the resting scale is put back
        // by hand.
        if (eng::SpriteRenderer* s = sprite.get()) s->transform().SetLocalScale(restScale);
    }
    if (eng::Object* z = skillEnity.get()) z->SetActive(false);
}

eng::Routine WeaponHHL::OpenPeriod(eng::Handle<WeaponHHL> self) {
    WeaponHHL* w = self.get();
    if (!w) co_return;
    co_await eng::WaitSeconds(w->openTime);
    if ((w = self.get())) w->Close();
}

void WeaponHHL::Close() {
    zoneState = Recharging;
    rechargeLeft = atkInterval;
    Off();
    if (eng::Object* root = rootObj.get()) root->transform().SetLocalRotation(0);
}

void WeaponHHL::OnEnable() {
    // On starts a period from Charged alone, so a gourd left in Open without its routine could not
    // close by itself.
    if (zoneState == Open) Close();
}

void WeaponHHL::Start() {
    Weapon::Start();
    atkInterval = kRecharge;
    rechargeLeft = kRecharge;
    if (eng::SpriteRenderer* s = sprite.get()) restScale = s->transform().localScale();
}

void WeaponHHL::Update() {
    FollowSecondMount();
    Unit* owner = mUnit.get();
    HHLTrigger* zone = hhlTri.get();
    if (zone && zone->object().activeSelf()) {
        const int power = owner && owner->attributes ? owner->attributes->GetInnerPower() : 0;
        // With lv 2 and inner power 50 the damage is 50 * 40 / 100 = 20, and fsPct is 0.4.
        zone->damage = eng::ToInt(static_cast<float>(power * (lv * 5 + 30)) / 100.0f);
        zone->fsPct = static_cast<float>(lv * 10 + 20) / 100.0f;
    }
    const float dt = eng::Time::deltaTime / BalanceConfig::gameSpeed;
    if (zoneState == Recharging) {
        rechargeLeft -= dt;
        if (rechargeLeft < 0) {
            rechargeLeft = 0;
            // This must come before the call to On, which returns at once while the state is
            // Recharging.
            zoneState = Charged;
            std::erase_if(targetsInRange, [](const eng::Handle<Unit>& h) { return !h; });
            if (!targetsInRange.empty()) On();
        }
        const float r = atkInterval > 0 ? (atkInterval - rechargeLeft) / atkInterval : 1.0f;
        // Halfway through the recharge r is 0.5 and the brightness 0.65. As rechargeLeft was set
        // to 0 above, the last pass paints the full colour.
        const float b = r < 0 ? 0.3f : std::min(r, 1.0f) * 0.7f + 0.3f;
        if (eng::SpriteRenderer* s = sprite.get()) s->SetColor({b, b, b, 1});
    }
    if (zoneState == Charged || zoneState == Open) Aim();
}

void WeaponHHL::Aim() {
    std::erase_if(targetsInRange, [](const eng::Handle<Unit>& h) { return !h; });
    eng::Object* part = allTr.get();
    if (targetsInRange.empty() || !part) return;
    Unit* t = targetsInRange.front().get();
    aimTimer += eng::Time::deltaTime / BalanceConfig::gameSpeed;
    const eng::Vec3 from = part->transform().position(), to = t->transform().position();
    const float a = std::atan2(to.y - from.y, to.x - from.x) * 57.29578f;
    // A new target restarts the turn from the present angle, first brought into the range from 0
    // to 360.
    if (aimTarget != t) {
        aimTarget = t;
        float start = std::fmod(part->transform().rotation(), 360.0f);
        if (start < 0) start += 360;
        aimStartAngle = start;
        aimTimer = 0;
    }
    // The turn takes half a second, then the part follows its target directly. Starting at 90 with
    // the enemy straight above (a = 90, goal 0), it stands at 45 after 0.25 s.
    part->transform().SetRotation(aimStartAngle + (a - 90 - aimStartAngle) *
                                                      std::clamp(aimTimer * 2, 0.0f, 1.0f));
}

void WeaponHHL::Read(eng::FieldReader& f) {
    Weapon::Read(f);
    f.Field("skillEnity", skillEnity);
    f.Field("allTr", allTr);
    f.Field("hhlTri", hhlTri);
    f.Field("openTime", openTime);
    if (!std::isfinite(openTime) || openTime < 0)
        f.Fail("openTime", "must be a finite number of seconds, 0 or more");
}
