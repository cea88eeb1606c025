#include "engine/physics/physics_world.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/physics_world_impl.hpp"
#include "engine/physics/rigidbody.hpp"

// Box2D times every step, island and time-of-impact solve for its profile (a clock read each,
// a tenth of a 200-fighter frame), and the game never reads that profile. These stand in for the
// library's own timer (its calls reach it through the dynamic linker, which takes the program's
// definition first): no clock is read, and every span measures 0.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0;
}

namespace eng {

using namespace physics_internal;

// ---------------------------------------------------------------- contacts

PhysicsWorld::Impl::Impl() {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetAllowSleeping(false);
}

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    Collider* a = FromFixture(fa);
    Collider* b = FromFixture(fb);
    if (a->isTrigger_ || b->isTrigger_) return false;  // triggers have their own pass
    return PhysicsLayers::Collides(a->layer_, b->layer_);
}

void PhysicsWorld::Impl::Touch(b2Contact* c, int d) {
    Collider* a = FromFixture(c->GetFixtureA());
    Collider* b = FromFixture(c->GetFixtureB());
    if (a == b) return;
    if (a->id_ > b->id_) std::swap(a, b);
    std::uint64_t key = PairKey(a->id_, b->id_);
    auto it = contacts.find(key);
    if (it == contacts.end()) {
        if (d < 0) return;
        it = contacts.emplace(key, Contact{a, b}).first;
        ++a->contacts_;
        ++b->contacts_;
    }
    it->second.touch += d;
    if (d > 0) it->second.began = true;
    contactChanges.push_back(key);
    if (it->second.touch <= 0 && !it->second.reported && !it->second.began) EraseContact(it);
}

std::map<std::uint64_t, PhysicsWorld::Impl::Contact>::iterator PhysicsWorld::Impl::EraseContact(
    std::map<std::uint64_t, Contact>::iterator it) {
    --it->second.a->contacts_;
    --it->second.b->contacts_;
    return contacts.erase(it);
}

Collider* PhysicsWorld::Impl::Find(std::uint32_t id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

void PhysicsWorld::Impl::CollisionPass() {
    std::vector<std::uint64_t> keys;
    keys.swap(contactChanges);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (std::uint64_t key : keys) {
        auto it = contacts.find(key);
        if (it == contacts.end()) continue;
        Contact& p = it->second;
        // A touch that began and ended within the step still reports both.
        bool enter = !p.reported && (p.touch > 0 || p.began);
        bool exit = p.touch <= 0 && (p.reported || p.began);
        if (enter) events.push_back({Kind::CollisionEnter, p.a->id_, p.b->id_, 0});
        if (exit) events.push_back({Kind::CollisionExit, p.a->id_, p.b->id_, 0});
        p.began = false;
        if (!enter && !exit && p.touch <= 0 && !p.reported) {
            EraseContact(it);
        } else if (enter || exit) {
            contactChanges.push_back(key);  // looked at again once its report is out
        }
    }
}

// ---------------------------------------------------------------- calls into components

// Every component of the collider's object, and of its body's object when that is another,
// that may take the call (the object keeps the list of those).
void PhysicsWorld::Impl::Tell(Collider* self, Collider* other, Call what) {
    Object* objs[2] = {&self->object(), nullptr};
    if (Rigidbody* rb = self->attachedRigidbody(); rb && &rb->object() != objs[0])
        objs[1] = &rb->object();
    std::uint8_t call = 0;
    switch (what) {
        case Call::TriggerEnter:
            call = Component::kTriggerEnterCall;
            break;
        case Call::TriggerExit:
            call = Component::kTriggerExitCall;
            break;
        case Call::CollisionEnter:
            call = Component::kCollisionEnterCall;
            break;
        case Call::CollisionExit:
            call = Component::kCollisionExitCall;
            break;
    }
    for (Object* o : objs) {
        if (!o) continue;
        // A callback may add components: call the ones there now. Most objects have a few
        // takers, so the list usually lives on the stack.
        const auto& list = o->ContactTakers();
        Component* local[16];
        std::vector<Component*> many;
        Component** comps = local;
        if (list.size() > std::size(local)) {
            many.resize(list.size());
            comps = many.data();
        }
        std::size_t n = 0;
        for (Component* c : list)
            if (c->TakesContact(call)) comps[n++] = c;
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = comps[i];
            switch (what) {
                case Call::TriggerEnter:
                    c->OnTriggerEnter(other);
                    break;
                case Call::TriggerExit:
                    c->OnTriggerExit(other);
                    break;
                case Call::CollisionEnter:
                    c->OnCollisionEnter(other);
                    break;
                case Call::CollisionExit:
                    c->OnCollisionExit(other);
                    break;
            }
        }
    }
}

void PhysicsWorld::Impl::TellBoth(Collider* a, Collider* b, Call what) {
    Tell(a, b, what);
    Tell(b, a, what);
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (auto* w = scene.GetService<PhysicsWorld>()) return *w;
    return scene.AddService<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    if (Assets::Exists("physics", "settings", ".json")) {
        Data d = Assets::ReadData("physics", "settings", "physics world");
        // Each number is checked before Box2D or the step loop sees it.
        auto number = [&d](const char* key, double fallback, double lo, double hi) {
            const Data& v = d[key];
            if (v.IsNull()) return fallback;
            double n = v.GetNumber(std::nan(""));
            if (!(n >= lo && n <= hi)) {
                char range[64];
                std::snprintf(range, sizeof range, "from %g to %g", lo, hi);
                throw AssetError("physics/settings.json: '" + std::string(key) +
                                 "' must be a number " + range + ", not " + v.Dump());
            }
            return n;
        };
        const Data& g = d["gravity"];
        if (g.IsArray() && g.size() == 2) {
            auto axis = [](const Data& v) {
                double n = v.GetNumber(std::nan(""));
                if (!(std::fabs(n) <= 1e4))
                    throw AssetError(
                        "physics/settings.json: 'gravity' must hold numbers from "
                        "-10000 to 10000, not " +
                        v.Dump());
                return static_cast<float>(n);
            };
            SetGravity({axis(g[0]), axis(g[1])});
        }
        fixedStep_ = static_cast<float>(number("fixedStep", fixedStep_, 1e-4, 1.0));
        maxSteps_ = static_cast<int>(number("maxStepsPerFrame", maxSteps_, 1, 1000));
        velocityIterations_ = static_cast<int>(number("velocityIterations", 8, 1, 1000));
        positionIterations_ = static_cast<int>(number("positionIterations", 3, 1, 1000));
    }
}

PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 g) {
    impl_->world.SetGravity({g.x, g.y});
}

void PhysicsWorld::Simulate(float dt) {
    Impl& m = *impl_;
    Sync();
    m.world.Step(dt, velocityIterations_, positionIterations_);
    ++stats_.steps;
    // Moving bodies carry their objects.
    for (Rigidbody* rb : m.bodies) {
        b2Body* body = rb->body_;
        if (!body || !body->IsEnabled() || body->GetType() == b2_staticBody) continue;
        Transform& t = rb->transform();
        b2Vec2 p = body->GetPosition();
        float deg = body->GetAngle() * mathf::kRad2Deg;
        Vec3 cur = t.position();
        if (std::fabs(cur.x - p.x) > 1e-6f || std::fabs(cur.y - p.y) > 1e-6f)
            t.SetPosition({p.x, p.y, cur.z});
        if (std::fabs(t.rotation() - deg) > 1e-4f) t.SetRotation(deg);
        rb->syncedVersion_ = t.version();
    }
    m.events.clear();
    m.TriggerPass();
    stats_.triggerPairs = static_cast<std::int64_t>(m.pairs.size() - m.freePairs.size());
    m.CollisionPass();
    Dispatch();
}

void PhysicsWorld::Dispatch() {
    Impl& m = *impl_;
    std::vector<Impl::Event> events;
    events.swap(m.events);
    for (const auto& e : events) {
        if (e.kind == Impl::Kind::TriggerExit || e.kind == Impl::Kind::TriggerEnter) {
            // A callback before this one may have ended the pair (disabled or destroyed a side).
            Impl::Pair* p = m.PairOf(e);
            if (!p) continue;
            Collider* a = m.entries[p->a].c;
            Collider* b = m.entries[p->b].c;
            bool enter = e.kind == Impl::Kind::TriggerEnter;
            if (p->reported == enter) continue;
            // ... or switched either side's shape off.
            if (enter && (a->pieces_.empty() || b->pieces_.empty() || !a->isTrigger_)) continue;
            p->reported = enter;
            ++(enter ? stats_.triggerEnters : stats_.triggerExits);
            Impl::TellBoth(a, b, enter ? Impl::Call::TriggerEnter : Impl::Call::TriggerExit);
            continue;
        }
        Collider* a = m.Find(e.a);
        Collider* b = m.Find(e.b);
        if (!a || !b) continue;
        switch (e.kind) {
            case Impl::Kind::TriggerExit:
            case Impl::Kind::TriggerEnter:
                break;
            case Impl::Kind::CollisionEnter: {
                auto it = m.contacts.find(PairKey(a->id_, b->id_));
                if (it == m.contacts.end() || it->second.reported) break;
                it->second.reported = true;
                ++stats_.collisionEnters;
                Impl::TellBoth(a, b, Impl::Call::CollisionEnter);
                break;
            }
            case Impl::Kind::CollisionExit: {
                auto it = m.contacts.find(PairKey(a->id_, b->id_));
                if (it == m.contacts.end() || !it->second.reported || it->second.touch > 0) break;
                m.EraseContact(it);
                ++stats_.collisionExits;
                Impl::TellBoth(a, b, Impl::Call::CollisionExit);
                break;
            }
        }
    }
}

void PhysicsWorld::BeforeUpdate() {
    float dt = Time::deltaTime;
    if (dt <= 0) return;
    accumulator_ += dt;
    int n = 0;
    while (accumulator_ + 1e-7 >= fixedStep_) {
        if (n == maxSteps_) {
            accumulator_ = 0;  // too far behind: drop the rest rather than spiral
            break;
        }
        Simulate(fixedStep_);
        accumulator_ -= fixedStep_;
        ++n;
    }
    if (accumulator_ < 0) accumulator_ = 0;
}

void PhysicsWorld::OnClear() {
    accumulator_ = 0;
    if (impl_->colliders.empty() && impl_->bodies.empty()) {
        // Nothing is left in the world: the next scene gets a fresh one. Box2D's pools and the
        // trigger pass's free slots would otherwise come back in the last scene's order, and
        // the same seed would play a scene differently the second time in a run.
        const b2Vec2 g = impl_->world.GetGravity();
        impl_ = std::make_unique<Impl>();
        impl_->world.SetGravity(g);
        return;
    }
    impl_->contacts.clear();
    impl_->contactChanges.clear();
    impl_->events.clear();
}

}  // namespace eng
