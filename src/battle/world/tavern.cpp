/*
 * Runs the tavern's hiring cycle on top of the base building's own update and fields.
 */
#include "battle/world/tavern.hpp"

#include "core/message_bus.hpp"
#include "core/unit.hpp"
#include "engine/core/time.hpp"

JIANGHU_COMPONENT(Tavern);

void Tavern::Update() {
    Build::Update();
    if (cycleTimer > kCycle) {
        cycleTimer = 0;
        MessageBus::GetInstance().Broadcast(MessageKind::TavernRemove, &hires);
        // Each handle leaves the list before its unit is destroyed, so the second broadcast gets
        // an empty list.
        while (!hires.empty()) {
            eng::Handle<Unit> last = hires.back();
            hires.pop_back();
            if (Unit* u = last.get()) scene().Destroy(&u->object());
        }
        MessageBus::GetInstance().Broadcast(MessageKind::TavernAdd, &hires);
    } else {
        cycleTimer += eng::Time::deltaTime;
    }
}

void Tavern::Read(eng::FieldReader& f) {
    Build::Read(f);
    f.Field("hires", hires);
}
