/*
 * When this skill lands a critical hit, OnAttack gathers nearby enemies into targets, draws one at
 * random and launches a blade at it from above the owner. The blow's own amount is returned
 * unchanged on every path. targets is rebuilt on each use, so nothing carries over between
 * launches.
 */
#include "effects/passive/skill_bbfj.hpp"

#include <cmath>

#include "combat/states/fsm.hpp"
#include "combat/throws/throw.hpp"
#include "core/damage_flags.hpp"
#include "core/game_util.hpp"
#include "core/player_registry.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"

int SkillBBFJ::OnAttack(Unit& /*target*/, int amount, int hitFlags, AttackDistance /*distance*/,
                        Skill* skill) {
    // The skill test limits this to blows credited to this very object; the owner's other skills
    // pass through untouched.
    if (amount <= 0 || skill != this || !DamageFlags::HasAllFlags(hitFlags, DamageFlags::Crit))
        return amount;
    Unit* self = owner.get();
    if (!self) return amount;
    // The unit being struck is not excluded, so it can be drawn too if it is free and inside the
    // box.
    CollectTargets(kRangeX, kRangeY, true);
    if (targets.empty()) return amount;
    const TemplateLibrary& library = TemplateLibrary::Get();
    if (library.throws.size() <= static_cast<std::size_t>(kBladeThrow) ||
        library.throws[kBladeThrow].empty()) {
        eng::Log::Error("skill", "the flying blade of '", self->name(),
                        "' has no blade in the library's throws slot ", kBladeThrow);
        return amount;
    }
    // The upper bound is exclusive: three candidates give an index from 0 to 2, and the empty list
    // was turned away above.
    Unit* aim =
        targets[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(targets.size())))]
            .get();
    if (!aim) return amount;
    const eng::Vec3 at = self->transform().position() + eng::Vec3{0, kLaunchHeight, 0};
    eng::Object* o = self->scene().Instantiate(library.GetThrow(kBladeThrow).name, at);
    Throw* blade = o->GetComponent<Throw>();
    if (!blade) {
        eng::Log::Error("skill", "throws slot ", kBladeThrow, " ('", o->name(),
                        "') holds no thrown object");
        self->scene().Destroy(o);
        return amount;
    }
    // The blade carries the owner's attack value, not the amount of the critical hit that released
    // it.
    blade->damage = self->attributes ? self->attributes->GetAttack() : 0;
    blade->Launch(self, nullptr, aim, true);
    return amount;
}

void SkillBBFJ::CollectTargets(float rangeX, float rangeY, bool requireFree) {
    targets.clear();
    Unit* self = owner.get();
    if (!self) return;
    std::vector<eng::Handle<Unit>>* enemies = PlayerRegistry::GetInstance().GetEnemyUnits(*self);
    if (!enemies) return;
    const eng::Vec3 at = self->transform().position();
    for (const eng::Handle<Unit>& h : *enemies) {
        Unit* u = h.get();
        if (!GameUtil::IsValidEnemyTarget(*self, u)) continue;
        if (requireFree) {
            FSM* f = u->GetFSM();
            // A unit without a state machine counts as not free.
            if (!f || !f->IsFree()) continue;
        }
        const eng::Vec3 p = u->transform().position();
        // The box is centred on the owner and its edges are outside: at a range of 80, 79.9 is in
        // and 80 is not.
        if (std::fabs(at.x - p.x) < rangeX && std::fabs(at.y - p.y) < rangeY) targets.push_back(h);
    }
}
