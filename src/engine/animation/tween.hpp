#pragma once
// Tweens: values that change over time with an ease, bound to a target object.
//
//   eng::Tweens::Move(obj, {3, 0, 0}, 0.5f).SetEase(eng::Ease::Linear).OnComplete([h] { ... });
//
// A tween runs on scaled time unless set to real time, so it freezes at time scale 0. When its
// target is destroyed it dies without completing.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"

namespace eng {

class Object;
class TweenRunner;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, InSine, OutSine, InOutSine };
enum class LoopType { Restart, Yoyo, Incremental };

float Evaluate(Ease ease, float t);

struct TweenState;

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> s) : s_(std::move(s)) {}
    TweenHandle& SetEase(Ease e);
    TweenHandle& SetDelay(float seconds);
    // Plays `count` times in all (-1: endlessly).
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    TweenHandle& SetRealTime(bool real = true);
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void()> fn);
    // Stops it; with `complete` it jumps to its end value and fires its completion callback.
    void Kill(bool complete = false);
    bool IsActive() const;
    bool IsPlaying() const;
    float Elapsed() const;

private:
    std::weak_ptr<TweenState> s_;
};

class Tweens {
public:
    // Position (world), local position, and relative to where it is when it starts.
    static TweenHandle Move(Object* o, Vec3 to, float duration);
    static TweenHandle MoveLocal(Object* o, Vec3 to, float duration);
    static TweenHandle MoveBy(Object* o, Vec3 by, float duration);
    static TweenHandle MoveX(Object* o, float x, float duration);
    static TweenHandle MoveY(Object* o, float y, float duration);
    // Local scale, per axis or uniform.
    static TweenHandle Scale(Object* o, Vec3 to, float duration);
    static TweenHandle Scale(Object* o, float to, float duration);
    // Local z rotation in degrees; an absolute target may pass 360 (no wrapping).
    static TweenHandle Rotate(Object* o, float toDegrees, float duration);
    static TweenHandle RotateBy(Object* o, float byDegrees, float duration);
    // A value through a setter, bound to `binding` (may be null: bound to nothing).
    static TweenHandle Value(Object* binding, float from, float to, float duration,
                             std::function<void(float)> set);
    static TweenHandle ColorValue(Object* binding, Color from, Color to, float duration,
                                  std::function<void(Color)> set);
    // Shakes of position or scale around the value at start; both return to it at the end.
    static TweenHandle ShakePosition(Object* o, float duration, Vec3 strength, int vibrato = 10,
                                     float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeScale(Object* o, float duration, Vec3 strength, int vibrato = 10,
                                  float randomness = 90, bool fadeOut = true);
    // A timer: completes after `duration` (a delayed call).
    static TweenHandle Delay(Object* binding, float duration, std::function<void()> fn);

    static void KillAll(Object* target, bool complete = false);
    static std::size_t Count();
};

// Steps the tweens of a scene once per frame.
class TweenRunner {
public:
    void Add(std::shared_ptr<TweenState> s);
    void Step(float scaledDelta, float realDelta);
    void KillAll(const Object* target, bool complete);
    void Clear();
    std::size_t Count() const;
    // Tweens bound to a target (not yet dead).
    std::size_t CountOf(const Object* target) const;
    // Tweens the target-wide kills have looked at so far: a target with no tweens costs none.
    std::uint64_t KillVisits() const { return killVisits_; }
    static TweenRunner* Current();
    static void SetCurrent(TweenRunner* r);

private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
    // The tweens of each target in the order they were added, kept in step with `tweens_`, so
    // that killing a target's tweens (every destroyed object may) looks only at its own.
    std::unordered_map<const Object*, std::vector<std::shared_ptr<TweenState>>> byTarget_;
    std::uint64_t killVisits_ = 0;
};

}  // namespace eng
