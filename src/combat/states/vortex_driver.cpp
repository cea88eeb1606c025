/*
 * Drags an entity toward a centre by adding an inward and a sideways velocity each frame, while
 * turning and shrinking it. Start resets the clock and angle, and Step reports through the
 * callback once the entity is near or time is up.
 */
#include "combat/states/vortex_driver.hpp"

#include <cmath>

#include "core/base_entity.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"

VortexDriver::VortexDriver(BaseEntity* entity, Done handler)
    : pulled(entity ? &entity->object() : nullptr), callBack(std::move(handler)) {}

void VortexDriver::Start(eng::Object* centerTr, int pullForce) {
    centreObject = centerTr;
    if (centerTr) centre = centerTr->transform().position();
    spinAngle = 0;
    elapsed = 0;
    force = static_cast<float>(pullForce);
}

void VortexDriver::Step() {
    if (eng::Object* c = centreObject.get()) centre = c->transform().position();
    const float dt = eng::Time::deltaTime;
    elapsed += dt;
    eng::Object* p = pulled.get();
    if (!p) return;
    eng::Transform& t = p->transform();
    const eng::Vec3 at = t.position();
    eng::Vec2 v{at.x - centre.x, at.y - centre.y};
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length < 1 || elapsed > kGiveUpTime) {
        if (callBack) {
            // Calls a copy, so the function stays alive even if the handler replaces the stored
            // one.
            Done done = callBack;
            done(true);
        }
        return;
    }
    v = length > 0.00001f ? v * (1.0f / length) : eng::Vec2{};
    // Straight right of the centre, a force of 2 and swirl of 20 move the entity 2 left and 20
    // down per second.
    t.SetPosition(at + eng::Vec3{-v.x * force + v.y * swirl, -v.y * force - v.x * swirl, 0} * dt);
    spinAngle += force * dt;
    t.SetRotation(spinAngle);
    const eng::Vec3 s = t.localScale();
    if (s.x > 0.3f) t.SetLocalScale(s - eng::Vec3{1, 1, 1} * (force * dt / 50));
}
