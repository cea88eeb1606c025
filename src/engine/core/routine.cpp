#include "engine/core/routine.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"

namespace eng {

struct RoutineScheduler::Slot {
    std::uint64_t id = 0;
    Routine routine;
    Component* host = nullptr;
    Handle<Component> hostHandle;
    std::uint64_t parent = 0;  // a routine waiting for this one
    bool finished = false;
};

void RoutineScheduler::SlotDeleter::operator()(Slot* s) const { delete s; }

namespace {
RoutineScheduler* g_current = nullptr;
}

RoutineScheduler* RoutineScheduler::Current() { return g_current; }
void RoutineScheduler::SetCurrent(RoutineScheduler* s) { g_current = s; }

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
    return {StartChild(host, std::move(routine), 0)};
}

std::uint64_t RoutineScheduler::StartChild(Component* host, Routine routine, std::uint64_t parentId) {
    if (!routine.valid()) return 0;
    std::unique_ptr<Slot, SlotDeleter> s(new Slot);
    s->id = nextId_++;
    s->routine = std::move(routine);
    s->host = host;
    s->hostHandle = host;
    s->parent = parentId;
    Slot& ref = *s;
    slots_.push_back(std::move(s));
    Run(ref);
    return ref.finished ? 0 : ref.id;
}

RoutineScheduler::Slot* RoutineScheduler::Find(std::uint64_t id) const {
    if (id == 0) return nullptr;
    // Slots are appended with ever larger ids and compacted in order: sorted by id.
    auto it = std::lower_bound(slots_.begin(), slots_.end(), id,
                               [](const auto& s, std::uint64_t v) { return s->id < v; });
    if (it == slots_.end() || (*it)->id != id || (*it)->finished) return nullptr;
    return it->get();
}

void RoutineScheduler::Run(Slot& slot) {
    std::uint64_t id = slot.id;
    std::uint64_t prev = running_;
    running_ = id;
    ++depth_;
    auto h = slot.routine.handle();
    h.resume();
    --depth_;
    running_ = prev;
    // `slot` may have moved if the vector grew: look it up again.
    Slot* s = nullptr;
    for (auto& p : slots_)
        if (p->id == id) s = p.get();
    if (!s) return;
    if (h.promise().error) {
        auto err = h.promise().error;
        h.promise().error = nullptr;
        s->finished = true;
        std::rethrow_exception(err);
    }
    if (h.done()) {
        s->finished = true;
        if (Slot* parent = Find(s->parent)) {
            auto& pp = parent->routine.handle().promise();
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
    for (auto& s : sched->slots_)
        if (s->id == parentId) host = s->host;
    wp.wait = WaitKind::Child;
    wp.child = ~0ull;  // set below; a child that ends at once must not resume us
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
    p.until = std::move(condition);
    p.waitFrame = Time::frameCount;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (Slot* s = Find(h.id)) s->finished = true;
}

void RoutineScheduler::StopAllOf(const Component* host) {
    for (auto& s : slots_)
        if (s->host == host) s->finished = true;
}

void RoutineScheduler::StopAll() {
    for (auto& s : slots_) s->finished = true;
    if (depth_ == 0) slots_.clear();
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
    // Routines started during the pass wait for the next one.
    std::size_t n = slots_.size();
    std::vector<std::uint64_t> ids;
    ids.reserve(n);
    for (std::size_t i = 0; i < n; ++i) ids.push_back(slots_[i]->id);
    for (std::uint64_t id : ids) {
        Slot* s = Find(id);
        if (!s) continue;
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
            case Routine::WaitKind::Seconds: ready = Time::time + kEps >= p.waitEnd; break;
            case Routine::WaitKind::RealSeconds: ready = Time::unscaledTime + kEps >= p.waitEnd; break;
            case Routine::WaitKind::Until: ready = !p.until || p.until(); break;
            case Routine::WaitKind::Child: ready = false; break;
        }
        if (!ready) continue;
        p.wait = Routine::WaitKind::None;
        p.until = nullptr;
        Run(*s);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (depth_ > 0) return;
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(),
                                [](const std::unique_ptr<Slot, SlotDeleter>& s) { return s->finished; }),
                 slots_.end());
}

}  // namespace eng
