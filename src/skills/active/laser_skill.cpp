/*
 * Forms a beam beside the caster, holds it while the caster shakes, and fires it at the spell
 * start. BeginCast records where both units stand, and OnSpellStart uses those stored points, so a
 * target that moves meanwhile is not followed. The fired_ flag settles who disposes of the beam:
 * until it is set, EndCast or the next BeginCast destroys it.
 */
#include "core/text_table.hpp"
#include "skills/active/laser_skill.hpp"

#include <cmath>

#include "core/action_type.hpp"
#include "core/unit.hpp"
#include "effects/entities/spawn_kind.hpp"
#include "engine/audio/audio.hpp"

LaserSkill::LaserSkill() {
    usesEnergy = false;
    cooldownTime = 5;
    cooldownLeft = 0;
}

bool LaserSkill::BeginCast(Unit* castTarget) {
    ActiveSkill::BeginCast(castTarget);
    Unit* caster = owner.get();
    if (!castTarget || !caster) return false;
    aimPoint = castTarget->transform().position();
    isReady = false;
    castPosition = caster->transform().position();
    // A beam left over from an earlier cast that never fired is not this cast's.
    if (Laser* old = laser.get(); old && !fired_) old->scene().Destroy(&old->object());
    fired_ = false;
    eng::Vec3 at = castPosition;
    // One faceX step to the side and half the caster's height up.
    at.x += static_cast<float>(caster->faceX);
    at.y += caster->GetHeight() * 0.5f;
    Laser* beam = SpawnKind<Laser>(caster->scene(), SkillEntity::kLaser, at, "Laser");
    laser = beam;
    caster->PlayAction(ActionType::Spell, false);
    shake.Kill();
    shake = eng::Tweens::ShakePosition(&caster->object(), kShakeTime,
                                       {kShakeStrength, kShakeStrength, 0}, 10, 90, true);
    if (beam) {
        beam->Bind(*caster, shared_from_this());
        // Radians to degrees: a target 3 right and 3 up gives 45.
        beam->transform().SetRotation(std::atan2(aimPoint.y - castPosition.y,
                                                 aimPoint.x - castPosition.x) * 57.29578f);
    }
    return true;
}

void LaserSkill::OnSpellStart() {
    if (Laser* beam = laser.get()) {
        beam->SetPositionAndAim(aimPoint, castPosition);
        // From here EndCast leaves the beam alone.
        fired_ = true;
        eng::Audio::Play(kSound, 0.5f);
    }
    shake.Kill();
    // The shake moves the caster itself, so stopping it midway could leave the caster off its
    // spot.
    if (Unit* caster = owner.get()) caster->transform().SetPosition(castPosition);
}

void LaserSkill::EndCast() {
    ActiveSkill::EndCast();
    if (Laser* beam = laser.get(); beam && !fired_) {
        beam->scene().Destroy(&beam->object());
        laser = nullptr;
        // The caster never steadied at a spell start.
        shake.Kill();
        if (Unit* caster = owner.get()) caster->transform().SetPosition(castPosition);
    }
}

std::string LaserSkill::GetDescription(int /*level*/) {
    return TextTable::GetText("skill_description_LaserSkill");
}
