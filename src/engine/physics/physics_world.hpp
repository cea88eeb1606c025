#pragma once
// The physics of a scene on Box2D: fixed steps of scaled time, contact reports and queries.
//
// The world is a service of its scene, made on first use (PhysicsWorld::Of / Current). Before
// the frame steps it runs as many fixed steps (1/60 s of scaled time) as the frame's scaled
// time holds, none at time scale 0. After each step it reports contacts:
//   - OnTriggerEnter/Exit for every pair of colliders of which one is a trigger and whose layers
//     interact, found through Box2D's tree, with the exact shapes, whatever the body types
//     (a static trigger sees a static or kinematic unit too);
//   - OnCollisionEnter/Exit for solid colliders that Box2D brings into touch.
// Each pair is reported once, to every component of both colliders' objects, and also of the
// objects of their rigid bodies when those sit higher up (so a unit hears what its child zone
// touches). Colliders on one body never pair. No game code runs inside a Box2D step: contacts
// are collected during the step and handed out after it, so whatever a callback changes (body
// types, transforms, enabling, creating, destroying) reaches Box2D after the step.
// Disabling a collider, deactivating or destroying its object reports its exits at once; a
// trigger enabled over something already inside it reports the enter after the next step.
// Trigger shapes stay out of Box2D (it would only pair them for nothing): they weigh nothing
// on their body, and the queries that take triggers in ask them directly. A query brings up
// to date only the colliders of the layers it asks for.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace eng {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Object* object = nullptr;        // the collider's object
    Rigidbody* rigidbody = nullptr;  // the body it moves with, if any
    Vec2 point, normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class PhysicsWorld : public SceneService {
  public:
    static constexpr int kAllLayers = -1;

    // The world of this scene, made on first use.
    static PhysicsWorld& Of(Scene& scene);
    static PhysicsWorld& Current() { return Of(Scene::Current()); }

    PhysicsWorld();
    ~PhysicsWorld() override;

    Vec2 gravity() const;
    void SetGravity(Vec2 g);
    float fixedStep() const { return fixedStep_; }

    // Rays: nearest hit first. A ray that starts inside a collider hits it at distance 0 with
    // the normal against the ray. Triggers are skipped unless asked for.
    RaycastHit RayCast(Vec2 origin, Vec2 direction, float distance, int layerMask = kAllLayers,
                       bool includeTriggers = false);
    std::vector<RaycastHit> RayCastAll(Vec2 origin, Vec2 direction, float distance,
                                       int layerMask = kAllLayers, bool includeTriggers = false);
    // Overlaps with the exact shapes; the first is the oldest collider.
    Collider* OverlapPoint(Vec2 point, int layerMask = kAllLayers, bool includeTriggers = false);
    std::vector<Collider*> OverlapPointAll(Vec2 point, int layerMask = kAllLayers,
                                           bool includeTriggers = false);
    Collider* OverlapBox(Vec2 center, Vec2 size, float angle = 0, int layerMask = kAllLayers,
                         bool includeTriggers = false);
    std::vector<Collider*> OverlapBoxAll(Vec2 center, Vec2 size, float angle = 0,
                                         int layerMask = kAllLayers, bool includeTriggers = false);
    Collider* OverlapCircle(Vec2 center, float radius, int layerMask = kAllLayers,
                            bool includeTriggers = false);
    std::vector<Collider*> OverlapCircleAll(Vec2 center, float radius, int layerMask = kAllLayers,
                                            bool includeTriggers = false);

    // Brings Box2D up to date with every change since the last step (queries do this too).
    void Sync();
    // One fixed step now, with its contact reports (benchmarks; frames call it themselves).
    void Simulate(float dt);

    struct Stats {
        std::int64_t steps = 0;
        std::int64_t triggerEnters = 0, triggerExits = 0;
        std::int64_t collisionEnters = 0, collisionExits = 0;
        std::int64_t triggerPairs = 0;  // pairs the trigger pass follows after the last step
    };
    const Stats& stats() const { return stats_; }

    void BeforeUpdate() override;
    void OnClear() override;

  private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void Register(Collider* c);
    void Unregister(Collider* c);
    void LayerChanged(Collider* c);
    void List(Collider* c);
    void Unlist(Collider* c);
    bool BeginSync();
    // Brings up to date what a query of these layers can see.
    void SyncFor(int layerMask, bool triggers);
    void SyncOne(Rigidbody* rb);
    void SyncBody(Rigidbody* rb);
    void SyncCollider(Collider* c, bool alone);
    bool DropPieces(Collider* c);  // whether any was solid
    void Detach(Collider* c, bool report);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void BodyEnabled(Rigidbody* rb, bool enabled);
    void MarkCollidersBelow(Object& o);
    void ApplyMass(Rigidbody* rb);
    void Build(Collider* c);
    void Dispatch();
    std::vector<Collider*> OverlapShape(const void* b2shape, int layerMask, bool includeTriggers);
    template <class F>
    void ForEachTriggerPiece(int layerMask, const F& f);
    // Every piece of the colliders of the mask's layers, solids and/or triggers.
    template <class F>
    void ForEachPiece(int layerMask, bool solids, bool triggers, const F& f);
    // Whether the mask's layers hold so few colliders that asking each beats Box2D's tree
    // (ground rays in a crowd would otherwise test every body they pass).
    bool FewIn(int layerMask) const;
    static std::vector<Collider*> Unique(std::vector<Collider*> list);

    std::unique_ptr<Impl> impl_;
    Stats stats_;
    float fixedStep_ = 1.0f / 60.0f;
    int maxSteps_ = 8;
    int velocityIterations_ = 8, positionIterations_ = 3;
    double accumulator_ = 0;
};

}  // namespace eng
