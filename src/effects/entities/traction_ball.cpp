#include "effects/entities/traction_ball.hpp"

#include <algorithm>

#include "combat/states/freeze_state.hpp"
#include "combat/states/fsm.hpp"
#include "core/action_type.hpp"
#include "core/unit.hpp"

JIANGHU_COMPONENT(TractionBall);

void TractionBall::Finish() {
    ReleaseAll();
    scene().Destroy(&object());
}

void TractionBall::OnEntityEnter(BaseEntity* other) {
    auto* unit = dynamic_cast<Unit*>(other);
    if (!unit || object().IsDestroying() || !IsEnemy(*unit)) return;
    SkillEntity::OnEntityEnter(unit);
    target = unit;
    if (FSM* m = unit->GetFSM()) m->EnterFreezeState();
    if (std::find(frozen.begin(), frozen.end(), unit) == frozen.end()) frozen.push_back(unit);
    unit->PlayAction(ActionType::HitFly, false);
}

void TractionBall::Update() {
    UpdateTrackedEffects();
    Unit* caster = owner.get();
    if (!caster || caster->object().IsDestroying()) {
        Finish();
        return;
    }
    if (Unit* u = target.get()) u->transform().SetPosition(transform().position());
}

void TractionBall::OnDestroy() {
    ReleaseAll();
    for (const eng::Handle<eng::Object>& h : companions)
        if (eng::Object* o = h.get()) o->scene().Destroy(o);
    companions.clear();
    SkillEntity::OnDestroy();
}

void TractionBall::ReleaseAll() {
    const std::vector<eng::Handle<Unit>> held = std::move(frozen);
    frozen.clear();
    for (const eng::Handle<Unit>& h : held)
        if (Unit* u = h.get())
            if (FSM* m = u->GetFSM())
                if (m->HasActiveState<FreezeState>()) m->EndState<FreezeState>();
}
