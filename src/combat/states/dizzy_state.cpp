#include "combat/states/dizzy_state.hpp"

#include "combat/states/fsm.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/animation/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"

eng::Vec3 DizzyState::StarPoint() const {
    if (eng::Object* a = anchor.get()) return a->transform().position();
    Unit* u = unit.get();
    if (!u) return {};
    eng::Vec3 at = u->transform().position();
    // No mount child: the top of the unit's own box, so the stun still shows and still ends.
    if (eng::BoxCollider* box = u->entityCollider.get())
        at.y += (box->offset().y + box->height() / 2) * u->transform().localScale().y;
    else
        at.y += u->GetHeight();
    return at;
}

void DizzyState::Start(float duration) {
    Unit* u = unit.get();
    if (!u) return;
    // A shorter or equal stun neither shortens nor restarts a running one.
    if (starEffect && duration <= remaining) return;
    remaining = duration;
    if (starEffect) return;
    anchor = u->object().FindChild(kStarMountChild);
    const eng::TemplateRef& stars = TemplateLibrary::Get().GetEffect(kStarEffect);
    // Held under the unit, so that the stars go with it if it goes mid-stun.
    starEffect =
        u->scene().Instantiate(stars.name, StarPoint(), u->transform().rotation(), &u->object());
    stateId = StateId::Dizzy;
    u->SetActionPose(7);
    if (eng::Animator* a = u->animator.get()) {
        if (a->speed() > 0) savedAnimSpeed = a->speed();
        a->SetSpeed(0);
    }
}

void DizzyState::Update() {
    if (!starEffect) return;
    if (remaining > 0) {
        starEffect->transform().SetPosition(StarPoint());
    } else {
        if (FSM* m = fsm.get()) m->EndState<DizzyState>();
        starEffect = nullptr;
        if (Unit* u = unit.get()) {
            u->SetActionPose(0);
            if (eng::Animator* a = u->animator.get()) a->SetSpeed(savedAnimSpeed);
        }
    }
    remaining -= eng::Time::deltaTime;
}

void DizzyState::Exit() {
    if (eng::Object* fx = starEffect.get()) fx->scene().Destroy(fx);
    starEffect = nullptr;
    if (Unit* u = unit.get())
        if (eng::Animator* a = u->animator.get()) a->SetSpeed(savedAnimSpeed);
}
