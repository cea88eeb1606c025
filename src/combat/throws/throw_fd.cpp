/*
 * Flies a knife at a fixed point. LaunchToward stores the point and turns the knife to it, and
 * Update moves it there frame by frame and removes it within one unit. HitUnit ends the flight
 * sooner, unless a trait of the struck unit reacts.
 */
#include "combat/throws/throw_fd.hpp"

#include <cmath>

#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/time.hpp"
#include "skills/perks/perk_system.hpp"

JIANGHU_COMPONENT(ThrowFD);

namespace {
constexpr float kSpeed = 20;
constexpr float kArrival = 1;
constexpr int kDefenceCut = -10;
constexpr float kHealShare = 0.2f;
}  // namespace

void ThrowFD::LaunchToward(Unit* launcher, eng::Vec3 point) {
    owner = launcher;
    aimPoint = point;
    isFlying = true;
    flightSpeed = kSpeed;
    SetFaceLeft(launcher && launcher->faceX < 0);
    const eng::Vec3 at = transform().position();
    transform().SetRotation(std::atan2(point.y - at.y, point.x - at.x) * eng::mathf::kRad2Deg);
}

void ThrowFD::SetFaceLeft(bool /*left*/) {}

void ThrowFD::HitUnit(Unit& unit) {
    const bool reacted = unit.SumPassiveThrowReactions(this);
    Unit* launcher = owner.get();
    const int mask = PerkSystem::GetInstance().flyingKnifeMask;
    if (!PerkSystem::IsBattleUnitWithFlags(launcher, mask, PerkSystem::kBit2))
        unit.AddOuterDefenceBonus(kDefenceCut);
    const int dealt = unit.DealDamage(launcher, damage, DamageFlags::WaiGong, AttackDistance::Far,
                                      nullptr, nullptr);
    // After a reaction the blow has landed, but the owner is not healed and the knife is not
    // removed here; its fate is left to the trait.
    if (reacted) return;
    // Heals a fifth of what DealDamage returned, not of `damage`: 50 dealt gives 10.
    if (launcher && PerkSystem::IsBattleUnitWithFlags(launcher, mask, PerkSystem::kBit1))
        launcher->ChangeHp(eng::ToInt(static_cast<float>(dealt) * kHealShare), nullptr, nullptr,
                           true, DamageFlags::WaiGong, AttackDistance::None);
    scene().Destroy(&object());
}

void ThrowFD::Update() {
    if (isBack || !isFlying) return;
    const eng::Vec3 at = transform().position();
    const eng::Vec2 d = (aimPoint - at).xy().Normalized();
    // The direction comes from the point, so only the size of the signed speed counts. It is
    // worked out anew each frame, so a knife that a long frame carried past the point turns back
    // to it.
    transform().Translate(eng::Vec3{d.x, d.y, 0} * (std::fabs(flightSpeed) * eng::Time::deltaTime));
    const eng::Vec3 now = transform().position();
    if ((aimPoint - now).xy().Length() < kArrival) scene().Destroy(&object());
}
