/*
 * Throws the caster at a target in reach and strikes the units it touches. BeginCast checks the
 * reach, then starts the leap effect, the sprite's turn and the jump side by side. The jump's
 * callback plays the Spell action past the apex, and OnSpellStart deals the blow to the units in
 * the state machine's entitys list. Bind has to come before a cast, since it makes the jump.
 */
#include "core/text_table.hpp"
#include "skills/active/skill_pounce.hpp"

#include <cmath>
#include <vector>

#include "combat/states/fsm.hpp"
#include "core/action_type.hpp"
#include "core/attack_distance.hpp"
#include "core/damage_flags.hpp"
#include "core/game_util.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "engine/audio/audio.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {
// The effect template of the slot, or an empty one when the library lacks it.
eng::TemplateRef EffectAt(int slot) {
    TemplateLibrary* shelf = TemplateLibrary::instance;
    // The slot must not be negative; only the upper end is checked.
    if (!shelf || slot >= static_cast<int>(shelf->effects.size())) return {};
    return shelf->effects[static_cast<std::size_t>(slot)];
}
}  // namespace

SkillPounce::SkillPounce() {
    usesEnergy = false;
    cooldownTime = 15;
    cooldownLeft = 15;
}

// The mover needs its unit, which the constructor does not have yet. Until this has run, BeginCast
// refuses.
void SkillPounce::Bind(Unit& unit) {
    ActiveSkill::Bind(unit);
    jump = std::make_unique<Jump>(&unit);
}

bool SkillPounce::BeginCast(Unit* castTarget) {
    Unit* caster = owner.get();
    if (!castTarget || !caster || !jump) return false;
    const eng::Vec3 from = caster->transform().position();
    const eng::Vec3 to = castTarget->transform().position();
    // The reach is a box, not a circle: a target 39 across and 19 up is accepted, one 41 across on
    // the same height is not. The base cast comes after this test, so a refusal never gets to it.
    if (std::fabs(to.x - from.x) > kReachX || std::fabs(to.y - from.y) > kReachY) return false;
    ActiveSkill::BeginCast(castTarget);
    caster->PlayAction(ActionType::Fly, false);
    eng::Audio::Play(kSound, 0.5f);

    eng::SpriteRenderer* figure = caster->sprite.get();
    eng::Object* leapFx = nullptr;
    const eng::TemplateRef leap = EffectAt(kLeapEffect);
    if (figure && !leap.empty()) {
        eng::Object& art = figure->object();
        leapFx = caster->scene().Instantiate(leap.name, art.transform().position(), 0, &art);
        leapFx->transform().SetLocalScale({static_cast<float>(caster->faceX), 1, 0});
        leapFx->transform().SetPosition(art.transform().position());
    }
    if (figure) {
        eng::Object& art = figure->object();
        // A turn left over from an earlier leap would drive the same rotation as the new one.
        turn_.Kill();
        art.transform().SetLocalRotation(-45);
        // The sprite or the effect may be destroyed before the turn ends, so the callback holds
        // handles and not pointers.
        eng::Handle<eng::Object> artHandle = &art;
        eng::Handle<eng::Object> fxHandle = leapFx;
        turn_ = eng::Tweens::Rotate(&art, 45, kTurnTime).OnComplete([artHandle, fxHandle] {
            if (eng::Object* a = artHandle.get()) a->transform().SetLocalRotation(0);
            if (eng::Object* fx = fxHandle.get()) fx->scene().Destroy(fx);
        });
    } else if (leapFx) {
        caster->scene().Destroy(leapFx, kTurnTime);
    }

    // The side depends on the target's facing, not the caster's: a target at x 100 is passed to
    // 105 when its faceX is 1 and to 95 when it is -1. The point is fixed here and does not follow
    // a target that moves during the leap.
    eng::Vec3 landing = castTarget->GetGroundPoint();
    landing.x += static_cast<float>(castTarget->faceX) * kLandPast;
    eng::Handle<Unit> self = caster;
    jump->Start(landing, kLeapHeight, 1, kLeapTime, [self](int code) {
        // Past the apex the slam comes down; the start and the landing say nothing.
        if (code != 2) return;
        if (Unit* u = self.get()) u->PlayAction(ActionType::Spell, false);
    });
    return true;
}

void SkillPounce::OnSpellStart() {
    Unit* caster = owner.get();
    if (!caster) return;
    const float face = static_cast<float>(caster->faceX);
    eng::Object* slam = SpawnTimedEffect(caster, EffectAt(kSlamEffect), 1, 1, kSlamLife);
    if (slam) {
        eng::Vec3 at = caster->transform().position();
        at.x += face * caster->GetSpriteWidth() * 0.5f;
        at.y += caster->GetHeight() * 0.5f;
        slam->transform().SetPosition(at);
    }
    // The effect above shows even without these two, but the blow needs both.
    FSM* machine = caster->GetFSM();
    if (!machine || !caster->attributes) return;
    // A copy: a blow may end a unit and change the list.
    std::vector<eng::Handle<Unit>> touching;
    for (const eng::Handle<Unit>& h : machine->entitys) touching.push_back(h);
    // One amount for all units touched: an attack of 40 gives 120.
    const int damage = kDamageFactor * caster->attributes->GetAttack();
    for (auto it = touching.rbegin(); it != touching.rend(); ++it) {
        Unit* unit = it->get();
        if (!unit || !GameUtil::IsValidEnemyTarget(*caster, unit)) continue;
        unit->DealDamage(caster, damage, DamageFlags::WaiGong, AttackDistance::Short, nullptr, nullptr);
        // Applied after this slam's damage; level 3 passes 30.
        if (unit->bufferHandle) unit->bufferHandle->ApplySlot0Effect(level * 10, false);
    }
}

std::string SkillPounce::GetDescription(int /*level*/) {
    return TextTable::GetText("skill_description_SkillPounce");
}
