/*
 * Keeps the registered handlers in one list and calls them synchronously. Entries are shared
 * pointers, so a broadcast can walk a copy of the list and still see which entries were removed
 * meanwhile. Handlers whose watched target was destroyed are purged on adding, broadcasting and
 * counting.
 */
#include "core/message_bus.hpp"

#include <algorithm>

namespace {
std::unique_ptr<MessageBus>& Instance() {
    static std::unique_ptr<MessageBus> instance;
    return instance;
}
}  // namespace

MessageBus& MessageBus::GetInstance() {
    auto& instance = Instance();
    if (!instance) instance = std::make_unique<MessageBus>();
    return *instance;
}

// References obtained earlier dangle after this; the next GetInstance builds an empty bus.
void MessageBus::ResetInstance() {
    Instance().reset();
}

void MessageBus::AddListener(const MessageDelegate& handler) {
    if (!handler) return;
    DropDeadTargets();
    entries_.push_back(std::make_shared<Entry>(Entry{handler}));
}

void MessageBus::RemoveListener(const MessageDelegate& handler) {
    if (!handler) return;
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&handler](const auto& e) { return e->handler == handler; });
    // The flag set below reaches a broadcast that still holds this entry in its snapshot.
    if (it == entries_.end()) return;
    (*it)->removed = true;
    entries_.erase(it);
}

void MessageBus::Broadcast(MessageKind kind, const std::any& obj) {
    DropDeadTargets();
    // The snapshot keeps the walk in bounds whatever the handlers add or remove.
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        const Entry& e = **it;
        // Liveness is tested again here because a handler called earlier in this walk may have
        // destroyed this target.
        if (e.removed || !e.handler.TargetAlive()) continue;
        e.handler(kind, obj);
    }
}

void MessageBus::BroadcastRecord(const MessageRecord& record) {
    // Handlers must cast the argument to a pointer to const MessageRecord, and may not keep it
    // beyond the call.
    Broadcast(record.kind, std::any(&record));
}

std::size_t MessageBus::ListenerCount() {
    DropDeadTargets();
    return entries_.size();
}

void MessageBus::DropDeadTargets() {
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) {
        if (e->handler.TargetAlive()) return false;
        e->removed = true;
        return true;
    });
}
