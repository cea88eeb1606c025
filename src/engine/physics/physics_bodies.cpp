// Colliders and bodies joining the world, leaving it and catching up with their objects.
#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/collider.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/physics_world_impl.hpp"
#include "engine/physics/rigidbody.hpp"

namespace eng {

using namespace physics_internal;

// Only lists the collider: dirty_ leaves its shapes to the next sync that reaches it. Ids count
// up, so sorting by id gives the order of registration.
void PhysicsWorld::Register(Collider* c) {
    c->id_ = impl_->nextId++;
    c->layer_ = c->object().layer();
    c->registered_ = true;
    c->dirty_ = true;
    impl_->colliders.push_back(c);
    impl_->byId[c->id_] = c;
    impl_->AddEntry(c);
    List(c);
}

void PhysicsWorld::LayerChanged(Collider* c) {
    c->layer_ = c->object().layer();
    c->dirty_ = true;
    if (c->registered_) List(c);
}

void PhysicsWorld::Unregister(Collider* c) {
    Detach(c, false);
    auto& list = impl_->colliders;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    impl_->byId.erase(c->id_);
    impl_->RemoveEntry(c);
    Unlist(c);
    c->registered_ = false;
}

// Takes the collider out of Box2D, the trigger pairs and the contacts but leaves it registered and
// dirty, so a later sync that finds it active builds it again.
void PhysicsWorld::Detach(Collider* c, bool report) {
    // Pieces go first: Box2D ends their touching contacts as they go.
    if (DropPieces(c) && c->rb_) ApplyMass(c->rb_);
    // DropPieces() has to come before this: destroying a body frees its fixtures, and the pieces
    // would be left with dead pointers.
    if (c->ownBody_) {
        impl_->world.DestroyBody(c->ownBody_);
        c->ownBody_ = nullptr;
    }
    c->body_ = nullptr;
    c->dirty_ = true;

    std::vector<std::pair<Collider*, Collider*>> trigger, solid;
    if (c->slot_ >= 0) {
        auto slot = static_cast<std::uint32_t>(c->slot_);
        impl_->DropPairs(slot, &trigger);
        impl_->entries[slot].fresh = true;  // it meets everyone again when it comes back
    }
    for (auto it = impl_->contacts.begin(); c->contacts_ > 0 && it != impl_->contacts.end();) {
        if (it->second.a == c || it->second.b == c) {
            if (it->second.reported) solid.push_back({it->second.a, it->second.b});
            it = impl_->EraseContact(it);
        } else {
            ++it;
        }
    }
    if (!report) return;
    for (auto [a, b] : trigger) {
        ++stats_.triggerExits;
        Impl::TellBoth(a, b, Impl::Call::TriggerExit);
    }
    for (auto [a, b] : solid) {
        ++stats_.collisionExits;
        Impl::TellBoth(a, b, Impl::Call::CollisionExit);
    }
}

void PhysicsWorld::Register(Rigidbody* rb) {
    rb->registered_ = true;
    impl_->bodies.push_back(rb);
    MarkCollidersBelow(rb->object());
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    // Goes by rb_, which the last Build() stored, and not by the hierarchy, which may have changed
    // since. Fixtures go before DestroyBody(), and rb_ is cleared so that no later Build() takes
    // this body for its old one.
    for (Collider* c : impl_->colliders)
        if (c->rb_ == rb) {
            Detach(c, false);
            c->rb_ = nullptr;
        }
    if (rb->body_) impl_->world.DestroyBody(rb->body_);
    rb->body_ = nullptr;
    auto& list = impl_->bodies;
    list.erase(std::remove(list.begin(), list.end(), rb), list.end());
    rb->registered_ = false;
    MarkCollidersBelow(rb->object());
}

void PhysicsWorld::BodyEnabled(Rigidbody* rb, bool enabled) {
    if (enabled) {
        if (rb->body_) {
            rb->body_->SetEnabled(true);
            rb->syncedVersion_ = ~std::uint64_t{0};  // teleport to where the object is now
        }
        MarkCollidersBelow(rb->object());
        return;
    }
    // A body switched off takes its colliders out of every contact, oldest first. They all
    // sit on its object or below it.
    std::vector<Collider*> list;
    rb->object().GetComponentsInChildren(list, true);
    std::erase_if(list, [rb](const Collider* c) { return c->rb_ != rb || !c->registered_; });
    std::sort(list.begin(), list.end(),
              [](const Collider* a, const Collider* b) { return a->id_ < b->id_; });
    for (Collider* c : list) Detach(c, true);
    if (rb->body_) rb->body_->SetEnabled(false);
}

void PhysicsWorld::MarkCollidersBelow(Object& o) {
    std::vector<Collider*> list;
    o.GetComponentsInChildren(list, true);
    for (Collider* c : list) c->dirty_ = true;
}

// Box2D works out mass and inertia from the fixtures at density 1; this scales them to mass_ and
// keeps the centre. Mass 4 and inertia 10 with mass_ 2 become mass 2 and inertia 5. Box2D
// recomputes its own values when a fixture is added or removed, so this must follow such a change;
// calling it twice does no harm, as the factor is then 1.
void PhysicsWorld::ApplyMass(Rigidbody* rb) {
    b2Body* body = rb->body_;
    if (!body || body->GetType() != b2_dynamicBody) return;
    b2MassData md;
    body->GetMassData(&md);
    if (md.mass > 0) {
        md.I *= rb->mass_ / md.mass;
    } else {
        md.I = 0;
        md.center.SetZero();
    }
    md.mass = rb->mass_;
    body->SetMassData(&md);
}

// False while Box2D is stepping, when bodies and fixtures may not be made or destroyed; callers
// then go on with the state of the last sync.
bool PhysicsWorld::BeginSync() {
    Impl& m = *impl_;
    if (m.world.IsLocked()) return false;  // never from inside a step
    if (PhysicsLayers::version() != m.layersVersion) {
        m.layersVersion = PhysicsLayers::version();
        for (Collider* c : m.colliders) c->dirty_ = true;
    }
    return true;
}

void PhysicsWorld::Sync() {
    Impl& m = *impl_;
    if (!BeginSync()) return;
    // Bodies first: Build() places points relative to the body and leaves a collider without
    // shapes while its Rigidbody has no body.
    for (Rigidbody* rb : m.bodies) SyncBody(rb);
    for (std::size_t i = 0; i < m.colliders.size(); ++i) SyncCollider(m.colliders[i], false);
}

void PhysicsWorld::SyncFor(int layerMask, bool triggers) {
    Impl& m = *impl_;
    if (static_cast<std::uint32_t>(layerMask) == ~std::uint32_t{0} && triggers) {
        Sync();
        return;
    }
    // A query sees only the colliders of its layers: a frame of units probing for the ground
    // brings the ground up to date, not every unit (the step syncs everything anyway).
    if (!BeginSync()) return;
    for (unsigned layer = 0; layer < Impl::kLayers; ++layer) {
        if (!LayerIn(layerMask, static_cast<int>(layer))) continue;
        const auto& list = m.byLayer[layer];
        for (std::size_t i = 0; i < list.size(); ++i)
            if (triggers || !list[i]->isTrigger_) SyncCollider(list[i], true);
    }
}

void PhysicsWorld::SyncOne(Rigidbody* rb) {
    // The body and the shapes on it: a push needs its centre and inertia.
    if (!BeginSync()) return;
    SyncBody(rb);
    std::vector<Collider*> list;
    rb->object().GetComponentsInChildren(list);
    for (Collider* c : list)
        if (c->registered_) SyncCollider(c, true);
}

void PhysicsWorld::SyncBody(Rigidbody* rb) {
    Impl& m = *impl_;
    if (!rb->registered_ || !rb->isActiveAndEnabled()) return;
    Transform& t = rb->transform();
    std::uint64_t v = t.version();
    if (!rb->body_) {
        b2BodyDef def;
        Vec3 p = t.position();
        def.position = {p.x, p.y};
        def.angle = t.rotation() * mathf::kDeg2Rad;
        def.allowSleep = false;
        rb->body_ = m.world.CreateBody(&def);
        rb->Apply();
        // Code that writes the body's pose back to the transform must store the new version in
        // syncedVersion_ too, or the next sync takes it for a move by hand.
        rb->syncedVersion_ = v;
    } else if (v != rb->syncedVersion_) {
        // The object was moved by hand: the body jumps there.
        Vec3 p = t.position();
        rb->body_->SetTransform({p.x, p.y}, t.rotation() * mathf::kDeg2Rad);
        rb->body_->SetAwake(true);
        rb->syncedVersion_ = v;
    }
}

void PhysicsWorld::SyncCollider(Collider* c, bool alone) {
    if (!c->isActiveAndEnabled()) return;
    // Alone (not within a whole sync, where every body went first): the body goes first.
    if (alone && c->rb_) SyncBody(c->rb_);
    const Transform& t = c->transform();
    if (!c->dirty_) {
        if (c->rb_) {
            // With a Rigidbody, builtVersion_ holds the difference of the two versions, which
            // stays the same while both rise together. Built at 12 and 7 it is 5; at 13 and 8 it
            // is still 5 and nothing is done; at 14 and 8 it is 6 and the shapes are rebuilt.
            std::uint64_t rel = t.version() - c->rb_->transform().version();
            if (rel == c->builtVersion_ && t.lossyScale() == c->builtScale_) return;
        } else {
            std::uint64_t v = t.version();
            if (v == c->builtVersion_) return;
            // A collider without a Rigidbody that moved at the same scale just has its body moved,
            // as the pieces are in body space. Scale is baked into their points, so a new one
            // needs Build().
            if (c->ownBody_ && t.lossyScale() == c->builtScale_) {
                Vec3 p = t.position();
                c->ownBody_->SetTransform({p.x, p.y}, t.rotation() * mathf::kDeg2Rad);
                c->builtVersion_ = v;
                return;
            }
        }
    }
    // rb_ can be out of date here, so the parent is looked up afresh: Build() needs its body to
    // exist.
    if (alone)
        if (Rigidbody* rb = c->object().GetComponentInParent<Rigidbody>()) SyncBody(rb);
    Build(c);
}

void PhysicsWorld::List(Collider* c) {
    Impl& m = *impl_;
    int layer = c->object().layer();
    if (layer == c->listedLayer_) return;
    Unlist(c);
    // A layer out of range leaves the collider unlisted: SyncFor() and ForEachPiece() pass it by,
    // though Sync() still builds it.
    if (layer < 0 || layer >= static_cast<int>(Impl::kLayers)) return;
    auto& list = m.byLayer[static_cast<std::size_t>(layer)];
    c->listedLayer_ = layer;
    c->listedAt_ = static_cast<int>(list.size());
    list.push_back(c);
}

void PhysicsWorld::Unlist(Collider* c) {
    if (c->listedLayer_ < 0) return;
    auto& list = impl_->byLayer[static_cast<std::size_t>(c->listedLayer_)];
    auto at = static_cast<std::size_t>(c->listedAt_);
    // The last entry fills the gap: taking A from [A, B, C] leaves [C, B] with C's listedAt_ at 0.
    // A collider that is itself the last is written onto itself, so its own fields are reset only
    // afterwards.
    list[at] = list.back();
    list[at]->listedAt_ = static_cast<int>(at);
    list.pop_back();
    c->listedLayer_ = -1;
    c->listedAt_ = -1;
}

// True when a fixture went, which makes Box2D recompute the body's mass, so the caller may need
// ApplyMass(). body_ must still be the body the fixtures sit on.
bool PhysicsWorld::DropPieces(Collider* c) {
    bool solid = false;
    for (auto& piece : c->pieces_)
        if (piece.fixture) {
            c->body_->DestroyFixture(piece.fixture);
            solid = true;
        }
    c->pieces_.clear();
    return solid;
}

}  // namespace eng
