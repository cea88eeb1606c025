#pragma once
// Which physics layers interact: the 32 named layers of assets/physics/layers.json and their
// collision matrix. A pair that does not interact neither collides nor reports triggers and is
// skipped by queries' masks only if the mask says so (queries use masks, not the matrix).
//
// layers.json: {"layers": [names…], "ignore": [[a, b]…], "collide": [[a, b]…]}; every pair
// interacts unless "ignore" lists it, "collide" then puts pairs back; "*" means every layer.
#include <cstdint>
#include <string_view>

namespace eng {

class PhysicsLayers {
  public:
    static bool Collides(int a, int b);
    static void SetCollision(int a, int b, bool collide);
    // The layers `layer` interacts with, as a bit mask.
    static std::uint32_t CollisionMask(int layer);
    // Re-reads layers.json (tests that changed the matrix call this).
    static void Reload();
    // Increases on every change of the matrix, so the world can refilter its contacts.
    static std::uint64_t version();
};

}  // namespace eng
