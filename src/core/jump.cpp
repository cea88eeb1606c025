/*
 * Carries an entity along an arc with a routine that moves it once per frame. Start splits the way
 * into equal steps, BeginStep fixes the ends of a step and launches Run, and Run either returns to
 * BeginStep or lands on the target. They share one State, which the routine co-owns, so it
 * outlives the Jump object if need be.
 */
#include "core/jump.hpp"

#include <cmath>
#include <stdexcept>

#include "core/base_entity.hpp"
#include "core/unit.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"

Jump::Jump(BaseEntity* tr, bool isXuanzhuan) : s_(std::make_shared<State>()) {
    s_->entity = tr;
    // Stays empty when the entity is not a Unit; the jump then ignores move speed.
    s_->unit = dynamic_cast<Unit*>(tr);
    s_->isXuanzhuan = isXuanzhuan;
}

void Jump::Start(eng::Vec3 target, float height, int stepCount, float totalTime, Callback callback) {
    if (stepCount < 1) throw std::invalid_argument("Jump::Start needs at least one step");
    if (!callback) throw std::invalid_argument("Jump::Start needs a callback");
    BaseEntity* e = s_->entity.get();
    if (!e) return;
    // The old routine uses the same State that the lines below overwrite, so it has to stop first.
    if (s_->routine) e->StopRoutine(s_->routine);
    s_->callback = std::move(callback);
    s_->stepCount = stepCount;
    s_->height = height;
    s_->target = target;
    s_->stopFlag = false;
    s_->stepIndex = 0;
    // A total of 1.5 over 3 steps gives 0.5 per step.
    s_->stepTime = totalTime / static_cast<float>(stepCount);
    s_->stepOffset = (target - e->transform().position()) / static_cast<float>(stepCount);
    BeginStep(s_);
}

void Jump::Stop() { s_->stopFlag = true; }

void Jump::BeginStep(std::shared_ptr<State> s) {
    BaseEntity* e = s->entity.get();
    if (!e) return;
    s->stepStart = e->transform().position();
    s->stepEnd = s->stepStart + s->stepOffset;
    s->running = true;
    s->phase = 1;
    // The copy keeps the function alive while it runs, even if it calls Start and replaces the
    // stored callback.
    auto cb = s->callback;
    cb(1);
    // The callback may have destroyed the entity.
    if (!s->entity) return;
    s->routine = s->entity->StartRoutine(Run(s));
}

eng::Routine Jump::Run(std::shared_ptr<State> s) {
    float elapsed = 0;
    while (true) {
        BaseEntity* e = s->entity.get();
        if (!e) co_return;
        // Tested before moving, so a step closes on the pass after its time ran out, and a step of
        // zero length closes at once without reporting 2.
        if (elapsed >= s->stepTime) {
            if (s->stopFlag) co_return;
            if (++s->stepIndex < s->stepCount) {
                BeginStep(s);
                co_return;
            }
            // The steps start from wherever the previous one left the entity, including any
            // leftover lift, so the exact target is set here.
            e->transform().SetPosition(s->target);
            s->running = false;
            s->stepIndex = 0;
            s->phase = 0;
            auto cb = s->callback;
            cb(0);
            co_return;
        }
        if (s->stopFlag) co_return;
        float dt = eng::Time::deltaTime;
        // Move speed 80 is normal pace; at 160 time counts double, so a 0.5 step takes 0.25.
        if (Unit* u = s->unit.get(); u && u->attributes)
            dt = dt * static_cast<float>(u->attributes->GetMoveSpeed()) / 80.0f;
        elapsed += dt;
        float f = s->stepTime > 0 ? elapsed / s->stepTime : 1.0f;
        float lift = s->height * std::sin(eng::mathf::kPi * f);
        // The phase test keeps this report to one per step.
        if (f > 0.5f && s->phase == 1) {
            s->phase = 2;
            auto cb = s->callback;
            cb(2);
            e = s->entity.get();
            if (!e) co_return;
        }
        float c = eng::mathf::Clamp01(f);
        eng::Vec3 from = e->transform().position();
        eng::Vec3 p{s->stepStart.x + (s->stepEnd.x - s->stepStart.x) * c,
                    s->stepStart.y + (s->stepEnd.y - s->stepStart.y) * c + lift,
                    s->stepStart.z + (s->stepEnd.z - s->stepStart.z) * c};
        // The angle points from the old position to the new one, so it is taken before the move.
        if (s->isXuanzhuan)
            e->transform().SetRotation(std::atan2(p.y - from.y, p.x - from.x) * eng::mathf::kRad2Deg);
        e->transform().SetPosition(p);
        co_await eng::NextFrame();
    }
}
