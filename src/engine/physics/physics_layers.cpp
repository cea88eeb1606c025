/*
 * Keeps a matrix of 32 bit masks, one row for each layer, that says which layers interact. Lookups
 * and changes with valid layer numbers go through Loaded(), which fills the one shared matrix on
 * first use: all bits on, then the pairs of the data file applied. A finished load and each
 * accepted SetCollision() raise the version, and PhysicsWorld compares it before syncing to mark
 * its colliders for a rebuild.
 */
#include "engine/physics/physics_layers.hpp"

#include <array>
#include <string>

#include "engine/core/assets.hpp"
#include "engine/core/instantiate.hpp"

namespace eng {

namespace {
struct Matrix {
    std::array<std::uint32_t, 32> rows{};
    std::uint64_t version = 1;
    bool loaded = false;
};

Matrix& M() {
    static Matrix m;
    return m;
}

// Writes both rows so the matrix stays symmetric and one lookup answers for either order:
// switching off 2 and 5 clears bit 5 of row 2 and bit 2 of row 5.
void Set(Matrix& m, int a, int b, bool on) {
    std::uint32_t ba = 1u << a, bb = 1u << b;
    if (on) {
        m.rows[a] |= bb;
        m.rows[b] |= ba;
    } else {
        m.rows[a] &= ~bb;
        m.rows[b] &= ~ba;
    }
}

// A pair entry of layers.json; "*" expands to every layer.
void ApplyPairs(Matrix& m, const Data& list, bool on, const std::string& what) {
    if (list.IsNull()) return;
    if (!list.IsArray())
        throw AssetError("physics/layers.json: '" + what + "' must be a list of pairs");
    for (const Data& p : list.Elements()) {
        if (!p.IsArray() || p.size() != 2 || !p[0].IsString() || !p[1].IsString())
            throw AssetError("physics/layers.json: each '" + what +
                             "' entry must be [layer, layer]");
        auto expand = [](const std::string& n, int out[32]) {
            if (n == "*") {
                for (int i = 0; i < 32; ++i) out[i] = i;
                return 32;
            }
            out[0] = Layers::FromName(n);
            return 1;
        };
        int as[32], bs[32];
        int na = expand(p[0].AsString(), as), nb = expand(p[1].AsString(), bs);
        for (int i = 0; i < na; ++i)
            for (int k = 0; k < nb; ++k) Set(m, as[i], bs[k], on);
    }
}

Matrix& Loaded() {
    Matrix& m = M();
    if (m.loaded) return m;
    m.loaded = true;
    m.rows.fill(0xffffffffu);
    if (Assets::Exists("physics", "layers", ".json")) {
        Data d = Assets::ReadData("physics", "layers", "physics layers");
        // The order matters: ignoring ["*", "*"] and then colliding one pair leaves just that pair
        // on.
        ApplyPairs(m, d["ignore"], false, "ignore");
        ApplyPairs(m, d["collide"], true, "collide");
    }
    ++m.version;
    return m;
}

bool Valid(int l) {
    return l >= 0 && l < 32;
}
}  // namespace

bool PhysicsLayers::Collides(int a, int b) {
    if (!Valid(a) || !Valid(b)) return false;
    return (Loaded().rows[a] >> b) & 1u;
}

void PhysicsLayers::SetCollision(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) return;
    Matrix& m = Loaded();
    Set(m, a, b, collide);
    ++m.version;
}

std::uint32_t PhysicsLayers::CollisionMask(int layer) {
    return Valid(layer) ? Loaded().rows[layer] : 0u;
}

void PhysicsLayers::Reload() {
    // The rows are filled anew, so changes made through SetCollision() are lost, while the version
    // keeps counting up.
    M().loaded = false;
    Loaded();
}

std::uint64_t PhysicsLayers::version() {
    return Loaded().version;
}

}  // namespace eng
