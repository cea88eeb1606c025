/*
 * Turns a companion weapon into a cauldron that swallows enemies of the Normal category and pays
 * its owner for them. captureState runs Ready, Pulling, Refining, Cooling and back to Ready; a
 * pull that fails skips Refining. Range contacts and the end of the cool-down call TryCapture, the
 * vortex reports back to OnCaptured, and Update drives the timed states. Update leaves out the
 * base timer and the contacts go to preyCandidates, so the base attack cycle is not started from
 * here. pullId_ ties each vortex callback to the pull that began it.
 */
#include "combat/weapons/weapon_bgd.hpp"

#include <algorithm>
#include <cmath>

#include "battle/battle_controller.hpp"
#include "battle/ui/combat_text_manager.hpp"
#include "combat/states/fsm.hpp"
#include "combat/states/vortex_state.hpp"
#include "core/attack_distance.hpp"
#include "core/balance_config.hpp"
#include "core/damage_flags.hpp"
#include "core/game_util.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite_renderer.hpp"

JIANGHU_COMPONENT(WeaponBGD);
JIANGHU_LEVEL_DESCRIBER(ding, [](int level) { return WeaponBGD::GetDescription(level); });

namespace {
// Divides the frame time by the battle speed, so at gameSpeed 2 a step of 0.04 s counts as 0.02 s
// for the pull limit, refining and cool-down.
float GameDelta() {
    return eng::Time::deltaTime / BalanceConfig::gameSpeed;
}
// Grey while spent, full colour once cool: r is the share of the cool-down gone by.
eng::Color CoolingColour(float r) {
    // Brightness runs from 0.3 at r 0 to 1 at r 1, with 0.65 half way; a negative r stands for
    // freshly spent and gives 0.3.
    const float b = r < 0 ? 0.3f : std::min(r, 1.0f) * 0.7f + 0.3f;
    return {b, b, b, 1};
}
}  // namespace

std::string WeaponBGD::GetDescription(int level) {
    // The number shown, 14 at level 1, is the same lv * 7 + 7 that Update uses as refining rate;
    // change both together.
    return GameUtil::FormatHighlighted(TextTable::GetText("wp_bgd_desc"), level * 7 + 7);
}

const char* WeaponBGD::RollLabel(int roll) {
    // The order must match the cases of GiveReward, as must that of the bonus labels below. The
    // clamp keeps an index outside the table from reading past it.
    static const char* const labels[] = {"炼化回血", "炼化护盾", "炼化灵气", "炼化属性"};
    return labels[std::clamp(roll, 0, 3)];
}

const char* WeaponBGD::BonusLabel(int bonus) {
    static const char* const labels[] = {"外防提升", "内防提升", "攻击提升", "内力提升", "气血提升"};
    return labels[std::clamp(bonus, 0, 4)];
}

void WeaponBGD::SetShown(eng::Handle<eng::Object>& o, bool shown) {
    if (eng::Object* obj = o.get()) obj->SetActive(shown);
}

void WeaponBGD::OnRangeEnter(eng::Collider* collider) {
    if (!collider) return;
    Unit* u = collider->object().GetComponent<Unit>();
    Unit* owner = mUnit.get();
    // Units are listed only while the cauldron is Ready, and the attributes are tested for null
    // before their category is read.
    if (!u || !owner || !GameUtil::IsValidEnemyTarget(*owner, u) || captureState != Ready ||
        !u->attributes || u->attributes->category != UnitCategory::Normal)
        return;
    preyCandidates.push_back(u);
    TryCapture();
}

void WeaponBGD::OnRangeExit(eng::Collider* collider) {
    if (!collider) return;
    Unit* u = collider->object().GetComponent<Unit>();
    if (!u) return;
    // Compares handle keys and removes one entry per leaving collider, so a unit that entered
    // through two colliders stays listed until both have left.
    auto it = std::find_if(preyCandidates.begin(), preyCandidates.end(),
                           [u](const eng::Handle<Unit>& h) { return h.key() == u; });
    if (it != preyCandidates.end()) preyCandidates.erase(it);
}

void WeaponBGD::TryCapture() {
    if (captureState != Ready) return;
    Unit* owner = mUnit.get();
    // A candidate gone, dead or no longer a fair target is dropped before any pull begins.
    while (!preyCandidates.empty()) {
        Unit* first = preyCandidates.front().get();
        if (owner && first && GameUtil::IsValidEnemyTarget(*owner, first)) break;
        // Without an owner no candidate passes the test, so the whole list is emptied.
        preyCandidates.erase(preyCandidates.begin());
    }
    if (preyCandidates.empty() || !owner) return;
    Unit* u = preyCandidates.front().get();
    FSM* machine = u->GetFSM();
    if (!machine) return;
    // The state and prey are set before the vortex starts, because its callback accepts a capture
    // only when both match.
    captureState = Pulling;
    prey = u;
    pullTime = 0;
    // Kept so that ReleasePrey can undo what the swirl does to the prey's size and rotation.
    preyScale_ = u->transform().localScale();
    preyRotation_ = u->transform().localRotation();
    SetShown(skillEnity, true);
    // If pull 3 is given up, ReleasePrey raises the counter to 4, and a late callback still
    // carrying 3 frees its unit instead of capturing it.
    const int id = ++pullId_;
    eng::Handle<WeaponBGD> self = this;
    eng::Handle<Unit> pulled = u;
    // The callback may outlive both cauldron and prey, so it captures handles and resolves them
    // when it runs.
    machine->EnterVortexState(u, &object(), kPullForce, [self, pulled, id](bool getToPos) {
        WeaponBGD* w = self.get();
        if (w && w->pullId_ == id && w->captureState == Pulling && w->prey == pulled) {
            w->OnCaptured(getToPos);
            return;
        }
        // The cauldron is gone or gave this pull up: the swirl ends with the prey set free.
        if (Unit* p = pulled.get()) {
            p->invincibleTime = 0;
            if (FSM* m = p->GetFSM()) m->SetIgnore(false);
            p->SetPhysicsEnabled(true);
        }
    });
}

void WeaponBGD::OnCaptured(bool getToPos) {
    // A swirl that ends short of the cauldron changes nothing here; the state stays Pulling until
    // Update releases the prey, at the timeout at the latest.
    if (!getToPos) return;
    Unit* u = prey.get();
    Unit* owner = mUnit.get();
    if (!u || !u->attributes) {
        ReleasePrey();
        return;
    }
    SetShown(skillEnity, false);
    captureState = Refining;
    // Set now but counted down only in Cooling, so the full interval follows the refining.
    cooldownLeft = static_cast<float>(interval);
    refineTickLeft = kTickSeconds;
    // All that refining and reward need is copied out here, because the unit is destroyed at the
    // end of this method.
    UnitAttributes& a = *u->attributes;
    refineLeft = static_cast<float>(a.GetHp());
    preyReward = static_cast<float>(a.killReward);
    refineTotal = refineLeft;
    // The mean of four attributes: 40, 30, 20 and 30 give a quality of 30.
    preyQuality = static_cast<float>(
        (a.GetAttack() + a.GetExternalDefence() + a.GetAttackSpeed() + a.GetInnerPower()) / 4);
    if (eng::Object* fill = hpPrigressInside.get()) {
        eng::Vec3 s = fill->transform().localScale();
        fill->transform().SetLocalScale({0, s.y, s.z});
    }
    auto it = std::find_if(preyCandidates.begin(), preyCandidates.end(),
                           [u](const eng::Handle<Unit>& h) { return h.key() == u; });
    if (it != preyCandidates.end()) preyCandidates.erase(it);
    prey = nullptr;
    // The death notice and the leaving of its side, but no kill reward: the refining pays.
    u->NotifyDead(owner);
    SetShown(hpProgress, true);
    scene().Destroy(&u->object());
}

void WeaponBGD::ReleasePrey() {
    if (Unit* u = prey.get()) {
        if (FSM* m = u->GetFSM()) {
            // The vortex is ended before size and rotation are put back, so that it no longer
            // works against the restored values.
            m->EndState<VortexState>();
            m->SetIgnore(false);
        }
        u->invincibleTime = 0;
        u->SetPhysicsEnabled(true);
        u->transform().SetLocalScale(preyScale_);
        u->transform().SetLocalRotation(preyRotation_);
    }
    prey = nullptr;
    ++pullId_;
    SetShown(skillEnity, false);
    // A failed pull costs the whole cool-down too. The prey keeps its place among the candidates
    // and can be pulled again if it is still in range.
    StartCooling();
}

void WeaponBGD::StartCooling() {
    captureState = Cooling;
    cooldownLeft = static_cast<float>(interval);
    if (eng::SpriteRenderer* s = sprite.get()) s->SetColor(CoolingColour(-1));
}

void WeaponBGD::Update() {
    FollowSecondMount();
    const float dt = GameDelta();
    if (captureState == Pulling) {
        pullTime += dt;
        // Hiding the weapon, losing the prey or running out of time all give the pull up.
        if (!visible || !prey || pullTime > kPullTimeout) ReleasePrey();
        return;
    }
    if (captureState == Refining) {
        refineTickLeft -= dt;
        if (refineTickLeft < 0) {
            refineTickLeft = kTickSeconds;
            const float rate = static_cast<float>(lv * 7 + 7);
            // Quality slows refining: at 30 the factor is 1 - 30/100 = 0.7, so level 1 takes 9.8
            // off per tick and a prey of 100 hit points lasts 11 ticks. A quality of 70 halves the
            // rate.
            refineLeft -= (1 - preyQuality / (preyQuality + 70)) * rate;
            // A prey of no hit points fills the bar at once instead of dividing by nothing.
            const float done = refineTotal > 0 ? (refineTotal - refineLeft) / refineTotal : 1.0f;
            if (eng::Object* fill = hpPrigressInside.get()) {
                eng::Vec3 s = fill->transform().localScale();
                fill->transform().SetLocalScale({std::clamp(done, 0.0f, 1.0f), s.y, s.z});
            }
            if (refineLeft < 0) {
                SetShown(hpProgress, false);
                // StartCooling is not needed, as cooldownLeft still holds the full interval set at
                // the capture.
                captureState = Cooling;
                if (eng::SpriteRenderer* s = sprite.get()) s->SetColor(CoolingColour(-1));
                GiveReward();
            }
        }
        return;
    }
    if (captureState != Cooling) return;
    cooldownLeft -= dt;
    if (cooldownLeft < 0) {
        cooldownLeft = 0;
        captureState = Ready;
        // Tried at once, because a candidate still in range sends no new contact.
        TryCapture();
    }
    // A cauldron with no cool-down is at full colour at once.
    const float r = interval > 0 ? (static_cast<float>(interval) - cooldownLeft) /
                                       static_cast<float>(interval)
                                 : 1.0f;
    if (eng::SpriteRenderer* s = sprite.get()) s->SetColor(CoolingColour(r));
}

void WeaponBGD::GiveReward() {
    Unit* owner = mUnit.get();
    // Four equally weighted rewards scale with the prey's kill reward. For 100 they are 70 hit
    // points, 100 shield, 50 hksVal, or one attribute bonus of 20, 20, 10, 10 or 40 in case order.
    const int roll = eng::Random::Range(0, 4);
    if (!owner || !owner->attributes) return;
    UnitAttributes& a = *owner->attributes;
    switch (roll) {
        case 0:
            owner->ChangeHp(eng::ToInt(preyReward * 0.7f), nullptr, nullptr, true,
                            DamageFlags::WaiGong, AttackDistance::None);
            ShowReward(roll, -1, preyQuality * 2);
            break;
        case 1:
            // RaiseShield is given the new total, not the increase: a hudun of 30 and a reward of
            // 100 pass 130.
            owner->RaiseShield(owner->hudun + eng::ToInt(preyReward));
            ShowReward(roll, -1, preyQuality * 4);
            break;
        case 2:
            if (BattleController* bc = BattleController::instance)
                bc->hksVal += eng::ToInt(preyReward * 0.5f);
            ShowReward(roll, -1, preyQuality * 2);
            break;
        default: {
            const int bonus = eng::Random::Range(0, 5);
            int added = 0;
            switch (bonus) {
                case 0: added = eng::ToInt(preyReward * 0.2f); a.AddExternalDefenceBonus(added); break;
                case 1: added = eng::ToInt(preyReward * 0.2f); a.AddInnerDefenceBonus(added); break;
                case 2: added = eng::ToInt(preyReward * 0.1f); a.AddAttackBonus(added); break;
                case 3: added = eng::ToInt(preyReward * 0.1f); a.AddInnerPowerBonus(added); break;
                default: added = eng::ToInt(preyReward * 0.4f); a.AddMaxHp(added); break;
            }
            ShowReward(roll, bonus, static_cast<float>(added));
            break;
        }
    }
}

void WeaponBGD::ShowReward(int roll, int bonus, float number) {
    // A bonus of -1 marks a reward without an attribute, which is then named after the roll.
    const char* label = bonus < 0 ? RollLabel(roll) : BonusLabel(bonus);
    const std::string text = TextTable::Translate(label) + TextTable::Translate(kRewardSeparator) +
                             std::to_string(eng::ToInt(number));
    CombatTextManager::ShowText(&object(), FloatingTextType::Secret, text);
}

// A cauldron put away mid-pull lets its prey go.
void WeaponBGD::OnDisable() {
    // Only a pull has a prey to free; by Refining the unit is already consumed.
    if (captureState == Pulling) ReleasePrey();
}

void WeaponBGD::OnDestroy() {
    // If OnDisable has already released the prey the state is Cooling, so it is not released
    // twice.
    if (captureState == Pulling) ReleasePrey();
}

void WeaponBGD::Read(eng::FieldReader& f) {
    Weapon::Read(f);
    f.Field("skillEnity", skillEnity);
    f.Field("hpProgress", hpProgress);
    f.Field("hpPrigressInside", hpPrigressInside);
    f.Field("interval", interval);
    // Zero is allowed: Update then skips the division by interval and shows full colour.
    if (interval < 0) f.Fail("interval", "must be 0 or more seconds");
}
