/*
 * Runs timed changes of objects and values: factories build a TweenState, the current TweenRunner
 * owns and steps it, and a TweenHandle refers to it weakly. Step takes a tween through its delay,
 * start, loops and end, calling the functions that the factory put in the state. Killing marks a
 * tween dead and leaves it in the lists until a Step sweeps it, since kills can come from
 * callbacks while the lists are being walked. A setter on a tween that has gone does nothing.
 */
#include "engine/animation/tween.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/core/random.hpp"

namespace eng {

float Evaluate(Ease ease, float t) {
    t = mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InSine: return 1 - std::cos(t * mathf::kPi / 2);
        case Ease::OutSine: return std::sin(t * mathf::kPi / 2);
        case Ease::InOutSine: return -(std::cos(mathf::kPi * t) - 1) / 2;
    }
    return t;
}

// One tween, shared by the runner's two containers. Its functions live inside it, so they may hold
// a plain pointer back to it.
struct TweenState {
    Handle<Object> target;
    bool bound = false;  // false: bound to nothing, never dies with a target
    // Used as a map key and not dereferenced, so it still finds the tween's list when the target
    // has gone.
    const Object* targetKey = nullptr;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;  // of the current loop, after the delay
    float delayElapsed = 0;
    Ease ease = Ease::OutQuad;
    // A negative count repeats until the tween is killed or its target goes.
    int loops = 1;
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool started = false;
    bool dead = false;
    std::function<void()> onStart;          // captures start values
    std::function<void(float)> apply;       // eased 0..1 (or raw for shakes)
    std::function<void()> onIncrement;      // incremental loops shift the start
    std::function<void()> onComplete, onUpdate;
    bool easeApplies = true;
};

// ---------------------------------------------------------------- handle

TweenHandle& TweenHandle::SetEase(Ease e) {
    if (auto s = s_.lock()) s->ease = e;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto s = s_.lock()) s->delay = seconds;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (auto s = s_.lock()) {
        s->loops = count == 0 ? 1 : count;
        s->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetRealTime(bool real) {
    if (auto s = s_.lock()) s->realTime = real;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto s = s_.lock()) s->onComplete = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    if (auto s = s_.lock()) s->onUpdate = std::move(fn);
    return *this;
}

namespace {
bool TargetGone(const TweenState& s) { return s.bound && !s.target; }

// Ends a tween at its final value, from Step or from a completing kill. When the target has gone
// it marks the tween dead without calling anything.
void Finish(TweenState& s, bool fireComplete) {
    if (s.dead) return;
    if (!TargetGone(s)) {
        if (!s.started) {
            // A tween completed during its delay has not captured its start values yet; apply
            // would blend from unset ones.
            s.started = true;
            if (s.onStart) s.onStart();
        }
        // An even number of yoyo loops ends where it began: 2 loops finish at 0, 3 at 1.
        bool yoyoBack = s.loopType == LoopType::Yoyo && s.loops > 0 && (s.loops % 2 == 0);
        if (s.apply) s.apply(yoyoBack ? 0.0f : 1.0f);
    }
    // Dead before the callback, so a Kill or KillAll inside it does not finish the tween a second
    // time.
    s.dead = true;
    if (fireComplete && s.onComplete && !TargetGone(s)) {
        // Moved out first, so the callback can set a new OnComplete on its own handle without
        // destroying itself while it runs.
        auto fn = std::move(s.onComplete);
        fn();
    }
}
}  // namespace

void TweenHandle::Kill(bool complete) {
    auto s = s_.lock();
    if (!s || s->dead) return;
    if (complete)
        Finish(*s, true);
    else
        s->dead = true;
}
bool TweenHandle::IsActive() const {
    auto s = s_.lock();
    return s && !s->dead && !TargetGone(*s);
}
bool TweenHandle::IsPlaying() const {
    auto s = s_.lock();
    return s && !s->dead && s->started;
}
float TweenHandle::Elapsed() const {
    auto s = s_.lock();
    return s ? s->elapsed : 0;
}

// ---------------------------------------------------------------- runner

namespace {
TweenRunner* g_runner = nullptr;
}
TweenRunner* TweenRunner::Current() { return g_runner; }
void TweenRunner::SetCurrent(TweenRunner* r) { g_runner = r; }

// Filed by target as well, so KillAll and CountOf need not walk the other tweens; unbound ones
// share the null key.
void TweenRunner::Add(std::shared_ptr<TweenState> s) {
    byTarget_[s->targetKey].push_back(s);
    tweens_.push_back(std::move(s));
}

void TweenRunner::Step(float scaledDelta, float realDelta) {
    // Callbacks may add tweens and so move the vector's storage: the walk goes by index up to the
    // old size, holding its own pointer, and added tweens wait for the next Step.
    std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenState> s = tweens_[i];
        if (s->dead) continue;
        if (TargetGone(*s)) {
            s->dead = true;
            continue;
        }
        float dt = s->realTime ? realDelta : scaledDelta;
        if (s->delayElapsed < s->delay) {
            s->delayElapsed += dt;
            if (s->delayElapsed < s->delay) continue;
            // Time past the end of the delay counts for the tween: delay 0.5, waited 0.4, dt 0.2
            // leaves 0.1.
            dt = s->delayElapsed - s->delay;
        }
        if (!s->started) {
            s->started = true;
            if (s->onStart) s->onStart();
        }
        s->elapsed += dt;
        bool finished = false;
        while (true) {
            // The small slack lets a sum of float steps that falls just short still end the loop.
            bool loopEnds = s->duration <= 0 || s->elapsed + 1e-6f >= s->duration;
            if (!loopEnds) break;
            ++s->loopsDone;
            if (s->loops >= 0 && s->loopsDone >= s->loops) {
                finished = true;
                break;
            }
            // Surplus time carries over: duration 0.5 and elapsed 1.3 end two loops and leave 0.3.
            s->elapsed = s->duration > 0 ? s->elapsed - s->duration : 0;
            if (s->loopType == LoopType::Incremental && s->onIncrement) s->onIncrement();
            // Without this an endless tween of no duration would never leave the loop; it does one
            // loop a step instead.
            if (s->duration <= 0) break;
        }
        if (finished) {
            Finish(*s, true);
            if (!s->dead) continue;
            if (s->onUpdate && !TargetGone(*s)) s->onUpdate();
            continue;
        }
        float t = s->duration > 0 ? s->elapsed / s->duration : 1.0f;
        bool backwards = s->loopType == LoopType::Yoyo && (s->loopsDone % 2 == 1);
        // Turned round before easing, so the way back retraces the way out: a quarter into it, t =
        // 0.75.
        if (backwards) t = 1 - t;
        if (s->apply) s->apply(s->easeApplies ? Evaluate(s->ease, t) : t);
        if (s->onUpdate) s->onUpdate();
    }
    // Each target that lost a tween drops its dead ones, keeping the order of the rest.
    std::vector<const Object*> targets;
    for (const auto& s : tweens_)
        if (s->dead) targets.push_back(s->targetKey);
    if (targets.empty()) return;
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    for (const Object* t : targets) {
        auto it = byTarget_.find(t);
        if (it == byTarget_.end()) continue;
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const std::shared_ptr<TweenState>& x) { return x->dead; }),
                   list.end());
        if (list.empty()) byTarget_.erase(it);
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const std::shared_ptr<TweenState>& s) { return s->dead; }),
                  tweens_.end());
}

void TweenRunner::KillAll(const Object* target, bool complete) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    // Completion callbacks may add tweens to this target (they go too, as they are appended) or
    // to others (the map may rehash): look the list up again at each step.
    for (std::size_t i = 0;; ++i) {
        auto found = byTarget_.find(target);
        if (found == byTarget_.end() || i >= found->second.size()) break;
        ++killVisits_;
        std::shared_ptr<TweenState> s = found->second[i];  // held while its callback runs
        // Dead entries stay in the list until Step removes them, so index i keeps its place while
        // the kills go on.
        if (s->dead) continue;
        if (complete)
            Finish(*s, true);
        else
            s->dead = true;
    }
}

void TweenRunner::Clear() {
    for (auto& s : tweens_) s->dead = true;
    tweens_.clear();
    byTarget_.clear();
}

std::size_t TweenRunner::CountOf(const Object* target) const {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return 0;
    std::size_t n = 0;
    for (const auto& s : it->second)
        if (!s->dead) ++n;
    return n;
}

std::size_t TweenRunner::Count() const {
    std::size_t n = 0;
    for (auto& s : tweens_)
        if (!s->dead) ++n;
    return n;
}

// ---------------------------------------------------------------- factories

namespace {
// Registers the state before the factory fills it in, which works because the runner first touches
// it in a later Step. With no current runner nothing keeps the state, and the returned handle
// refers to nothing.
std::shared_ptr<TweenState> Make(Object* target, float duration) {
    auto s = std::make_shared<TweenState>();
    s->target = target;
    s->bound = target != nullptr;
    s->targetKey = target;
    s->duration = std::max(0.0f, duration);
    if (TweenRunner* r = TweenRunner::Current()) r->Add(s);
    return s;
}

// get and target run when the tween starts and not when it is made, so a delayed MoveBy sets out
// from where the object is by then. The start and end points are shared pointers because the three
// functions work on the same pair.
TweenHandle Vec3Tween(Object* o, float duration, std::function<Vec3(Object*)> get,
                      std::function<void(Object*, Vec3)> set, std::function<Vec3(Vec3)> target) {
    auto s = Make(o, duration);
    auto from = std::make_shared<Vec3>();
    auto to = std::make_shared<Vec3>();
    // A shared pointer in these functions would be a cycle that keeps the state alive for good.
    TweenState* raw = s.get();
    s->onStart = [raw, from, to, get, target] {
        if (Object* t = raw->target.get()) {
            *from = get(t);
            *to = target(*from);
        }
    };
    s->apply = [raw, from, to, set](float e) {
        if (Object* t = raw->target.get()) set(t, mathf::Lerp(*from, *to, e));
    };
    // Moves the span on by its own length: 0 to 10 becomes 10 to 20, and three loops end at 30.
    s->onIncrement = [from, to] {
        Vec3 d = *to - *from;
        *from = *to;
        *to = *to + d;
    };
    return TweenHandle(s);
}

Vec3 GetPos(Object* o) { return o->transform().position(); }
void SetPos(Object* o, Vec3 v) { o->transform().SetPosition(v); }
Vec3 GetLocal(Object* o) { return o->transform().localPosition(); }
void SetLocal(Object* o, Vec3 v) { o->transform().SetLocalPosition(v); }
Vec3 GetScale(Object* o) { return o->transform().localScale(); }
void SetScale(Object* o, Vec3 v) { o->transform().SetLocalScale(v); }
}  // namespace

TweenHandle Tweens::Move(Object* o, Vec3 to, float d) {
    return Vec3Tween(o, d, GetPos, SetPos, [to](Vec3) { return to; });
}
TweenHandle Tweens::MoveLocal(Object* o, Vec3 to, float d) {
    return Vec3Tween(o, d, GetLocal, SetLocal, [to](Vec3) { return to; });
}
TweenHandle Tweens::MoveBy(Object* o, Vec3 by, float d) {
    return Vec3Tween(o, d, GetPos, SetPos, [by](Vec3 f) { return f + by; });
}
TweenHandle Tweens::MoveX(Object* o, float x, float d) {
    // y and z are taken at the start and written back at each step, so other movement on them is
    // overwritten.
    return Vec3Tween(o, d, GetPos, SetPos, [x](Vec3 f) { return Vec3{x, f.y, f.z}; });
}
TweenHandle Tweens::MoveY(Object* o, float y, float d) {
    return Vec3Tween(o, d, GetPos, SetPos, [y](Vec3 f) { return Vec3{f.x, y, f.z}; });
}
TweenHandle Tweens::Scale(Object* o, Vec3 to, float d) {
    return Vec3Tween(o, d, GetScale, SetScale, [to](Vec3) { return to; });
}
TweenHandle Tweens::Scale(Object* o, float to, float d) { return Scale(o, Vec3{to, to, to}, d); }

// The angle travels in x. Degrees are blended as plain numbers, so 350 to 10 turns back through
// 180; RotateBy with 20 goes the short way.
TweenHandle Tweens::Rotate(Object* o, float toDeg, float d) {
    return Vec3Tween(
        o, d, [](Object* t) { return Vec3{t->transform().localRotation(), 0, 0}; },
        [](Object* t, Vec3 v) { t->transform().SetLocalRotation(v.x); },
        [toDeg](Vec3) { return Vec3{toDeg, 0, 0}; });
}
TweenHandle Tweens::RotateBy(Object* o, float by, float d) {
    return Vec3Tween(
        o, d, [](Object* t) { return Vec3{t->transform().localRotation(), 0, 0}; },
        [](Object* t, Vec3 v) { t->transform().SetLocalRotation(v.x); },
        [by](Vec3 f) { return Vec3{f.x + by, 0, 0}; });
}

// Start and end are given, so there is no onStart, and no onIncrement either: Incremental loops
// repeat the same span. set is called without a check, so it must not be empty.
TweenHandle Tweens::Value(Object* binding, float from, float to, float d, std::function<void(float)> set) {
    auto s = Make(binding, d);
    s->apply = [from, to, set](float e) { set(mathf::Lerp(from, to, e)); };
    return TweenHandle(s);
}

TweenHandle Tweens::ColorValue(Object* binding, Color from, Color to, float d, std::function<void(Color)> set) {
    auto s = Make(binding, d);
    s->apply = [from, to, set](float e) { set(Color::Lerp(from, to, e)); };
    return TweenHandle(s);
}

namespace {
// Shake offsets: `vibrato` new random directions per second, each within `randomness`
// degrees of turning from the last, shrinking to nothing when fading out.
TweenHandle Shake(Object* o, float duration, Vec3 strength, int vibrato, float randomness,
                  bool fadeOut, bool scale) {
    auto s = Make(o, duration);
    s->ease = Ease::Linear;
    // SetEase has no effect on a shake; apply gets the raw progress.
    s->easeApplies = false;
    TweenState* raw = s.get();
    auto base = std::make_shared<Vec3>();
    auto points = std::make_shared<std::vector<Vec3>>();
    s->onStart = [raw, base, points, duration, strength, vibrato, randomness, fadeOut, scale] {
        Object* t = raw->target.get();
        if (!t) return;
        *base = scale ? t->transform().localScale() : t->transform().localPosition();
        // A vibrato of 10 over 0.5 seconds makes 5 points, which fade by 1, 0.8, 0.6, 0.4 and 0.2.
        int count = std::max(2, static_cast<int>(std::round(vibrato * std::max(duration, 0.01f))));
        points->clear();
        float angle = Random::Range(0.0f, 360.0f);
        for (int i = 0; i < count; ++i) {
            float f = fadeOut ? 1.0f - static_cast<float>(i) / count : 1.0f;
            angle += 180.0f + Random::Range(-randomness, randomness);
            float r = angle * mathf::kDeg2Rad;
            points->push_back({std::cos(r) * strength.x * f, std::sin(r) * strength.y * f,
                               (i % 2 ? -1.0f : 1.0f) * strength.z * f});
        }
        points->push_back({});
    };
    s->apply = [raw, base, points, scale](float t) {
        Object* obj = raw->target.get();
        if (!obj || points->empty()) return;
        float x = t * static_cast<float>(points->size() - 1);
        // With the closing zero, 5 points become 6 and make five spans: t = 0.5 gives x = 2.5,
        // half way from point 2 to point 3. The cap keeps i + 1 inside the list at t = 1.
        std::size_t i = std::min(static_cast<std::size_t>(x), points->size() - 2);
        Vec3 off = mathf::Lerp((*points)[i], (*points)[i + 1], x - static_cast<float>(i));
        if (t >= 1.0f) off = {};
        if (scale)
            obj->transform().SetLocalScale(*base + off);
        else
            obj->transform().SetLocalPosition(*base + off);
    };
    return TweenHandle(s);
}
}  // namespace

TweenHandle Tweens::ShakePosition(Object* o, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(o, d, strength, vibrato, randomness, fadeOut, false);
}
TweenHandle Tweens::ShakeScale(Object* o, float d, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(o, d, strength, vibrato, randomness, fadeOut, true);
}

TweenHandle Tweens::Delay(Object* binding, float d, std::function<void()> fn) {
    auto s = Make(binding, d);
    // The callback is the tween's onComplete, so a later OnComplete on the handle replaces it, and
    // it does not run if the binding goes first.
    s->onComplete = std::move(fn);
    return TweenHandle(s);
}

// A null target kills the unbound tweens, which share that key.
void Tweens::KillAll(Object* target, bool complete) {
    if (TweenRunner* r = TweenRunner::Current()) r->KillAll(target, complete);
}
std::size_t Tweens::Count() { return TweenRunner::Current() ? TweenRunner::Current()->Count() : 0; }

}  // namespace eng
