#pragma once
// Scene objects, transforms and components.
//
// A scene holds objects; an object has a transform, children and components. Components get
// their callbacks from the scene: Awake inside the instantiate call, OnEnable/OnDisable as the
// object becomes active or inactive in the hierarchy, Start once before the first frame step,
// Update and LateUpdate every frame (in creation order), OnDestroy once. Destroy is deferred
// to the end of the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"

namespace eng {

class Object;
class Component;
class Scene;
class Collider;
class FieldReader;
class TweenRunner;
class Instantiator;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Vec3 localPosition() const { return pos_; }
    void SetLocalPosition(Vec3 p);
    float localRotation() const { return rot_; }  // degrees about z; may pass 360
    void SetLocalRotation(float degrees);
    Vec3 localScale() const { return scale_; }
    void SetLocalScale(Vec3 s);

    Vec3 position() const;
    void SetPosition(Vec3 p);
    float rotation() const;  // world degrees about z
    void SetRotation(float degrees);
    Vec3 lossyScale() const;

    // Local point to world and back.
    Vec3 TransformPoint(Vec3 local) const;
    // TransformPoint for many points of one transform: each level's turn is measured once, and
    // the points come out exactly as TransformPoint gives them. A chain deeper than it holds
    // asks TransformPoint.
    class PointMap {
      public:
        explicit PointMap(const Transform& t);
        Vec3 operator()(Vec3 local) const;

      private:
        struct Level {
            Vec3 pos, scale;
            float cos, sin;
        };
        static constexpr int kLevels = 12;
        const Transform& t_;
        Level levels_[kLevels];
        int count_ = 0;  // kLevels + 1: too deep
    };
    Vec3 InverseTransformPoint(Vec3 world) const;
    void Translate(Vec3 d) { SetPosition(position() + d); }

    Object& object() const { return owner_; }
    Transform* parent() const;
    // Increases on every write to this transform or one of its parents' (for bodies that
    // follow transform writes).
    std::uint64_t version() const;

private:
    friend class Object;
    Object& owner_;
    Vec3 pos_{};
    float rot_ = 0;
    Vec3 scale_{1, 1, 1};
    std::uint64_t version_ = 0;
};

class Object : public Lifetime {
public:
    Object(Scene& scene, std::string name);
    ~Object() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // True once Destroy was called; the object is still readable until the frame ends.
    bool IsDestroying() const { return destroying_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }

    Object* parent() const { return parent_; }
    // Re-parents; the world position, rotation and scale are kept unless keepWorld is false.
    void SetParent(Object* parent, bool keepWorld = true);
    const std::vector<Object*>& children() const { return children_; }
    Object* Child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    Object* FindChild(std::string_view name) const;  // direct children only
    Object* Find(std::string_view path);             // "a/b/c" below this object
    Object* Root();
    bool IsChildOf(const Object* ancestor) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        // Asked for again and again (every trigger contact asks for the unit behind it): the
        // answers are kept until the component list changes. Types are told apart by the
        // address of their type record; a second record of one type only costs a search.
        const std::type_info* type = &typeid(T);
        for (const Found& f : found_)
            if (f.type == type) return static_cast<T*>(f.component);
        T* answer = nullptr;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) {
                answer = t;
                break;
            }
        found_.push_back({type, answer});
        return answer;
    }
    template <class T>
    T* GetComponentInParent() const {  // this object first, then its parents
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {  // this object first
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Object* ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Object* ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The components that may take contact calls, in component order: all but those found to
    // leave every contact call as it is. Kept until the components change.
    const std::vector<Component*>& ContactTakers() const;

    // Calls every handler registered under this name by the components of this object.
    // Returns whether any handler ran. (Animation events arrive this way.)
    bool SendMessage(std::string_view name);

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    friend class Instantiator;
    void Attach(std::unique_ptr<Component> c);
    void PropagateActive(bool nowActive);
    // Recomputes the cached hierarchy flag of this object and everything below it.
    void RefreshActiveInHierarchy();

    Scene& scene_;
    std::string name_, tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // kept up to date: read on every frame step
    bool destroying_ = false;
    bool dead_ = false;  // freed at the end of this frame
    bool awoken_ = false;  // Awake has run for this object's components
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    struct Found {
        const std::type_info* type;
        void* component;  // the answer as the asked type, or none
    };
    mutable std::vector<Found> found_;  // GetComponent's answers since components_ changed
    mutable std::vector<Component*> contactTakers_;
    mutable bool contactTakersStale_ = true;
    void ComponentsChanged() {
        found_.clear();
        contactTakersStale_ = true;
    }
    Transform transform_;
};

class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override;

    Object& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }
    Scene& scene() const { return object_->scene(); }
    const std::string& name() const { return object_->name(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

    template <class T>
    T* GetComponent() const { return object_->GetComponent<T>(); }

    // Lifecycle callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A component without a per-frame step leaves these as they are: the first call tells the
    // scene so, and it calls them no more (an override never calls them).
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics contacts, reported after the physics step. A component that leaves one of these
    // as it is tells so on the first call, and is called for that kind no more (an override
    // never calls them).
    virtual void OnTriggerEnter(Collider* /*other*/) { LeftAsIs(kTriggerEnterCall); }
    virtual void OnTriggerExit(Collider* /*other*/) { LeftAsIs(kTriggerExitCall); }
    virtual void OnCollisionEnter(Collider* /*other*/) { LeftAsIs(kCollisionEnterCall); }
    virtual void OnCollisionExit(Collider* /*other*/) { LeftAsIs(kCollisionExitCall); }
    static constexpr std::uint8_t kTriggerEnterCall = 1, kTriggerExitCall = 2,
                                  kCollisionEnterCall = 4, kCollisionExitCall = 8;
    // Whether the component may do something with that contact call.
    bool TakesContact(std::uint8_t call) const { return !(contactLeftAsIs_ & call); }
    // The object's physics layer changed.
    virtual void OnLayerChanged() {}
    // Reads this component's fields from its template.
    virtual void Read(FieldReader& /*fields*/) {}

    // Routines hosted by this component: they stop when the object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();

    // Named handlers (animation events and messages).
    void OnMessage(std::string name, std::function<void()> handler);

private:
    friend class Object;
    friend class Scene;
    friend class Instantiator;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool noUpdate_ = false, noLateUpdate_ = false;  // found to have no such step
    std::uint8_t contactLeftAsIs_ = 0;              // contact calls found to do nothing
    void LeftAsIs(std::uint8_t call);
    std::vector<std::pair<std::string, std::function<void()>>> messages_;
};

// A system that lives beside the scene's objects (physics, animation clocks, rendering).
class SceneService {
public:
    virtual ~SceneService() = default;
    // Before the frame steps (physics runs its fixed steps here).
    virtual void BeforeUpdate() {}
    // After routines and tweens, before the late steps.
    virtual void AfterUpdate() {}
    // When the scene is cleared (a scene load).
    virtual void OnClear() {}
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene of the running game (there is one at a time).
    static Scene& Current();
    static bool HasCurrent();
    // True while Clear unloads everything: what is destroyed then tells no one.
    bool IsClearing() const { return clearing_; }

    Object* CreateObject(std::string name, Object* parent = nullptr);
    // Instantiates a template by name (see Assets). Awake runs inside this call.
    Object* Instantiate(std::string_view templateName, Object* parent = nullptr);
    Object* Instantiate(std::string_view templateName, Vec3 position, float rotation = 0,
                        Object* parent = nullptr);

    void Destroy(Object* o);
    void Destroy(Object* o, float delaySeconds);  // after a delay of scaled time
    void Destroy(Component* c);

    // One frame of real duration `realDelta`.
    void Step(float realDelta);
    // Runs `frames` frames of the fixed test step.
    void StepFrames(int frames, float realDelta = Time_kFixedFrame);

    // Replaces everything with the named scene under assets/scenes/.
    void Load(std::string_view sceneName);
    // Loads at the end of the current frame.
    void LoadAsync(std::string_view sceneName);
    const std::string& loadedSceneName() const { return sceneName_; }
    // Destroys every object now (no disable callbacks) and clears the services.
    void Clear();

    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindAllWithTag(std::string_view tag) const;
    Object* Find(std::string_view path) const;  // "root/child/…" from the roots
    const std::vector<Object*>& roots() const { return roots_; }
    std::size_t ObjectCount() const { return objects_.size(); }

    RoutineScheduler& routines() { return routines_; }
    TweenRunner& tweens();

    template <class T>
    T* GetService() const {
        for (const auto& s : services_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    template <class T, class... Args>
    T& AddService(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        services_.push_back(std::move(s));
        return ref;
    }
    // Runs at the end of each frame, after destroyed objects are gone (rendering hooks in here).
    std::function<void()> onFrameEnd;

private:
    static constexpr float Time_kFixedFrame = 1.0f / 60.0f;
    friend class Object;
    friend class Component;
    friend class Instantiator;
    Object* NewObject(std::string name, Object* parent, bool awake);
    void Register(Component* c);
    void QueueStart(Component* c);
    void RunPendingStarts();
    void FlushDestroyed();
    void DestroyNow(Object* o, bool runDisable);
    void CollectSubtree(Object* o, std::vector<Object*>& out);
    void AwakeTree(Object* o);

    std::vector<std::unique_ptr<Object>> objects_;  // creation order
    std::vector<Object*> roots_;
    std::vector<Component*> components_;  // creation order; destroyed ones removed at frame end
    // The components whose Update and LateUpdate may do something, in creation order.
    std::vector<Component*> updaters_, lateUpdaters_;
    std::vector<Component*> pendingStart_;
    std::vector<Object*> toDestroy_;
    std::vector<Component*> componentsToDestroy_;
    std::vector<Component*> justDestroyed_;  // flagged destroyed, still in the scene's lists
    struct Delayed {
        Handle<Object> object;
        double at;
    };
    std::vector<Delayed> delayed_;
    std::vector<std::unique_ptr<SceneService>> services_;
    RoutineScheduler routines_;
    std::unique_ptr<TweenRunner> tweens_;
    std::string sceneName_;
    std::string pendingLoad_;
    bool clearing_ = false;
};

}  // namespace eng
