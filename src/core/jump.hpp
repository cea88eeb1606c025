#pragma once
// Moves an entity to a target point along a sine-shaped arc in one or more equal steps,
// reporting the progress of each step: 1 when a step begins, 2 when it passes its half time,
// 0 when the last step has ended on the target. The motion runs as a routine on the moved
// entity, so it ends silently with that entity.
#include <functional>
#include <memory>

#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"

class BaseEntity;
class Unit;

class Jump {
public:
    using Callback = std::function<void(int status)>;

    explicit Jump(BaseEntity* tr, bool isXuanzhuan = false);

    // Starts a jump. The step count must be at least 1 and the callback set. A jump already
    // running on this mover is stopped first.
    void Start(eng::Vec3 target, float height, int stepCount, float totalTime, Callback callback);
    // The running step ends at its next pass without a report; the entity stays where it is.
    void Stop();

    bool running() const { return s_->running; }
    int phase() const { return s_->phase; }
    int stepIndex() const { return s_->stepIndex; }
    // Where the running step began.
    eng::Vec3 stepStart() const { return s_->stepStart; }

private:
    struct State {
        eng::Vec3 stepOffset{0, 1, 0};
        float height = 1;
        float stepTime = 1;
        int stepCount = 1;
        int stepIndex = 0;
        eng::Vec3 stepStart, stepEnd, target;
        bool running = false;
        int phase = 0;
        eng::Handle<BaseEntity> entity;
        eng::Handle<Unit> unit;
        bool isXuanzhuan = false;
        Callback callback;
        bool stopFlag = false;
        eng::RoutineHandle routine;
    };
    static void BeginStep(std::shared_ptr<State> s);
    static eng::Routine Run(std::shared_ptr<State> s);

    std::shared_ptr<State> s_;
};
