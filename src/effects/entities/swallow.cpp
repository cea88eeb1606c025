/*
 * An entering enemy is noted in pulled and kept_ and put into the vortex state, whose callback
 * reports how the pull ended. A unit that arrived is removed from the battle; the others are
 * restored when the maw has shrunk, or in OnDestroy if it goes sooner. The two lists describe the
 * same units and have to change together. Update starts the shrink once timeLeft runs out.
 */
#include "effects/entities/swallow.hpp"

#include <algorithm>

#include "combat/states/fsm.hpp"
#include "core/player.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/core/time.hpp"

JIANGHU_COMPONENT(Swallow);

// Has to be called before Start, which reads growTime for the tween. Without it timeLeft is still
// 0 and the maw begins to shrink at its first update with time passing.
void Swallow::SetTimers(float seconds) {
    growTime = seconds;
    timeLeft = seconds;
}

void Swallow::Start() {
    SkillEntity::Start();
    growTween = eng::Tweens::Scale(&object(), {kFullScale, kFullScale, kFullScale}, growTime);
}

void Swallow::Update() {
    UpdateTrackedEffects();
    timeLeft -= eng::Time::deltaTime;
    if (timeLeft < 0) FinishWithShrink();
}

void Swallow::FinishWithShrink() {
    // timeLeft stays below zero during the shrink, so Update calls this again every frame.
    if (finishing) return;
    finishing = true;
    // Otherwise growth and shrink could both drive the scale when the end comes early.
    growTween.Kill();
    eng::Handle<Swallow> self = this;
    eng::Tweens::Scale(&object(), {0, 0, 0}, kShrinkTime).OnComplete([self] {
        if (Swallow* s = self.get()) s->OnShrunk();
    });
}

void Swallow::OnShrunk() {
    // Emptying pulled first means that a vortex report arriving during the drops finds no entry
    // and swallows nobody. kept_ must last until the loop is over, because Restore reads it.
    const std::vector<eng::Handle<Unit>> held = std::move(pulled);
    pulled.clear();
    for (const eng::Handle<Unit>& h : held) {
        Unit* u = h.get();
        if (!u || u->object().IsDestroying()) continue;
        Restore(*u);
        if (FSM* m = u->GetFSM()) m->EnterDropState();
    }
    kept_.clear();
    scene().Destroy(&object());
}

void Swallow::OnEntityEnter(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit || object().IsDestroying() || !IsValidEnemy(*unit)) return;
    if (std::find(pulled.begin(), pulled.end(), unit) != pulled.end()) return;
    FSM* machine = unit->GetFSM();
    if (!machine) return;
    // At least 1, since it divides the pull. The division is in whole numbers: weight 1 gives 20,
    // weight 3 gives 6.
    const int weight = unit->attributes ? std::max(unit->attributes->weight, 1) : 1;
    pulled.push_back(unit);
    // Noted before the vortex state starts, while scale and rotation are still the unit's own.
    kept_.push_back({unit, unit->transform().localScale(), unit->transform().localRotation()});
    eng::Handle<Swallow> self = this;
    // Unit and maw can each vanish before the report comes, so the callback holds handles to both.
    eng::Handle<Unit> caught = unit;
    machine->EnterVortexState(unit, &object(), kPullForce / weight, [self, caught](bool in) {
        Unit* u = caught.get();
        if (!u) return;
        if (Swallow* s = self.get()) {
            s->OnPulled(*u, in);
        } else {
            // The maw went first: the pull ends with the unit set free where it is.
            if (FSM* m = u->GetFSM()) m->SetIgnore(false);
            u->SetPhysicsEnabled(true);
        }
    });
}

// Leaving the trigger frees nobody: a caught unit stays held until it is swallowed, dropped or the
// maw is destroyed.
void Swallow::OnEntityExit(BaseEntity* /*other*/) {}

void Swallow::OnPulled(Unit& unit, bool swallowed) {
    if (!swallowed) return;
    auto it = std::find(pulled.begin(), pulled.end(), &unit);
    if (it == pulled.end()) return;
    // Forgotten before its removal, so the end of the maw won't try to restore it.
    pulled.erase(it);
    std::erase_if(kept_, [&unit](const Kept& k) { return k.unit.key() == &unit; });
    // Gone from its side and the battle, without a death: no hit points lost, no notice.
    if (Player* side = unit.GetPlayer())
        side->RemoveUnit(unit);
    else
        unit.scene().Destroy(&unit.object());
}

void Swallow::Restore(Unit& unit) {
    unit.invincibleTime = 0;
    if (FSM* m = unit.GetFSM()) m->SetIgnore(false);
    unit.SetPhysicsEnabled(true);
    auto it = std::find_if(kept_.begin(), kept_.end(),
                           [&unit](const Kept& k) { return k.unit.key() == &unit; });
    // Without a kept entry the unit is still set free, but its scale and rotation stay as they
    // are.
    if (it == kept_.end()) return;
    unit.transform().SetLocalScale(it->scale);
    unit.transform().SetLocalRotation(it->rotation);
}

void Swallow::OnDestroy() {
    // Removed before its end (the battle closing, a fall zone): nobody stays held.
    for (const eng::Handle<Unit>& h : pulled) {
        Unit* u = h.get();
        if (!u || u->object().IsDestroying()) continue;
        // The vortex state ends first, so that the scale and rotation written by Restore come
        // last.
        if (FSM* m = u->GetFSM()) m->EndState<VortexState>();
        Restore(*u);
    }
    pulled.clear();
    kept_.clear();
    SkillEntity::OnDestroy();
}
