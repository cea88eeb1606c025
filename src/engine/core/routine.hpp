#pragma once
// Routines: multi-frame behaviour on C++20 coroutines, hosted by a component.
//
//   eng::Routine Blink(eng::Handle<Sprite> s, float t) {
//       co_await eng::WaitSeconds(t);
//       if (s) s->SetVisible(false);
//   }
//   host.StartRoutine(Blink(sprite, 0.5f));
//
// Starting a routine runs it up to its first wait inside the start call. Pass data as
// coroutine parameters, never as lambda captures (a temporary closure would dangle).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

class Component;
class RoutineScheduler;

class Routine {
public:
    enum class WaitKind { None, Seconds, RealSeconds, NextFrame, Until, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double waitEnd = 0;  // time at which a seconds wait ends
        std::int64_t waitFrame = 0;
        std::function<bool()> until;
        std::uint64_t child = 0;  // id of the routine being awaited
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using handle_type = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(handle_type h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    handle_type handle() const { return h_; }

    // Awaiting a routine inside a routine starts it on the same host and resumes when it ends.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(handle_type waiter);
    void await_resume() const noexcept {}

private:
    handle_type h_;
};

// Identifies a started routine; stopping a finished one is harmless.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Waits a number of seconds of scaled time (frozen at time scale 0).
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const;
    void await_resume() const noexcept {}
};

// Waits a number of seconds of real (unscaled) time.
struct WaitRealSeconds {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const;
    void await_resume() const noexcept {}
};

// Resumes in the next frame's routine pass (also at time scale 0).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first routine pass, from the next frame on, where the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h);
    void await_resume() const noexcept {}
};

// Runs routines in start order after the frame steps of each frame.
class RoutineScheduler {
public:
    RoutineHandle Start(Component* host, Routine routine);
    void Stop(RoutineHandle h);
    void StopAllOf(const Component* host);
    void StopAll();
    // One pass: resumes every routine whose wait is over.
    void Pass();
    bool IsRunning(RoutineHandle h) const;
    std::size_t Count() const;
    // Routines a host runs (not yet stopped or finished).
    std::size_t CountOf(const Component* host) const;
    // Slots the host-wide stops have looked at so far: a host with no routines costs none.
    std::uint64_t StopVisits() const { return stopVisits_; }

    static RoutineScheduler* Current();  // the scheduler of the running scene
    static void SetCurrent(RoutineScheduler* s);

private:
    struct Slot;
    friend class Routine;
    std::uint64_t StartChild(Component* host, Routine routine, std::uint64_t parentId);
    void Run(Slot& slot);
    Slot* Find(std::uint64_t id) const;
    Slot* FindAny(std::uint64_t id) const;  // finished ones too
    void Compact();

    struct SlotDeleter {
        void operator()(Slot* s) const;
    };
    std::vector<std::unique_ptr<Slot, SlotDeleter>> slots_;
    // The slots of each host, in start order, so that stopping a host's routines looks only at
    // its own (hosts are many and most run none). Kept in step with `slots_`.
    std::unordered_map<const Component*, std::vector<Slot*>> byHost_;
    std::uint64_t stopVisits_ = 0;
    std::uint64_t nextId_ = 1;
    // Routine currently being resumed, so that a child started from it knows its host.
    std::uint64_t running_ = 0;
    int depth_ = 0;
};

}  // namespace eng
