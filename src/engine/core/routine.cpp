/*
 * Resumes coroutines and tracks what each one waits for. An awaiter's await_suspend records the
 * wait in the coroutine's promise, Pass tests that record once per call, and Run does the
 * resuming, including that of a parent whose child has just ended. Stopping only marks a slot as
 * finished; the slot and its coroutine frame are freed later, when no routine is executing. Slots
 * stay sorted by id, and byHost_ holds raw pointers into them, so both containers must change
 * together.
 */
#include "engine/core/routine.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"

namespace eng {

struct RoutineScheduler::Slot {
    std::uint64_t id = 0;
    Routine routine;
    // Serves as the key into byHost_ and is still needed for cleanup after the component is gone;
    // hostHandle tells whether the component still exists.
    Component* host = nullptr;
    Handle<Component> hostHandle;
    std::uint64_t parent = 0;  // a routine waiting for this one
    bool finished = false;
};

// Defined here because Slot is an incomplete type in the header, where the unique_ptr members are
// declared.
void RoutineScheduler::SlotDeleter::operator()(Slot* s) const { delete s; }

namespace {
RoutineScheduler* g_current = nullptr;
}

RoutineScheduler* RoutineScheduler::Current() { return g_current; }
void RoutineScheduler::SetCurrent(RoutineScheduler* s) { g_current = s; }

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
    return {StartChild(host, std::move(routine), 0)};
}

// Registers the slot before running it, since Run finds it again by id. Returns 0 if the routine
// is invalid or ended within its first run; await_suspend reads that as "do not suspend".
std::uint64_t RoutineScheduler::StartChild(Component* host, Routine routine, std::uint64_t parentId) {
    if (!routine.valid()) return 0;
    std::unique_ptr<Slot, SlotDeleter> s(new Slot);
    s->id = nextId_++;
    s->routine = std::move(routine);
    s->host = host;
    s->hostHandle = host;
    s->parent = parentId;
    // Stays valid while the first run starts more routines: slots_ may reallocate, but each Slot
    // has its own heap allocation.
    Slot& ref = *s;
    byHost_[host].push_back(&ref);
    slots_.push_back(std::move(s));
    Run(ref);
    return ref.finished ? 0 : ref.id;
}

RoutineScheduler::Slot* RoutineScheduler::FindAny(std::uint64_t id) const {
    if (id == 0) return nullptr;
    // Slots are appended with ever larger ids and compacted in order: sorted by id.
    auto it = std::lower_bound(slots_.begin(), slots_.end(), id,
                               [](const auto& s, std::uint64_t v) { return s->id < v; });
    // lower_bound gives the first id not below the wanted one: among 3, 5, 9 a search for 6 lands
    // on 9, which is no match.
    if (it == slots_.end() || (*it)->id != id) return nullptr;
    return it->get();
}

RoutineScheduler::Slot* RoutineScheduler::Find(std::uint64_t id) const {
    Slot* s = FindAny(id);
    return s && !s->finished ? s : nullptr;
}

void RoutineScheduler::Run(Slot& slot) {
    std::uint64_t id = slot.id;
    std::uint64_t prev = running_;
    running_ = id;
    // While depth_ is above zero, Compact and StopAll free no slots, so a coroutine frame is not
    // destroyed while it executes.
    ++depth_;
    auto h = slot.routine.handle();
    h.resume();
    --depth_;
    running_ = prev;
    // The routine may have cleared the scheduler: look the slot up again.
    Slot* s = FindAny(id);
    if (!s) return;
    if (h.promise().error) {
        auto err = h.promise().error;
        h.promise().error = nullptr;
        // Marked before the rethrow so that no later pass resumes a routine that has already
        // ended.
        s->finished = true;
        std::rethrow_exception(err);
    }
    if (h.done()) {
        s->finished = true;
        if (Slot* parent = Find(s->parent)) {
            auto& pp = parent->routine.handle().promise();
            // During the child's first run pp.child is still ~0, so this test fails and the
            // parent, still inside await_suspend, is not resumed from here.
            if (pp.wait == Routine::WaitKind::Child && pp.child == id) {
                pp.wait = Routine::WaitKind::None;
                // The waiting routine goes on at once, as if the child were a plain call.
                if (parent->hostHandle) Run(*parent);
            }
        }
    }
}

bool Routine::await_suspend(handle_type waiter) {
    RoutineScheduler* sched = RoutineScheduler::Current();
    if (!sched) return false;
    auto& wp = waiter.promise();
    // Find the host of the waiting routine: the routine being run right now.
    Component* host = nullptr;
    std::uint64_t parentId = sched->running_;
    if (auto* s = sched->FindAny(parentId)) host = s->host;
    wp.wait = WaitKind::Child;
    wp.child = ~0ull;  // set below; a child that ends at once must not resume us
    // Moves the coroutine into its own slot, which owns the frame from then on. The child runs up
    // to its first wait inside this call.
    std::uint64_t child = sched->StartChild(host, std::move(*this), parentId);
    if (child == 0) {
        wp.wait = WaitKind::None;
        return false;  // finished within its first run: no suspension
    }
    wp.child = child;
    return true;
}

void WaitSeconds::await_suspend(Routine::handle_type h) const {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::Seconds;
    p.waitEnd = Time::time + seconds;
    // Pass skips a wait recorded in the current frame, so even WaitSeconds(0) set in frame 10 ends
    // in frame 11 at the earliest.
    p.waitFrame = Time::frameCount;
}
void WaitRealSeconds::await_suspend(Routine::handle_type h) const {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::RealSeconds;
    p.waitEnd = Time::unscaledTime + seconds;
    p.waitFrame = Time::frameCount;
}
void NextFrame::await_suspend(Routine::handle_type h) const {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::NextFrame;
    p.waitFrame = Time::frameCount;
}
void WaitUntil::await_suspend(Routine::handle_type h) {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::Until;
    // The condition moves into the promise, where Pass polls it.
    p.until = std::move(condition);
    p.waitFrame = Time::frameCount;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    // Only a mark, so a routine can stop itself: it runs on to its next suspension and is not
    // resumed after that.
    if (Slot* s = Find(h.id)) s->finished = true;
}

void RoutineScheduler::StopAllOf(const Component* host) {
    auto it = byHost_.find(host);
    if (it == byHost_.end()) return;
    stopVisits_ += it->second.size();
    for (Slot* s : it->second) s->finished = true;
}

void RoutineScheduler::StopAll() {
    for (auto& s : slots_) s->finished = true;
    // Called from inside a routine, this leaves the marked slots for a later Compact.
    if (depth_ == 0) {
        slots_.clear();
        byHost_.clear();
    }
}

std::size_t RoutineScheduler::CountOf(const Component* host) const {
    auto it = byHost_.find(host);
    if (it == byHost_.end()) return 0;
    std::size_t n = 0;
    for (const Slot* s : it->second)
        if (!s->finished) ++n;
    return n;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    return Find(h.id) != nullptr;
}

std::size_t RoutineScheduler::Count() const {
    std::size_t n = 0;
    for (auto& s : slots_)
        if (!s->finished) ++n;
    return n;
}

void RoutineScheduler::Pass() {
    constexpr double kEps = 1e-6;
    // Routines started during the pass wait for the next one. Slots are only appended while
    // routines run (the list is compacted at the end, outside them): the first n stay in place.
    const std::size_t n = slots_.size();
    for (std::size_t i = 0; i < n && i < slots_.size(); ++i) {
        Slot* s = slots_[i].get();
        if (s->finished) continue;
        // The host is gone: the routine ends without being resumed, as its body may still use the
        // host.
        if (!s->hostHandle) {
            s->finished = true;
            continue;
        }
        auto& p = s->routine.handle().promise();
        if (p.waitFrame >= Time::frameCount && p.wait != Routine::WaitKind::None) continue;
        bool ready = false;
        switch (p.wait) {
            case Routine::WaitKind::None: ready = true; break;
            case Routine::WaitKind::NextFrame: ready = true; break;
            // The tolerance absorbs rounding in summed frame times: a wait ending at 2.5 is over
            // at 2.4999995.
            case Routine::WaitKind::Seconds: ready = Time::time + kEps >= p.waitEnd; break;
            case Routine::WaitKind::RealSeconds: ready = Time::unscaledTime + kEps >= p.waitEnd; break;
            case Routine::WaitKind::Until: ready = !p.until || p.until(); break;
            // Polling does not end this wait; the child's own Run does, when the child completes.
            case Routine::WaitKind::Child: ready = false; break;
        }
        if (!ready) continue;
        // Cleared before the resume, because the routine may record its next wait during Run and
        // clearing afterwards would erase it.
        p.wait = Routine::WaitKind::None;
        p.until = nullptr;
        Run(*s);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (depth_ > 0) return;
    // Each host that loses a slot drops its finished ones, keeping the order of the rest.
    std::vector<const Component*> hosts;
    for (const auto& s : slots_)
        if (s->finished) hosts.push_back(s->host);
    if (hosts.empty()) return;
    // Sorted and made unique so that a host with several finished slots is handled once.
    std::sort(hosts.begin(), hosts.end());
    hosts.erase(std::unique(hosts.begin(), hosts.end()), hosts.end());
    for (const Component* h : hosts) {
        auto it = byHost_.find(h);
        if (it == byHost_.end()) continue;
        auto& list = it->second;
        // Must come before slots_ is compacted: the predicate reads the slots through raw
        // pointers, which would dangle once their owners are erased.
        list.erase(std::remove_if(list.begin(), list.end(), [](const Slot* x) { return x->finished; }),
                   list.end());
        if (list.empty()) byHost_.erase(it);
    }
    // remove_if keeps the order of the remaining slots, which the binary search in FindAny relies
    // on.
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(),
                                [](const std::unique_ptr<Slot, SlotDeleter>& s) { return s->finished; }),
                 slots_.end());
}

}  // namespace eng
