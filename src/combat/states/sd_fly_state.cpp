/*
 * Carries a unit through a physics-driven jump: an impulse up, a fall pushed downward, then a
 * landing that may hurt. The machine lists the state and calls Jump, which resets the values of
 * the last jump; Update then steers sideways by driftDir and turns rise into fall once, through
 * the falling flag. Land ends the state through the machine, which runs Exit, and measures the
 * drop from the apexY stored at that turn.
 */
#include "combat/states/sd_fly_state.hpp"

#include "battle/battle_controller.hpp"
#include "combat/states/fsm.hpp"
#include "core/attack_distance.hpp"
#include "core/balance_config.hpp"
#include "core/damage_flags.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "effects/buffs/amplify_status.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "skills/perks/perk_system.hpp"

namespace {
void PlayLibraryAudio(int index) {
    if (TemplateLibrary* library = TemplateLibrary::instance) library->PlayAudio(index);
}
bool HasJumpPerk(const Unit& u) {
    return PerkSystem::IsBattleUnitWithFlags(&u, PerkSystem::GetInstance().growthMask,
                                             PerkSystem::kBit4);
}
}  // namespace

SDFlyState::SDFlyState(Unit& owner, FSM& machine)
    : UnitState(owner, machine), rigidBody(owner.rb) {}

// The perk picks the base force, then one or more stacks in effect slot 3 halve whichever was
// picked.
float SDFlyState::JumpForce() const {
    Unit* u = unit.get();
    if (!u) return kJumpForce;
    float force = HasJumpPerk(*u) ? kPerkJumpForce : kJumpForce;
    if (u->bufferHandle && u->bufferHandle->GetEffectSlot3().stacks >= 1) force /= 2;
    return force;
}

void SDFlyState::Jump() {
    Unit* u = unit.get();
    if (!u) return;
    shakeTime = 0.2f;
    PlayLibraryAudio(0);
    stateId = StateId::Jump;
    driftDir = 0;
    falling = false;
    // Up through the platforms; the top of the jump meets them again.
    u->SetIgnoreTerrain(true);
    const float force = JumpForce();
    if (eng::SpriteRenderer* picture = u->sprite.get()) {
        eng::Transform& t = picture->transform();
        eng::Vec3 p = t.localPosition();
        t.SetLocalPosition({0, p.y, p.z});
    }
    if (!rigidBody) rigidBody = u->rb;
    if (eng::Rigidbody* body = rigidBody.get()) {
        // Old motion is wiped first, so a leftover rise or fall does not add to the jump.
        body->SetVelocity({0, 0});
        body->AddImpulse({0, force});
    }
    u->PlayJumpEffect();
}

// Drift codes: 1 is left, 2 is right, and 0, set by Jump, means straight up until a side is
// chosen.
void SDFlyState::SetFacing(bool left) {
    driftDir = left ? 1 : 2;
    if (Unit* u = unit.get()) u->SetFaceLeft(left);
}

void SDFlyState::Update() {
    Unit* u = unit.get();
    if (!u) return;
    const float dt = eng::Time::deltaTime;
    if (shakeTime > 0) {
        if (BattleController* battle = BattleController::instance)
            if (eng::Camera* cam = battle->mCamera.get()) {
                eng::Transform& t = cam->transform();
                t.SetLocalPosition(t.localPosition() - eng::Vec3{0, 15 * dt, 0});
            }
        shakeTime -= dt;
    } else {
        shakeTime = 0;
    }
    if (driftDir != 0) {
        const float speed =
            u->attributes ? static_cast<float>(u->attributes->GetMoveSpeed()) : 0.0f;
        // A move speed of 120 drifts the unit 10 units a second.
        const float step = speed / 12 * dt;
        u->transform().Translate({driftDir == 2 ? step : -step, 0, 0});
    }
    eng::Rigidbody* body = rigidBody.get();
    // Without a body the speed reads 0, which counts as landed in the last check of this method.
    auto verticalSpeed = [body] { return body ? body->velocity().y : 0.0f; };
    if (!falling) {
        if (verticalSpeed() > kApexSpeed) {
            u->SetActionPose(3);
            return;
        }
        // The top: pushed down, and the platforms below are solid again.
        apexY = u->transform().position().y;
        if (body) body->AddImpulse({0, -kApexPush});
        falling = true;
        u->SetActionPose(4);
        u->SetIgnoreTerrain(false);
    }
    // Ground within reach or a speed that no longer points down ends the fall, so a unit held up
    // by something the ground check misses still lands.
    if (GroundBelow(*u, 0.1f) || verticalSpeed() >= 0) Land(*u);
}

void SDFlyState::Land(Unit& u) {
    // Ending the state runs other code on the unit, so the handle tells whether it still exists
    // before it is read again.
    eng::Handle<Unit> self(&u);
    u.SetActionPose(0);
    if (FSM* m = fsm.get()) m->EndState<SDFlyState>();
    if (!self) return;
    const float fall = apexY - u.transform().position().y;
    // With a fallHeight of 10 the limit is 12.5, or 15 with the perk: a fall of 14 hurts only a
    // unit without it.
    const float limit = BalanceConfig::fallHeight * (HasJumpPerk(u) ? 1.5f : 1.25f);
    if (fall > limit) {
        // The whole fall counts, not just the part above the limit: 14 at a factor of 2 gives 22.4
        // before conversion.
        const int amount = eng::ToInt(fall * BalanceConfig::GetFallDamageFactor(&u) * 0.8f);
        u.DealDamage(nullptr, amount, DamageFlags::WaiGong, AttackDistance::Short, nullptr,
                     nullptr);
    }
    PlayLibraryAudio(4);
}

void SDFlyState::Exit() {
    shakeTime = 0;
    // However the jump is left (landing, cleared mid-air), the unit meets the terrain again.
    if (Unit* u = unit.get())
        if (u->isIgnoreTRN) u->SetIgnoreTerrain(false);
}
