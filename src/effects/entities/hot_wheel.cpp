/*
 * Turns the owner into a moving wheel and back. Start hides the rider, changes its physics and
 * blocks its weapon change; the Move methods shift the wheel, and Update carries the rider along,
 * hits the listed enemies and counts totalTime down. Restore undoes the changes once, whether the
 * time ran out or the wheel was destroyed early. The applied_ and restored_ flags keep that
 * exchange balanced.
 */
#include "effects/entities/hot_wheel.hpp"

#include <cmath>
#include <string>

#include "battle/battle_controller.hpp"
#include "battle/ui/combat_text_manager.hpp"
#include "combat/states/fsm.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/balance_config.hpp"
#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "engine/audio/audio.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/sprite_renderer.hpp"

JIANGHU_COMPONENT(HotWheel);

void HotWheel::MoveBy(eng::Vec2 direction) {
    // Scaled by the frame's game time, so a steering call moves the wheel one frame's share and
    // has to be repeated every frame.
    const float step = kSpeed * GameDeltaTime();
    transform().Translate({direction.x * step, direction.y * step, 0});
}

void HotWheel::MoveLeft() {
    MoveBy({-1, 0});
}

void HotWheel::MoveRight() {
    MoveBy({1, 0});
}

void HotWheel::MoveUp() {
    MoveBy({0, 1});
}

void HotWheel::MoveDown() {
    MoveBy({0, -1});
}

void HotWheel::MoveInDirection(eng::Vec3 direction) {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y +
                                   direction.z * direction.z);
    // Written as a negated comparison so that a NaN length is turned away too, before the
    // division.
    if (!(length > kDeadZone)) return;
    // Dividing by the length makes the speed independent of it: (3, 4, 0) moves by 0.6 and 0.8 of
    // a step.
    MoveBy({direction.x / length, direction.y / length});
}

void HotWheel::OnEntityEnter(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit || !IsValidEnemy(*unit)) return;
    SkillEntity::OnEntityEnter(unit);
}

void HotWheel::Start() {
    if (eng::Object* w = wheel.get()) {
        // The tween repeats without end, so its callback holds a handle and does nothing once the
        // wheel object is gone.
        eng::Handle<eng::Object> spun = w;
        spin_ = eng::Tweens::Value(w, 0, -360, kSpinSeconds,
                                   [spun](float angle) {
                                       if (eng::Object* o = spun.get())
                                           o->transform().SetLocalRotation(angle);
                                   })
                    .SetEase(eng::Ease::Linear)
                    .SetLoops(-1, eng::LoopType::Restart);
    }
    Unit* rider = owner.get();
    if (!rider) return;
    // Tells Restore that the rider was really changed; a wheel destroyed before its Start must not
    // touch the rider. Any further change made to the rider below needs its counterpart in
    // Restore.
    applied_ = true;
    rider->invincibleTime = totalTime;
    if (Weapon* w = rider->currentWeapon.get()) w->SetVisible(false);
    if (eng::SpriteRenderer* picture = rider->sprite.get()) picture->object().SetActive(false);
    rider->SetInvincible(false);
    rider->SetIgnoreTerrain(true);
    if (eng::Rigidbody* body = rider->rb.get()) body->SetGravityScale(0);
    if (FSM* machine = rider->GetFSM()) machine->canChangeWP = false;
    eng::Audio::Play(kSound, 0.5f);
}

void HotWheel::Update() {
    UpdateTrackedEffects();
    // After the give-back a further frame must not drag the rider along or hit again.
    if (restored_) return;
    const float dt = GameDeltaTime();
    hitTimer += dt;
    secondTimer += dt;
    if (hitTimer > kHitInterval) {
        hitTimer = 0;
        Unit* rider = owner.get();
        // Read afresh for each pass, so a change in the rider's attack counts from the next one;
        // without a rider the amount is 0.
        const int amount = rider ? rider->GetAttack() : 0;
        std::vector<eng::Handle<Unit>>& inside = GetTargets();
        for (std::size_t i = inside.size(); i-- > 0;) {
            // A hit may shorten the list while it is being walked.
            if (i >= inside.size()) continue;
            Unit* u = inside[i].get();
            if (u && IsValidEnemy(*u))
                DealDamage(*u, amount, DamageFlags::WaiGong, AttackDistance::Short);
        }
    }
    // The timer holds game seconds, and gameSpeed of them make one real second: at a game speed of
    // 2 the step comes after 2 game seconds.
    if (secondTimer > BalanceConfig::gameSpeed) {
        secondTimer = 0;
        totalTime -= 1;
        // Rounded up, so 2.5 seconds left show as 3.
        CombatTextManager::ShowText(&object(), FloatingTextType::Secret,
                                    std::to_string(static_cast<int>(std::ceil(totalTime))));
    }
    // Done after the hits and before the end check, so the rider is left at the wheel's last
    // position.
    if (Unit* rider = owner.get()) rider->transform().SetPosition(transform().position());
    if (totalTime <= 0) {
        Restore();
        scene().Destroy(&object());
    }
}

void HotWheel::Restore() {
    if (restored_) return;
    // Set before anything is given back, so the OnDestroy that follows a normal end finds nothing
    // left to do.
    restored_ = true;
    spin_.Kill();
    // Cleared only if the controller still points at this wheel; another wheel registered since
    // keeps its steering.
    if (BattleController* battle = BattleController::instance)
        if (battle->hotWheel.key() == this) battle->hotWheel = nullptr;
    Unit* rider = owner.get();
    // The spin and the controller are released above even when there is no rider to give anything
    // back to.
    if (!applied_ || !rider) return;
    if (Weapon* w = rider->currentWeapon.get()) w->SetVisible(true);
    if (eng::SpriteRenderer* picture = rider->sprite.get()) picture->object().SetActive(true);
    rider->SetPhysicsEnabled(true);
    rider->SetIgnoreTerrain(false);
    if (eng::Rigidbody* body = rider->rb.get()) body->SetGravityScale(1);
    rider->SetInvincible(true);
    if (FSM* machine = rider->GetFSM()) machine->canChangeWP = true;
}

void HotWheel::OnDestroy() {
    // Destroyed early (a fall zone, the scene going): the rider comes back all the same.
    Restore();
    SkillEntity::OnDestroy();
}

void HotWheel::Read(eng::FieldReader& f) {
    SkillEntity::Read(f);
    f.Field("wheel", wheel);
    f.Field("totalTime", totalTime);
    // Neither NaN nor infinity would ever count down to 0, so such a wheel would never end by
    // itself.
    if (!std::isfinite(totalTime)) f.Fail("totalTime", "must be a finite number");
}
