/*
 * Places a unit on a helix around a centre that may itself move. Start sizes the helix from the
 * centre's scale and sets the picture spinning endlessly; Step recomputes the placement from the
 * centre's current position and the accumulated angle; Stop ends the spin.
 */
#include "combat/states/spiral_driver.hpp"

#include <cmath>

#include "core/base_entity.hpp"
#include "core/unit.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"

void SpiralDriver::Start(BaseEntity* tr, Unit* bu) {
    centre = tr ? &tr->object() : nullptr;
    unit = bu;
    angle = 0;
    const float s = tr ? tr->transform().localScale().x : 1.0f;
    maxHeight = 15 * s;
    radius = 5 * s;
    spinTween.Kill();
    if (bu)
        if (eng::SpriteRenderer* picture = bu->sprite.get())
            spinTween = eng::Tweens::Rotate(&picture->object(), 360, 1)
                            .SetEase(eng::Ease::Linear)
                            .SetLoops(-1, eng::LoopType::Restart);
}

bool SpiralDriver::Step() {
    eng::Object* c = centre.get();
    Unit* u = unit.get();
    if (!c || !u) return false;
    const float dt = eng::Time::deltaTime;
    const eng::Vec3 at = c->transform().position();
    const float a = angle;
    // At scale 1 with the default rates the angle grows by 5 a second, so the unit climbs to the
    // cap of 15 in about 3 s.
    u->transform().SetPosition(
        at + eng::Vec3{radius * std::cos(a), a * climbPerRadian + lift * dt, radius * std::sin(a)});
    angle += angularSpeed * dt;
    const eng::Vec3 now = u->transform().position();
    // At the cap x keeps swinging, while the depth is flattened to 0.
    if (now.y > at.y + maxHeight) u->transform().SetPosition({now.x, at.y + maxHeight, 0});
    return true;
}

void SpiralDriver::Stop() {
    if (!spinTween.IsActive()) return;
    spinTween.Kill();
    if (Unit* u = unit.get())
        if (eng::SpriteRenderer* picture = u->sprite.get())
            picture->transform().SetLocalRotation(0);
}
