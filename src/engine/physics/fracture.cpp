/*
 * Breaks an object into rigid-body fragments. Prepare finds the outline, has Split cut it into
 * random cells and builds one child object per piece under an inactive holder; Shatter frees and
 * activates that holder and hides the picture; Explode pushes the pieces apart. Each later step
 * runs the earlier one if needed, so calling Prepare ahead only moves the cutting work to another
 * moment. A set holder_ means pieces have been cut, and shattered_ means they have been let go.
 */
#include "engine/physics/fracture.hpp"

#include <algorithm>
#include <clipper.hpp>
#include <cmath>
#include <string>

#include "engine/physics/box_collider.hpp"
#include "engine/physics/collider.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/polygon_collider.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/fragment_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace eng {

JIANGHU_COMPONENT(Fracture);

namespace {
// Clipper works on integers: a thousandth of a unit is fine enough for a piece of a picture.
constexpr double kScale = 1000.0;

// Rounds to the nearest thousandth: 0.1236 becomes 124, which FromPath turns back into 0.124.
ClipperLib::Path ToPath(const std::vector<Vec2>& poly) {
    ClipperLib::Path p;
    for (Vec2 v : poly)
        p.emplace_back(static_cast<ClipperLib::cInt>(std::llround(v.x * kScale)),
                       static_cast<ClipperLib::cInt>(std::llround(v.y * kScale)));
    return p;
}

std::vector<Vec2> FromPath(const ClipperLib::Path& p) {
    std::vector<Vec2> out;
    for (const auto& q : p)
        out.push_back({static_cast<float>(q.X / kScale), static_cast<float>(q.Y / kScale)});
    return out;
}

// Keeps the side of the line through `m` facing away from `n` (Sutherland–Hodgman).
std::vector<Vec2> ClipHalfPlane(const std::vector<Vec2>& poly, Vec2 m, Vec2 n) {
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        // Only the signs and the ratio of these distances matter, so `n` need not have unit
        // length.
        float da = Vec2::Dot(a - m, n), db = Vec2::Dot(b - m, n);
        if (da <= 0) out.push_back(a);
        // Strict signs on both sides keep a corner lying on the line from being added twice. With
        // da = -1 and db = 3 the cut falls at -1 / -4 = 0.25 of the way from a to b.
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

// Counts the edges crossed by a ray towards +x; an odd count means inside. The y test also rules
// out level edges, so the division is never by zero.
bool Inside(const std::vector<Vec2>& poly, Vec2 p) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        Vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// `a` is twice the signed area, so the winding cancels out in the division. For the unit square a
// = 2 and cx = 3, giving 3 / (3 * 2) = 0.5. An outline with no area falls back to its first point.
Vec2 Centroid(const std::vector<Vec2>& poly) {
    double a = 0, cx = 0, cy = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        double cr = static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
        a += cr;
        cx += (p.x + q.x) * cr;
        cy += (p.y + q.y) * cr;
    }
    if (std::fabs(a) < 1e-12) return poly.empty() ? Vec2{} : poly[0];
    return {static_cast<float>(cx / (3 * a)), static_cast<float>(cy / (3 * a))};
}
}  // namespace

float Fracture::Area(const std::vector<Vec2>& poly) {
    double a = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return static_cast<float>(std::fabs(a) * 0.5);
}

// Builds Voronoi cells: each seed starts with a box around the whole outline, loses the part
// nearer to another seed, and is then intersected with the outline. A concave outline can cut one
// cell into several pieces, so the result may hold more than `cells` entries.
std::vector<std::vector<Vec2>> Fracture::Split(const std::vector<Vec2>& outline, int cells) {
    if (outline.size() < 3 || Area(outline) <= 0) return {};
    Vec2 lo = outline[0], hi = outline[0];
    for (Vec2 v : outline) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    }
    cells = std::max(1, cells);
    // Seeds inside the outline, so that no cell falls wholly outside it.
    std::vector<Vec2> seeds;
    // The cap ends the search on thin outlines that reject most points: 12 cells get at most 240
    // tries, and a shortfall just means fewer pieces.
    for (int tries = 0; static_cast<int>(seeds.size()) < cells && tries < cells * 20; ++tries) {
        Vec2 s{Random::Range(lo.x, hi.x), Random::Range(lo.y, hi.y)};
        if (Inside(outline, s)) seeds.push_back(s);
    }
    // A lone seed has no neighbour to cut its box, so the outline comes back whole even if this
    // point lies outside it.
    if (seeds.empty()) seeds.push_back((lo + hi) * 0.5f);
    Vec2 pad{1, 1};
    std::vector<Vec2> box{lo - pad, {hi.x + 1, lo.y - 1}, hi + pad, {lo.x - 1, hi.y + 1}};
    ClipperLib::Path clip = ToPath(outline);
    std::vector<std::vector<Vec2>> out;
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        std::vector<Vec2> cell = box;
        for (std::size_t k = 0; k < seeds.size() && cell.size() >= 3; ++k) {
            // Two equal seeds have no line between them: the normal would be zero.
            if (k == i || seeds[k] == seeds[i]) continue;
            cell = ClipHalfPlane(cell, (seeds[i] + seeds[k]) * 0.5f, seeds[k] - seeds[i]);
        }
        if (cell.size() < 3) continue;
        ClipperLib::Clipper c;
        c.AddPath(ToPath(cell), ClipperLib::ptSubject, true);
        c.AddPath(clip, ClipperLib::ptClip, true);
        ClipperLib::Paths result;
        c.Execute(ClipperLib::ctIntersection, result, ClipperLib::pftNonZero,
                  ClipperLib::pftNonZero);
        for (const auto& p : result) {
            auto poly = FromPath(p);
            // Drops slivers left by the integer rounding.
            if (poly.size() >= 3 && Area(poly) > 1e-6f) out.push_back(std::move(poly));
        }
    }
    return out;
}

// The first source that fits wins: the explicit outline, the polygon collider, the box collider,
// then the sprite's rectangle. The points are in the object's own space, which is why collider
// offsets are added.
std::vector<Vec2> Fracture::Outline() const {
    if (outline_.size() >= 3) return outline_;
    if (auto* poly = GetComponent<PolygonCollider>(); poly && poly->points().size() >= 3) {
        std::vector<Vec2> pts;
        for (Vec2 p : poly->points()) pts.push_back(p + poly->offset());
        return pts;
    }
    if (auto* box = GetComponent<BoxCollider>()) {
        Vec2 h = box->size() * 0.5f, o = box->offset();
        return {{o.x - h.x, o.y - h.y},
                {o.x + h.x, o.y - h.y},
                {o.x + h.x, o.y + h.y},
                {o.x - h.x, o.y + h.y}};
    }
    if (auto* sr = GetComponent<SpriteRenderer>(); sr && sr->HasSprite()) {
        Vec2 size = sr->size(), pivot = sr->pivot();
        Vec2 lo{-pivot.x * size.x, -pivot.y * size.y};
        Vec2 hi = lo + size;
        // A flipped sprite draws its rectangle mirrored about the object's origin.
        if (sr->flipX()) std::swap(lo.x, hi.x), lo.x = -lo.x, hi.x = -hi.x;
        // Swapping before negating keeps lo below hi: a span of 0 to 1 becomes -1 to 0.
        if (sr->flipY()) std::swap(lo.y, hi.y), lo.y = -lo.y, hi.y = -hi.y;
        return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    }
    return {};
}

// Old pieces go first, even ones already flying, so two sets never belong to this component at
// once.
void Fracture::Prepare() {
    DeleteFragments();
    auto outline = Outline();
    auto pieces = Split(outline, cells_);
    if (pieces.empty()) {
        Log::Warn("fracture", object().name(), " has no outline to break");
        return;
    }
    // The pieces wait under an inactive holder that rides along with the picture.
    Object* holder = scene().CreateObject(object().name() + " fragments", &object());
    // Done before the children are made, so they stay out of the physics until Shatter.
    holder->SetActive(false);
    holder->SetLayer(Layers::FromName("Fragment"));
    holder_ = holder;
    shattered_ = false;
    int layer = Layers::FromName("Fragment");
    // A picture's pieces draw its texture, each the part it was cut from.
    auto* picture = GetComponent<SpriteRenderer>();
    if (picture && !picture->HasSprite()) picture = nullptr;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The piece's origin goes to its centroid and its points are made relative to it, so the
        // object's position is the middle of the piece.
        Vec2 c = Centroid(pieces[i]);
        Object* f = scene().CreateObject("fragment " + std::to_string(i), holder);
        f->SetLayer(layer);
        f->transform().SetLocalPosition({c.x, c.y, 0});
        std::vector<Vec2> local;
        for (Vec2 p : pieces[i]) local.push_back(p - c);
        auto& rb = f->AddComponent<Rigidbody>();
        // Area 0.25 at density 2 weighs 0.5; the floor keeps tiny pieces or a zero density from
        // giving a body without mass.
        rb.SetMass(std::max(0.01f, Area(pieces[i]) * density_));
        f->AddComponent<PolygonCollider>().SetPoints(local);
        // `local` is moved away here, so the collider has to get its points first.
        if (picture) f->AddComponent<FragmentRenderer>().TakeFrom(*picture, std::move(local), c);
        fragments_.push_back(f);
    }
}

// Works once per set of pieces; further calls return early. The second holder test covers a
// Prepare that found no outline.
void Fracture::Shatter() {
    if (!holder_) Prepare();
    if (!holder_ || shattered_) return;
    shattered_ = true;
    Object* holder = holder_.get();
    // Off on their own: the pieces no longer follow the picture.
    holder->SetParent(nullptr, true);
    // The pieces look as the picture does now (its colour, sorting or facing may have changed
    // since they were cut).
    auto* sr = GetComponent<SpriteRenderer>();
    if (sr && sr->HasSprite())
        for (Object* f : fragments())
            if (auto* piece = f->GetComponent<FragmentRenderer>()) {
                // Still the centroid set by Prepare, as the inactive piece has not moved; it tells
                // the renderer which part of the picture to show.
                Vec3 at = f->transform().localPosition();
                piece->TakeFrom(*sr, piece->points(), {at.x, at.y});
            }
    holder->SetActive(true);
    if (sr) sr->SetVisible(false);
    // A lifetime of 0 sets no timed removal.
    if (lifetime_ > 0) scene().Destroy(holder, lifetime_);
}

// The push fades linearly: at distance 1 with radius 4 a piece gets 0.75 of the force, and from 4
// outwards none. A radius of 0 or less means full force at any distance. A piece right at the
// point is pushed straight up.
void Fracture::Explode(Vec2 point, float force, float radius) {
    if (!shattered_) Shatter();
    for (Object* f : fragments()) {
        auto* rb = f->GetComponent<Rigidbody>();
        if (!rb) continue;
        Vec2 d = f->transform().position().xy() - point;
        float len = d.Length();
        Vec2 dir = len > 1e-5f ? d / len : Vec2{0, 1};
        float fall = radius > 0 ? std::max(0.0f, 1 - len / radius) : 1.0f;
        rb->AddImpulse(dir * (force * fall));
    }
}

// Clearing the holder and the flag lets the next Shatter cut a new set. The picture's visibility
// is left as it is.
void Fracture::DeleteFragments() {
    if (holder_) scene().Destroy(holder_.get());
    holder_.reset();
    fragments_.clear();
    shattered_ = false;
}

// Pieces can be destroyed one by one or by the lifetime, so dead and dying ones are filtered out
// at each call.
std::vector<Object*> Fracture::fragments() const {
    std::vector<Object*> out;
    for (const auto& h : fragments_)
        if (h && !h->IsDestroying()) out.push_back(h.get());
    return out;
}

void Fracture::Read(FieldReader& f) {
    // Split compares each seed with all the others, so its work grows with the square of this
    // number.
    f.Field("cells", cells_, {1, 256});
    f.Field("lifetime", lifetime_, FieldReader::kNotNegative);
    f.Field("density", density_, FieldReader::kNotNegative);
    Collider::ReadPoints(f, "outline", outline_);
}

}  // namespace eng
