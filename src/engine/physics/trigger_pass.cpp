// The trigger pass: each trigger's entry in a tree of its own, the pairs whose boxes meet, and
// after every step the exact test of the pairs whose answer may have changed.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/physics/collider.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/physics_world_impl.hpp"

namespace eng {

using namespace physics_internal;

// ------------------------------------------------ entries and pairs

PhysicsWorld::Impl::Hot PhysicsWorld::Impl::Nowhere() {
    constexpr float kFar = 1e30f;
    Hot h;
    h.lo = {kFar, kFar};
    h.hiTouch = {-kFar, -kFar};
    h.fat.lowerBound = {kFar, kFar};
    h.fat.upperBound = {-kFar, -kFar};
    return h;
}

void PhysicsWorld::Impl::AddEntry(Collider* c) {
    std::uint32_t slot;
    if (!freeEntries.empty()) {
        slot = freeEntries.back();
        freeEntries.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries.size());
        entries.emplace_back();
        hot.emplace_back();
        isBox.push_back(0);
        moveMark.push_back(0);
        travel.push_back(0);
        retest.push_back(1);
        gate.push_back(0);
        gate.push_back(0);
        entryPairs.emplace_back();
        pairCount.push_back(0);
    }
    entries[slot] = Entry{};
    hot[slot] = Nowhere();
    entries[slot].c = c;
    entries[slot].id = c->id_;
    c->slot_ = static_cast<int>(slot);
}

void PhysicsWorld::Impl::RemoveEntry(Collider* c) {
    if (c->slot_ < 0) return;
    auto slot = static_cast<std::uint32_t>(c->slot_);
    DropPairs(slot, nullptr);
    Entry& e = entries[slot];
    if (e.proxy != b2_nullNode) tree.DestroyProxy(e.proxy);
    e = Entry{};
    hot[slot] = Nowhere();
    freeEntries.push_back(slot);
    c->slot_ = -1;
}

void PhysicsWorld::Impl::AddPair(std::uint32_t a, std::uint32_t b) {
    std::uint32_t i;
    if (!freePairs.empty()) {
        i = freePairs.back();
        freePairs.pop_back();
    } else {
        i = static_cast<std::uint32_t>(pairs.size());
        pairs.emplace_back();
        sweep.emplace_back();
    }
    pairs[i] = Pair{};
    pairs[i].a = a;
    pairs[i].b = b & 0x7ffffffu;
    sweep[i] = {kRetest, 2 * a, 2 * b};  // not touching yet
    due.push_back(i);
    entryPairs[a].push_back(i);
    entryPairs[b].push_back(i);
    ++pairCount[a];
    ++pairCount[b];
}

void PhysicsWorld::Impl::Tidy(std::uint32_t slot) {
    auto& list = entryPairs[slot];
    if (list.size() <= 2 * std::size_t{pairCount[slot]} + 32) return;
    std::size_t n = 0;
    for (std::uint32_t i : list)
        if (Holds(slot, i)) list[n++] = i;
    list.resize(n);
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

void PhysicsWorld::Impl::RemovePair(std::uint32_t i) {
    Pair& p = pairs[i];
    if (p.leaving) leaving.Erase(PairKey(entries[p.a].id, entries[p.b].id));
    --pairCount[p.a];
    --pairCount[p.b];
    p = Pair{};
    sweep[i] = {kIdle, 0, 0};
    freePairs.push_back(i);
}

void PhysicsWorld::Impl::DropPairs(std::uint32_t slot,
                                   std::vector<std::pair<Collider*, Collider*>>* ended) {
    auto& list = entryPairs[slot];
    if (ended) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> keys;  // (sort key, pair)
        for (std::uint32_t i : list) {
            if (!Holds(slot, i)) continue;
            const Pair& p = pairs[i];
            if (!p.reported) continue;
            bool owns = p.a == slot;
            std::uint32_t other = entries[owns ? p.b : p.a].id;
            keys.push_back({other, i});
            if (!owns) keys.back().first |= 0x80000000u;  // after the owned ones
        }
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        for (auto [k, i] : keys) ended->push_back({entries[pairs[i].a].c, entries[pairs[i].b].c});
    }
    for (std::uint32_t i : list)
        if (Holds(slot, i)) RemovePair(i);  // a repeat finds it ended already
    list.clear();
}

// ------------------------------------------------ bounds

void PhysicsWorld::Impl::Bound(Collider* c) {
    const b2Transform& xf = c->body_->GetTransform();
    bool first = true;
    c->singleBox_ = false;
    for (auto& piece : c->pieces_) {
        const b2Shape* s = piece.shape;
        b2Vec2 lo, hi;
        piece.form = Collider::Piece::Form::Other;
        if (s->GetType() == b2Shape::e_polygon) {
            const auto* poly = static_cast<const b2PolygonShape*>(s);
            b2Vec2 v[b2_maxPolygonVertices];
            for (auto& p : v) p.SetZero();
            for (int i = 0; i < poly->m_count; ++i) v[i] = b2Mul(xf, poly->m_vertices[i]);
            lo = hi = v[0];
            for (int i = 1; i < poly->m_count; ++i) {
                lo = b2Min(lo, v[i]);
                hi = b2Max(hi, v[i]);
            }
            if (IsRounded(poly)) {
                b2Vec2 r(poly->m_radius, poly->m_radius);
                lo -= r;
                hi += r;
            } else if (poly->m_count == 4) {
                // Every corner on the bounds: an upright rectangle, the bounds are exact.
                bool box = true;
                for (int i = 0; i < 4 && box; ++i) {
                    bool onX = std::fabs(v[i].x - lo.x) < 1e-5f || std::fabs(v[i].x - hi.x) < 1e-5f;
                    bool onY = std::fabs(v[i].y - lo.y) < 1e-5f || std::fabs(v[i].y - hi.y) < 1e-5f;
                    box = onX && onY;
                }
                if (box) piece.form = Collider::Piece::Form::Box;
            }
        } else if (s->GetType() == b2Shape::e_circle) {
            const auto* circle = static_cast<const b2CircleShape*>(s);
            b2Vec2 p = b2Mul(xf, circle->m_p), r(circle->m_radius, circle->m_radius);
            lo = p - r;
            hi = p + r;
            piece.form = Collider::Piece::Form::Circle;
            piece.center = {p.x, p.y};
            piece.radius = circle->m_radius;
        } else {
            const auto* e = static_cast<const b2EdgeShape*>(s);
            b2Vec2 v1 = b2Mul(xf, e->m_vertex1), v2 = b2Mul(xf, e->m_vertex2);
            lo = b2Min(v1, v2);
            hi = b2Max(v1, v2);
            piece.form = Collider::Piece::Form::Segment;
            piece.center = {v1.x, v1.y};
            piece.end = {v2.x, v2.y};
        }
        piece.lo = {lo.x, lo.y};
        piece.hi = {hi.x, hi.y};
        c->singleBox_ = first && piece.form == Collider::Piece::Form::Box && c->pieces_.size() == 1;
        if (first) {
            c->lo_ = piece.lo;
            c->hi_ = piece.hi;
            first = false;
        } else {
            c->lo_ = {std::min(c->lo_.x, lo.x), std::min(c->lo_.y, lo.y)};
            c->hi_ = {std::max(c->hi_.x, hi.x), std::max(c->hi_.y, hi.y)};
        }
    }
}

bool PhysicsWorld::Impl::BoxesMeet(Vec2 alo, Vec2 ahi, Vec2 blo, Vec2 bhi) {
    return alo.x <= bhi.x + kTouch && blo.x <= ahi.x + kTouch && alo.y <= bhi.y + kTouch &&
           blo.y <= ahi.y + kTouch;
}

bool PhysicsWorld::Impl::Inside(const Collider::Piece& in, const Collider::Piece& box) {
    return box.lo.x <= in.lo.x && in.hi.x <= box.hi.x && box.lo.y <= in.lo.y && in.hi.y <= box.hi.y;
}

float PhysicsWorld::Impl::BoxDistance2(Vec2 p, Vec2 lo, Vec2 hi) {
    float dx = std::max(std::max(lo.x - p.x, 0.0f), p.x - hi.x);
    float dy = std::max(std::max(lo.y - p.y, 0.0f), p.y - hi.y);
    return dx * dx + dy * dy;
}

float PhysicsWorld::Impl::SegmentDistance2(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.0f, 1.0f) : 0;
    Vec2 d = ap - ab * t;
    return d.x * d.x + d.y * d.y;
}

bool PhysicsWorld::Impl::SegmentCrossesBox(Vec2 a, Vec2 b, Vec2 lo, Vec2 hi) {
    float t0 = 0, t1 = 1;
    const float from[2] = {a.x, a.y}, delta[2] = {b.x - a.x, b.y - a.y};
    const float low[2] = {lo.x, lo.y}, high[2] = {hi.x, hi.y};
    for (int k = 0; k < 2; ++k) {
        if (delta[k] == 0) {
            if (from[k] < low[k] || from[k] > high[k]) return false;
            continue;
        }
        float u = (low[k] - from[k]) / delta[k], v = (high[k] - from[k]) / delta[k];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

double PhysicsWorld::Impl::Hold(double reach, double dist2) {
    return (reach - std::sqrt(dist2)) * kInvSqrt2 - kFloatGuard;
}

double PhysicsWorld::Impl::HoldSigned(double reach, double dist) {
    return (reach - dist) * kInvSqrt2 - kFloatGuard;
}

bool PhysicsWorld::Impl::PiecesTouch(const Collider::Piece& a, const Collider::Piece& b,
                                     const b2Transform& xa, const b2Transform& xb, double& hold) {
    using Form = Collider::Piece::Form;
    hold = -1;
    if (a.form == Form::Box && b.form == Form::Box) {
        double m =
            std::min(std::min(double{b.hi.x} + kTouch - a.lo.x, double{a.hi.x} + kTouch - b.lo.x),
                     std::min(double{b.hi.y} + kTouch - a.lo.y, double{a.hi.y} + kTouch - b.lo.y));
        hold = m - kFloatGuard;
        return true;
    }
    if (a.form == Form::Circle && b.form == Form::Circle) {
        float dx = a.center.x - b.center.x, dy = a.center.y - b.center.y;
        float reach = a.radius + b.radius + kTouch;
        float d2 = dx * dx + dy * dy;
        if (d2 > reach * reach) return false;
        hold = Hold(reach, d2);
        return true;
    }
    if (a.form == Form::Box || b.form == Form::Box) {
        const Collider::Piece& box = a.form == Form::Box ? a : b;
        const Collider::Piece& other = a.form == Form::Box ? b : a;
        if (other.form == Form::Circle) {
            float reach = other.radius + kTouch;
            float d2 = BoxDistance2(other.center, box.lo, box.hi);
            if (d2 > reach * reach) return false;
            hold = Hold(reach, d2);
            return true;
        }
        if (other.form == Form::Segment) {
            // Apart, the nearest points are an end of the segment or a corner of the box.
            Vec2 p = other.center, q = other.end;
            if (SegmentCrossesBox(p, q, box.lo, box.hi)) return true;
            float d2 = std::min(BoxDistance2(p, box.lo, box.hi), BoxDistance2(q, box.lo, box.hi));
            for (Vec2 corner : {box.lo, box.hi, Vec2{box.lo.x, box.hi.y}, Vec2{box.hi.x, box.lo.y}})
                d2 = std::min(d2, SegmentDistance2(corner, p, q));
            return d2 <= kTouch * kTouch;
        }
        if (Inside(other, box)) {
            hold =
                std::min(std::min(double{other.lo.x} - box.lo.x, double{box.hi.x} - other.hi.x),
                         std::min(double{other.lo.y} - box.lo.y, double{box.hi.y} - other.hi.y)) -
                kFloatGuard;
            return true;
        }
    }
    if ((a.form == Form::Circle && b.form == Form::Segment) ||
        (a.form == Form::Segment && b.form == Form::Circle)) {
        const Collider::Piece& circle = a.form == Form::Circle ? a : b;
        const Collider::Piece& seg = a.form == Form::Circle ? b : a;
        float reach = circle.radius + kTouch;
        return SegmentDistance2(circle.center, seg.center, seg.end) <= reach * reach;
    }
    if (IsRounded(a.shape) || IsRounded(b.shape)) {
        float gap = Gap(a.shape, xa, b.shape, xb);
        if (gap > kTouch) return false;
        hold = HoldSigned(kTouch, gap);
        return true;
    }
    const bool polyA = a.shape->GetType() == b2Shape::e_polygon;
    const bool polyB = b.shape->GetType() == b2Shape::e_polygon;
    if (polyA && (polyB || b.form == Form::Circle)) return PolygonTouch(a, xa, b, xb, hold);
    if (polyB && a.form == Form::Circle) return PolygonTouch(b, xb, a, xa, hold);
    return Gap(a.shape, xa, b.shape, xb) <= kTouch;
}

bool PhysicsWorld::Impl::PolygonTouch(const Collider::Piece& a, const b2Transform& xa,
                                      const Collider::Piece& b, const b2Transform& xb,
                                      double& hold) {
    const auto* pa = static_cast<const b2PolygonShape*>(a.shape);
    b2Vec2 va[b2_maxPolygonVertices], na[b2_maxPolygonVertices];
    for (int i = 0; i < pa->m_count; ++i) {
        va[i] = b2Mul(xa, pa->m_vertices[i]);
        na[i] = b2Mul(xa.q, pa->m_normals[i]);
    }
    if (b.shape->GetType() == b2Shape::e_circle) {
        b2Vec2 c{b.center.x, b.center.y};
        float reach = b.radius + kTouch;
        float most = -1e30f;  // how far the centre is out past the farthest side
        for (int i = 0; i < pa->m_count; ++i) most = std::max(most, b2Dot(na[i], c - va[i]));
        if (most <= 0) {  // the centre is inside, at least that deep
            hold = HoldSigned(reach, most);
            return true;
        }
        if (most > reach) return false;
        float d2 = 1e30f;
        for (int i = 0; i < pa->m_count; ++i) {
            b2Vec2 p = va[i], q = va[i + 1 < pa->m_count ? i + 1 : 0];
            d2 = std::min(d2, SegmentDistance2(b.center, {p.x, p.y}, {q.x, q.y}));
        }
        if (d2 > reach * reach) return false;
        hold = Hold(reach, d2);
        return true;
    }
    const auto* pb = static_cast<const b2PolygonShape*>(b.shape);
    b2Vec2 vb[b2_maxPolygonVertices], nb[b2_maxPolygonVertices];
    for (int i = 0; i < pb->m_count; ++i) {
        vb[i] = b2Mul(xb, pb->m_vertices[i]);
        nb[i] = b2Mul(xb.q, pb->m_normals[i]);
    }
    // The largest gap along a side's normal: a lower bound of the distance, and no gap
    // along any side means they overlap.
    auto most = [](const b2Vec2* v, const b2Vec2* n, int count, const b2Vec2* w, int wc) {
        float best = -1e30f;
        for (int i = 0; i < count; ++i) {
            float least = 1e30f;
            for (int j = 0; j < wc; ++j) least = std::min(least, b2Dot(n[i], w[j] - v[i]));
            best = std::max(best, least);
        }
        return best;
    };
    float sep = std::max(most(va, na, pa->m_count, vb, pb->m_count),
                         most(vb, nb, pb->m_count, va, pa->m_count));
    if (sep > 2 * kTouch) return false;
    if (sep < -kTouch) {
        // Convex shapes: the least overlap along the sides' normals is how far apart
        // either must move to part.
        hold = HoldSigned(kTouch, sep);
        return true;
    }
    return Gap(a.shape, xa, b.shape, xb) <= kTouch;
}

bool PhysicsWorld::Impl::Overlap(const Collider* a, const Collider* b, double& hold) {
    const b2Transform& xa = a->body_->GetTransform();
    const b2Transform& xb = b->body_->GetTransform();
    bool touch = false;
    hold = -1;
    for (const auto& pa : a->pieces_)
        for (const auto& pb : b->pieces_) {
            if (!BoxesMeet(pa.lo, pa.hi, pb.lo, pb.hi)) continue;
            double h;
            if (!PiecesTouch(pa, pb, xa, xb, h)) continue;
            touch = true;
            hold = std::max(hold, h);
            if (hold > 0.05) return true;  // sure for a while: enough
        }
    return touch;
}

// ------------------------------------------------ the pass

void PhysicsWorld::Impl::Refresh() {
    for (const Moved& mv : moved) moveMark[mv.slot] = 0;
    moved.clear();
    std::fill(retest.begin(), retest.end(), std::uint8_t{0});
    touched.clear();
    for (std::uint32_t slot = 0; slot < entries.size(); ++slot) {
        Entry& e = entries[slot];
        Collider* c = e.c;
        if (!c) continue;
        // Nothing of it changes while its body keeps its place: a rebuild, a detach or a
        // new body makes the entry fresh, and a body switched off detaches it. This reads
        // the entry and the body only (most of a crowd stands still).
        if (e.active && !e.fresh && e.body->IsEnabled()) {
            const b2Transform& xf = e.body->GetTransform();
            if (xf.p == e.at.p && xf.q.s == e.at.q.s && xf.q.c == e.at.q.c) continue;
        }
        touched.push_back(slot);
        Hot& h = hot[slot];
        bool wasActive = e.active;
        e.active = !c->pieces_.empty() && c->body_ && c->body_->IsEnabled();
        if (!e.active) {
            if (e.proxy != b2_nullNode) tree.DestroyProxy(e.proxy);
            e.proxy = b2_nullNode;
            e.fresh = true;
            h = Nowhere();
            retest[slot] = 1;
            continue;
        }
        Bound(c);
        Vec2 lo = c->lo_, hiTouch{c->hi_.x + kTouch, c->hi_.y + kTouch};
        // The travel of the bounds is the travel of every piece while the body keeps its
        // angle. A turn moves no point of the shape further than its reach from the body's
        // origin times the angle, on top of the origin's own move: that bound is the
        // travel of a turned body (so a slow turn spends its pairs' margins, not their
        // answers).
        float angle = c->body_->GetAngle();
        b2Vec2 origin = c->body_->GetPosition();
        bool turned = angle != e.angle;
        float lastAngle = e.angle;
        b2Vec2 lastOrigin = e.at.p;
        e.angle = angle;
        e.at = c->body_->GetTransform();
        if (wasActive && !e.fresh && isBox[slot] == c->singleBox_) {
            // Measured on the very numbers the test compares, in double: exact.
            double d = std::max(
                std::max(std::fabs(double{lo.x} - h.lo.x), std::fabs(double{lo.y} - h.lo.y)),
                std::max(std::fabs(double{hiTouch.x} - h.hiTouch.x),
                         std::fabs(double{hiTouch.y} - h.hiTouch.y)));
            if (turned) {
                double dx = double{origin.x} - lastOrigin.x, dy = double{origin.y} - lastOrigin.y;
                double swing = std::sqrt(dx * dx + dy * dy) +
                               double{c->reach_} * std::fabs(double{angle} - lastAngle);
                d = std::max(d, swing * (1 + 1e-6) + kFloatGuard);
            }
            travel[slot] += d;
        } else {
            retest[slot] = 1;
        }
        h.lo = lo;
        h.hiTouch = hiTouch;
        isBox[slot] = c->singleBox_;
        std::uint32_t bit = 1u << static_cast<unsigned>(c->layer_);
        std::uint32_t mask = PhysicsLayers::CollisionMask(c->layer_);
        if (bit != e.layerBit || mask != e.mask || c->isTrigger_ != e.trigger ||
            c->body_ != e.body) {
            e.layerBit = bit;
            e.mask = mask;
            e.trigger = c->isTrigger_;
            e.body = c->body_;
            e.fresh = true;
            retest[slot] = 1;
            for (std::uint32_t i : entryPairs[slot]) {
                if (!Holds(slot, i)) continue;
                Pair& p = pairs[i];
                p.blocked = Blocked(entries[p.a], entries[p.b]);
                sweep[i].until = kRetest;
                due.push_back(i);
            }
        }
        b2AABB tight;
        tight.lowerBound = {h.lo.x - kTouch, h.lo.y - kTouch};
        tight.upperBound = {h.hiTouch.x, h.hiTouch.y};
        b2Vec2 center = tight.GetCenter();
        b2AABB grown;
        grown.lowerBound = tight.lowerBound - b2Vec2(kFatMargin, kFatMargin);
        grown.upperBound = tight.upperBound + b2Vec2(kFatMargin, kFatMargin);
        Tidy(slot);  // before `known` below counts its list
        if (e.fresh || e.proxy == b2_nullNode) {
            if (e.proxy != b2_nullNode) tree.DestroyProxy(e.proxy);
            e.proxy = tree.CreateProxy(grown, reinterpret_cast<void*>(std::uintptr_t{slot}));
            e.fresh = true;
            moved.push_back({slot, true, static_cast<std::uint32_t>(entryPairs[slot].size()), {}});
        } else if (!h.fat.Contains(tight)) {
            moved.push_back({slot, false, 0, h.fat});
            tree.MoveProxy(e.proxy, grown, kFatLead * (center - e.lastCenter));
        } else {
            e.lastCenter = center;
            continue;
        }
        e.lastCenter = center;
        h.fat = tree.GetFatAABB(e.proxy);
        moveMark[slot] = static_cast<std::uint32_t>(moved.size());
    }
}

bool PhysicsWorld::Impl::Finder::QueryCallback(std::int32_t proxy) {
    auto y =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(m->tree.GetUserData(proxy)));
    if (y == x->slot) return true;
    std::uint32_t yMark = m->moveMark[y];
    if (yMark != 0 && yMark < xMark) return true;  // y's own search met x
    // Their boxes met last step already: the pair is known (or filtered out).
    if (!x->fresh) {
        if (yMark == 0) {
            if (b2TestOverlap(x->oldFat, m->tree.GetFatAABB(proxy))) return true;
        } else {
            const Moved& my = m->moved[yMark - 1];
            if (!my.fresh && b2TestOverlap(x->oldFat, my.oldFat)) return true;
        }
    }
    m->Meet(x->slot, y);
    return true;
}

bool PhysicsWorld::Impl::Known(std::uint32_t x, std::uint32_t y) const {
    std::uint32_t mark = moveMark[x];
    if (mark == 0) return false;
    const Moved& mv = moved[mark - 1];
    if (!mv.fresh) return false;
    const auto& list = entryPairs[x];
    for (std::uint32_t k = 0; k < mv.known; ++k) {
        if (!Holds(x, list[k])) continue;
        const Pair& p = pairs[list[k]];
        if (p.a == y || p.b == y) return true;
    }
    return false;
}

void PhysicsWorld::Impl::Meet(std::uint32_t x, std::uint32_t y) {
    const Entry& ex = entries[x];
    const Entry& ey = entries[y];
    std::uint32_t owner, other;
    if (ex.trigger && (!ey.trigger || ex.id < ey.id)) {
        owner = x;
        other = y;
    } else if (ey.trigger) {
        owner = y;
        other = x;
    } else {
        return;  // two solids: Box2D's business
    }
    const Entry& eo = entries[owner];
    const Entry& ep = entries[other];
    if (Blocked(eo, ep)) return;
    if (Known(x, y) || Known(y, x)) return;
    if (leaving.Find(PairKey(eo.id, ep.id)) != PairTable::kNone) return;
    AddPair(owner, other);
}

// Tests pair i again: its answer, its margin until the next test, and an event when the
// answer differs from what was reported.
inline void PhysicsWorld::Impl::TestPair(std::uint32_t i) {
    Pair& p = pairs[i];
    if (p.a == kFree) return;
    double moved = travel[p.a] + travel[p.b];
    const Hot& a = hot[p.a];
    const Hot& b = hot[p.b];
    // Bounds within kTouch (as BoxesMeet): the margins of the four comparisons.
    double m1 = double{b.hiTouch.x} - a.lo.x, m2 = double{a.hiTouch.x} - b.lo.x;
    double m3 = double{b.hiTouch.y} - a.lo.y, m4 = double{a.hiTouch.y} - b.lo.y;
    double least = std::min(std::min(m1, m2), std::min(m3, m4));
    bool meet = least >= 0 && !p.blocked;
    bool boxes = isBox[p.a] & isBox[p.b];
    double hold = -1;
    bool now = meet && (boxes || Overlap(entries[p.a].c, entries[p.b].c, hold));
    // Bounds that meet lie inside the boxes in the tree, so those meet too.
    bool can = meet || (!p.blocked && b2TestOverlap(a.fat, b.fat));
    // The answer holds while every margin keeps its sign: for boxes that meet, the
    // least margin; for bounds apart, the most negative one (that one keeps them apart).
    // Other shapes that touch: while neither turns (see Refresh), the touch the test
    // found holds as far as it says.
    double margin = -1;
    if (meet && boxes) margin = least;
    if (meet && !boxes && now) margin = hold;
    if (!meet) margin = -least;
    double guard = 1e-9 * (1 + moved);
    double until = margin - guard > 0 ? moved + margin - guard : kRetest;
    p.touching = now;
    if (now != static_cast<bool>(p.reported)) {
        events.push_back(
            {now ? Kind::TriggerEnter : Kind::TriggerExit, entries[p.a].id, entries[p.b].id, i});
        if (!can && !p.leaving) {
            p.leaving = 1;
            leaving.Insert(PairKey(entries[p.a].id, entries[p.b].id), i);
        }
    } else if (!can && !p.reported) {
        RemovePair(i);
        return;
    }
    if (can && p.leaving) {
        p.leaving = 0;
        leaving.Erase(PairKey(entries[p.a].id, entries[p.b].id));
    }
    // Waiting for its report to be handed out, or for its exit: tested every pass.
    if (p.leaving || now != static_cast<bool>(p.reported)) until = kRetest;
    if (until == kRetest && keepDue) due.push_back(i);
    const std::uint32_t side = now ? 1 : 0;
    sweep[i] = {until, 2 * p.a + side, 2 * std::uint32_t{p.b} + side};
}

void PhysicsWorld::Impl::TriggerPass() {
    Refresh();
    for (std::size_t k = 0; k < moved.size(); ++k) {
        Finder f{this, &moved[k], static_cast<std::uint32_t>(k + 1)};
        tree.Query(&f, hot[moved[k].slot].fat);
    }
    for (const Moved& mv : moved) entries[mv.slot].fresh = false;

    // A pair keeps its answer while its sides' travel stays within its margin, unless a
    // side must be retested; a pair apart is also looked at when a side's box in the tree
    // moved (those boxes decide whether it is kept).
    constexpr double kNow = std::numeric_limits<double>::infinity();
    for (std::uint32_t slot = 0; slot < entries.size(); ++slot) {
        double t = travel[slot];
        gate[2 * slot + 1] = retest[slot] ? kNow : t;
        gate[2 * slot] = (retest[slot] | moveMark[slot]) ? kNow : t;
    }
    std::size_t first = events.size();
    const auto count = static_cast<std::uint32_t>(pairs.size());
    // The pairs to look at: those due a test whatever their margin, and those of the entries
    // whose place changed (a pair whose two entries kept their places keeps its answer, and
    // its margin compares the same travel as before). When those are many, the plain sweep
    // over every pair is faster than gathering them. Either way a pair is tested exactly when
    // its margin is spent.
    std::vector<std::uint32_t>& now = dueNow;  // the two lists trade places: no allocation
    now.clear();
    now.swap(due);
    std::size_t gather = now.size();
    for (std::uint32_t slot : touched) gather += entryPairs[slot].size();
    // A crowd that nearly all moved keeps no list of the pairs due (the next pass then sweeps
    // every pair, which tests those anyway); gathering needs the list whole.
    const bool gatherNow = dueWhole && gather * kGatherShare < count;
    keepDue = gather < count;
    dueWhole = keepDue;
    if (gatherNow) {
        visit.resize((count + 63) / 64, 0);
        for (std::uint32_t i : now) visit[i >> 6] |= std::uint64_t{1} << (i & 63);
        for (std::uint32_t slot : touched)
            for (std::uint32_t i : entryPairs[slot]) visit[i >> 6] |= std::uint64_t{1} << (i & 63);
        const double* g = gate.data();
        for (std::size_t w = 0; w < visit.size(); ++w) {
            while (visit[w] != 0) {
                const auto bit = static_cast<std::uint32_t>(std::countr_zero(visit[w]));
                visit[w] &= visit[w] - 1;
                const auto i = static_cast<std::uint32_t>(w * 64 + bit);
                const Sweep& sw = sweep[i];
                if (!(g[sw.sideA] + g[sw.sideB] <= sw.until)) TestPair(i);
            }
        }
    } else {
        for (std::uint32_t i = 0; i < count; ++i) {
            // The tight part: the pass's time goes here (a test leaves the table where it is,
            // so these stay good).
            const Sweep* all = sweep.data();
            const double* g = gate.data();
            for (; i < count; ++i)
                if (!(g[all[i].sideA] + g[all[i].sideB] <= all[i].until)) break;
            if (i == count) break;
            TestPair(i);
        }
    }
    std::sort(events.begin() + static_cast<std::ptrdiff_t>(first), events.end(),
              [](const Event& x, const Event& y) { return x.order() < y.order(); });
}

PhysicsWorld::Impl::Pair* PhysicsWorld::Impl::PairOf(const Event& e) {
    if (e.pair >= pairs.size()) return nullptr;
    Pair& p = pairs[e.pair];
    if (p.a == kFree || entries[p.a].id != e.a || entries[p.b].id != e.b) return nullptr;
    return &p;
}

}  // namespace eng
