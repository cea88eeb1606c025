/*
 * Burns a fuse in real seconds, then strikes the listed units. Entries list only valid enemies;
 * Start copies timeCount into fuse, and Update measures elapsed time against that copy while
 * timeCount itself runs down for the display. A mine instead has its fuse set to 0 once a listed
 * unit is near, so it goes through the same time check. Explode deals the damage, leaves a blast
 * effect behind and destroys the bomb.
 */
#include "effects/entities/bomb.hpp"

#include <cmath>
#include <string>

#include "battle/battle_controller.hpp"
#include "battle/ui/combat_text_manager.hpp"
#include "battle/ui/floating_text_type.hpp"
#include "combat/states/fsm.hpp"
#include "core/balance_config.hpp"
#include "core/damage_flags.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/core/log.hpp"

JIANGHU_COMPONENT(Bomb);

void Bomb::OnEntityEnter(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (unit && IsValidEnemy(*unit)) SkillEntity::OnEntityEnter(unit);
}

void Bomb::OnEntityExit(BaseEntity* other) {
    SkillEntity::OnEntityExit(other);
}

void Bomb::Start() {
    fuse = timeCount;
    if (eng::Object* s = star.get()) {
        // One real second out, one back, for as many seconds as the fuse has.
        s->transform().SetLocalScale({0, 0, 0});
        starTween = eng::Tweens::Scale(s, {1, 1, 1}, BalanceConfig::gameSpeed)
                        .SetLoops(timeCount, eng::LoopType::Yoyo);
    }
}

bool Bomb::AnyListedWithinReach() {
    // The reach follows the x scale: at scale 1.5 a unit nearer than 6 sets the mine off. Depth is
    // ignored, and a unit that is already gone is skipped.
    const float reach = kReachPerScale * transform().localScale().x;
    const eng::Vec3 at = transform().position();
    for (const auto& h : GetTargets()) {
        const Unit* u = h.get();
        if (!u) continue;
        const eng::Vec3 p = u->transform().position();
        if (std::hypot(p.x - at.x, p.y - at.y) < reach) return true;
    }
    return false;
}

void Bomb::Update() {
    UpdateTrackedEffects();
    const float dt = RealDeltaTime();
    elapsed += dt;
    // With the fuse at 0 the check below passes as soon as any time has elapsed.
    if (fuse > kProximityFuse && AnyListedWithinReach()) fuse = 0;
    if (elapsed > float(fuse)) {
        Explode();
        return;
    }
    secondTimer += dt;
    // A fuse of 4 shows 3, 2 and 1. A fourth step would need more than 4 seconds in all, and by
    // then the check above has exploded the bomb and returned.
    if (secondTimer > 1) {
        secondTimer = 0;
        --timeCount;
        if (timeCount <= kShownFrom)
            CombatTextManager::ShowText(&object(), FloatingTextType::Secret,
                                        std::to_string(timeCount));
    }
}

void Bomb::Explode() {
    auto& list = GetTargets();
    for (std::size_t i = list.size(); i-- > 0;) {
        // A strike may shorten the list, so the walk goes from the back and checks the index
        // again.
        if (i >= list.size()) continue;
        eng::Handle<Unit> h = list[i];
        Unit* u = h.get();
        if (!u) continue;
        DealDamage(*u, damage, DamageFlags::NeiGong, AttackDistance::Continue);
        // Looked up again because the damage may have removed the unit; the old pointer must not
        // be used after the strike.
        u = h.get();
        if (!u || (u->attributes && u->attributes->IsBuilding())) continue;
        if (FSM* f = u->GetFSM()) f->EnterFlyByHitState(this, kThrowX, kThrowY);
    }
    // The blast outlives the bomb: the battle controller takes it away.
    const eng::TemplateRef& boom = TemplateLibrary::Get().GetEffect(kBoomEffect);
    eng::Object* fx = scene().Instantiate(boom.name, transform().position());
    // The effect grows with the bomb: at x scale 1.5 its own scale is tripled.
    const float k = 2 * transform().localScale().x;
    const eng::Vec3 s = fx->transform().localScale();
    fx->transform().SetLocalScale({s.x * k, s.y * k, s.z * k});
    if (BattleController* battle = BattleController::instance)
        battle->StartRoutine(DestroyEffectAfter({}, fx, kBoomLife));
    else
        scene().Destroy(fx, kBoomLife);
    scene().Destroy(&object());
}

void Bomb::OnDestroy() {
    // A mine's pulse is given as many loops as its long fuse, so it can still be running when the
    // bomb goes.
    starTween.Kill();
}

void Bomb::Read(eng::FieldReader& f) {
    SkillEntity::Read(f);
    f.Field("star", star);
    f.Field("timeCount", timeCount);
    f.Field("damage", damage);
}
