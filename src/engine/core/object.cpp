/*
 * Implements the object hierarchy, the component lifecycle and the frame loop that drives both.
 * The scene owns objects through objects_ and each object owns its components; parents, children,
 * work queues and step lists hold raw pointers, so those lists must be cleaned before anything is
 * freed. Activation changes travel down the tree and pair OnEnable with OnDisable through
 * enabledCalled_. Step runs starts, updates, routines, tweens and late updates in a fixed order,
 * then FlushDestroyed frees what was queued for destruction. Callbacks may create, destroy or
 * re-parent objects, which is why many loops go by index or swap a queue out before walking it.
 */
#include "engine/core/object.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/assets.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/animation/tween.hpp"

namespace eng {

// ---------------------------------------------------------------- Transform

namespace {
// A zero scale has no inverse, so the axis collapses to 0 instead of producing infinity or NaN.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
}  // namespace

Transform* Transform::parent() const {
    return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}

// A write raises only the counter of the transform written. Summing up the chain lets descendants
// notice it without being visited: 2 own writes and 3 on the parent give 5.
std::uint64_t Transform::version() const {
    std::uint64_t v = version_;
    for (Object* p = owner_.parent_; p; p = p->parent_) v += p->transform_.version_;
    return v;
}

void Transform::SetLocalPosition(Vec3 p) {
    pos_ = p;
    ++version_;
}
void Transform::SetLocalRotation(float d) {
    rot_ = d;
    ++version_;
}
void Transform::SetLocalScale(Vec3 s) {
    scale_ = s;
    ++version_;
}

// Scale, then rotate, then translate, then hand the result to the parent. With scale 2, rotation
// 90 and position {5, 0}, local {1, 0} becomes {2, 0}, then {0, 2}, then {5, 2}.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 xy = mathf::Rotate({local.x * scale_.x, local.y * scale_.y}, rot_);
    Vec3 p{pos_.x + xy.x, pos_.y + xy.y, pos_.z + local.z * scale_.z};
    const Transform* par = parent();
    return par ? par->TransformPoint(p) : p;
}

Transform::PointMap::PointMap(const Transform& t) : t_(t) {
    // Levels are stored from this transform up to its root, the order in which the call operator
    // applies them. They are copies, so build a new map after a transform in the chain changes.
    for (const Transform* l = &t; l; l = l->parent()) {
        if (count_ == kLevels) {
            // A thirteenth level does not fit; 13 is the mark that sends each point to the
            // recursive version instead.
            count_ = kLevels + 1;
            return;
        }
        // As mathf::Rotate measures it.
        float r = l->rot_ * mathf::kDeg2Rad;
        levels_[count_++] = {l->pos_, l->scale_, std::cos(r), std::sin(r)};
    }
}

Vec3 Transform::PointMap::operator()(Vec3 local) const {
    if (count_ > kLevels) return t_.TransformPoint(local);
    Vec3 p = local;
    for (int i = 0; i < count_; ++i) {
        const Level& l = levels_[i];
        Vec2 v{p.x * l.scale.x, p.y * l.scale.y};
        Vec2 xy{v.x * l.cos - v.y * l.sin, v.x * l.sin + v.y * l.cos};
        p = {l.pos.x + xy.x, l.pos.y + xy.y, l.pos.z + p.z * l.scale.z};
    }
    return p;
}

// Undoes the parents first, from the root down, then this level in reverse order: position,
// rotation, scale. With the values used at TransformPoint, {5, 2} becomes {0, 2}, then {2, 0},
// then {1, 0}.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* par = parent();
    Vec3 p = par ? par->InverseTransformPoint(world) : world;
    Vec2 q = mathf::Rotate({p.x - pos_.x, p.y - pos_.y}, -rot_);
    return {SafeDiv(q.x, scale_.x), SafeDiv(q.y, scale_.y), SafeDiv(p.z - pos_.z, scale_.z)};
}

// pos_ is expressed in the parent's space, so only the parents map it; this transform's own
// rotation and scale play no part.
Vec3 Transform::position() const {
    const Transform* par = parent();
    return par ? par->TransformPoint(pos_) : pos_;
}

void Transform::SetPosition(Vec3 p) {
    const Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

// A plain sum of degrees up the chain, not wrapped: 200 here under a parent at 200 gives 400.
float Transform::rotation() const {
    float r = rot_;
    for (Object* p = owner_.parent_; p; p = p->parent_) r += p->transform_.rot_;
    return r;
}

void Transform::SetRotation(float d) {
    const Transform* par = parent();
    SetLocalRotation(par ? d - par->rotation() : d);
}

// Multiplies the scales axis by axis and ignores the rotations between levels, so it is not an
// exact world scale when a parent is both turned and unevenly scaled.
Vec3 Transform::lossyScale() const {
    Vec3 s = scale_;
    for (Object* p = owner_.parent_; p; p = p->parent_) s = Vec3::Scale(s, p->transform_.scale_);
    return s;
}

// ---------------------------------------------------------------- Object

Object::Object(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

// Reads the parent's cached flag, which must already be right; working from the top down keeps
// that true for the whole subtree.
void Object::RefreshActiveInHierarchy() {
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (Object* c : children_) c->RefreshActiveInHierarchy();
}

void Object::SetLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    for (auto& c : components_) c->OnLayerChanged();
}

void Object::SetActive(bool active) {
    if (active == activeSelf_) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    bool now = activeInHierarchy();
    // Under an inactive parent only activeSelf_ changes. Callbacks run just when the effective
    // state flips.
    if (was != now) PropagateActive(now);
}

void Object::PropagateActive(bool nowActive) {
    if (nowActive) {
        if (!awoken_) {
            // First activation: AwakeTree wakes this object and its active descendants itself, so
            // the walk below is not needed.
            scene_.AwakeTree(this);
            return;
        }
        // Goes by index and reads the size again each time, because Awake or OnEnable may add
        // components and reallocate the vector.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroyed_) continue;
            // Added while the object was inactive: it wakes now.
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_) {
                c->enabledCalled_ = true;
                c->OnEnable();
            }
            if (!c->started_ && !c->startQueued_) scene_.QueueStart(c);
        }
        // A child switched off by itself was inactive before and stays so, hence it gets no
        // callback.
        for (std::size_t i = 0; i < children_.size(); ++i)
            if (children_[i]->activeSelf_) children_[i]->PropagateActive(true);
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            // Routines end before OnDisable, and also for components that are disabled, since
            // routines depend on the object being active and not on the enabled flag.
            scene_.routines_.StopAllOf(c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
        }
        for (std::size_t i = 0; i < children_.size(); ++i)
            if (children_[i]->activeSelf_) children_[i]->PropagateActive(false);
    }
}

void Object::SetParent(Object* parent, bool keepWorld) {
    if (parent == parent_) return;
    // Rejects a cycle before anything is changed; a loop in the parent chain would make the upward
    // walks endless.
    if (parent && (parent == this || parent->IsChildOf(this)))
        throw std::logic_error("SetParent: " + name_ + " cannot become a child of itself");
    // World values have to be read while the old parent is still linked.
    Vec3 wp = transform_.position();
    float wr = transform_.rotation();
    Vec3 ws = transform_.lossyScale();
    bool wasActive = activeInHierarchy();

    auto& from = parent_ ? parent_->children_ : scene_.roots_;
    from.erase(std::remove(from.begin(), from.end(), this), from.end());
    parent_ = parent;
    (parent_ ? parent_->children_ : scene_.roots_).push_back(this);
    // Must follow the relinking, as the flag depends on the new parent, and come before
    // activeInHierarchy() is read again below.
    RefreshActiveInHierarchy();

    if (keepWorld) {
        transform_.SetPosition(wp);
        transform_.SetRotation(wr);
        Vec3 ps = parent_ ? parent_->transform_.lossyScale() : Vec3{1, 1, 1};
        // Turns the old world scale into a local one per axis: 6 under a parent scale of 2 gives
        // 3. A parent axis of 0 gives 0.
        transform_.SetLocalScale({SafeDiv(ws.x, ps.x), SafeDiv(ws.y, ps.y), SafeDiv(ws.z, ps.z)});
    } else {
        // Local values stay as they are but the world pose may differ, so the version is raised by
        // hand for those that watch it.
        ++transform_.version_;
    }
    bool nowActive = activeInHierarchy();
    if (awoken_ && wasActive != nowActive) PropagateActive(nowActive);
}

Object* Object::FindChild(std::string_view name) const {
    for (Object* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// Walks one segment at a time. ".." goes up, "." and empty segments stay put, and an empty path
// returns this object. A missing child or a step above the root ends the walk with null.
Object* Object::Find(std::string_view path) {
    Object* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (part == "..") {
            cur = cur->parent_;
        } else if (!part.empty() && part != ".") {
            cur = cur->FindChild(part);
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur;
}

Object* Object::Root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// Starts at the parent, so an object does not count as its own child.
bool Object::IsChildOf(const Object* ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

bool Object::SendMessage(std::string_view name) {
    bool any = false;
    // Sizes are read again on each pass, so a handler registered under the same name during the
    // call also runs if its place is still ahead.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        for (std::size_t k = 0; k < c->messages_.size(); ++k) {
            if (c->messages_[k].first == name) {
                auto fn = c->messages_[k].second;  // a copy: the handler may register more
                fn();
                any = true;
            }
        }
    }
    return any;
}

// Rebuilds the list only when marked stale. The four flags add up to 15: a component marked 5 has
// given up both enter calls but stays listed for the exits.
const std::vector<Component*>& Object::ContactTakers() const {
    if (contactTakersStale_) {
        contactTakers_.clear();
        constexpr std::uint8_t kAll = Component::kTriggerEnterCall | Component::kTriggerExitCall |
                                      Component::kCollisionEnterCall |
                                      Component::kCollisionExitCall;
        for (const auto& c : components_)
            if (c->contactLeftAsIs_ != kAll) contactTakers_.push_back(c.get());
        contactTakersStale_ = false;
    }
    return contactTakers_;
}

void Component::LeftAsIs(std::uint8_t call) {
    contactLeftAsIs_ |= call;
    // Only marks the list stale. A caller walking it in the middle of a contact call keeps its
    // list intact until ContactTakers is asked again.
    if (object_) object_->contactTakersStale_ = true;
}

void Object::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before registration and Awake, because the component's accessors dereference object_.
    raw->object_ = this;
    components_.push_back(std::move(c));
    ComponentsChanged();
    scene_.Register(raw);
    // On an awake, active object the callbacks run inside AddComponent. Otherwise the component
    // waits for AwakeTree or PropagateActive.
    if (awoken_ && activeInHierarchy()) {
        raw->awoken_ = true;
        raw->Awake();
        // Awake may have disabled the component or deactivated the object, so the state is checked
        // again.
        if (raw->enabled_ && !raw->destroyed_ && activeInHierarchy()) {
            raw->enabledCalled_ = true;
            raw->OnEnable();
        }
        scene_.QueueStart(raw);
    }
}

// ---------------------------------------------------------------- Component

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Before the object has woken only the flag is stored; the wake-up code reads it later and
    // decides on OnEnable.
    if (!object_ || !object_->awoken_ || destroyed_) return;
    if (enabled && object_->activeInHierarchy() && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
        if (!started_ && !startQueued_) scene().QueueStart(this);
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

// Needs an active object that is not being destroyed, but not an enabled component. On refusal it
// logs a warning and returns an empty handle.
RoutineHandle Component::StartRoutine(Routine routine) {
    if (!object_->activeInHierarchy() || object_->IsDestroying() || destroyed_) {
        Log::Warn("engine", "routine not started: ", object_->name(), " is inactive or destroyed");
        return {};
    }
    return scene().routines_.Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle h) { scene().routines_.Stop(h); }
void Component::StopAllRoutines() { scene().routines_.StopAllOf(this); }

void Component::OnMessage(std::string name, std::function<void()> handler) {
    // Names need not be unique; SendMessage runs all matches in the order they were registered.
    messages_.emplace_back(std::move(name), std::move(handler));
}

// ---------------------------------------------------------------- Scene

namespace {
Scene* g_current = nullptr;
}

Scene::Scene() : tweens_(std::make_unique<TweenRunner>()) {
    // The newest scene becomes current, together with its routine scheduler and tween runner.
    g_current = this;
    RoutineScheduler::SetCurrent(&routines_);
    TweenRunner::SetCurrent(tweens_.get());
}

Scene::~Scene() {
    // Objects go first, while the services still exist for OnDestroy callbacks and for their own
    // OnClear.
    Clear();
    services_.clear();
    // If a newer scene has taken over, its registrations are left alone.
    if (g_current == this) {
        g_current = nullptr;
        RoutineScheduler::SetCurrent(nullptr);
        TweenRunner::SetCurrent(nullptr);
    }
}

Scene& Scene::Current() {
    if (!g_current) throw std::logic_error("no scene is running");
    return *g_current;
}
bool Scene::HasCurrent() { return g_current != nullptr; }

TweenRunner& Scene::tweens() { return *tweens_; }

Object* Scene::NewObject(std::string name, Object* parent, bool awake) {
    auto o = std::make_unique<Object>(*this, std::move(name));
    Object* raw = o.get();
    objects_.push_back(std::move(o));
    // The parent link has to be in place before the refresh, which derives the active flag from
    // it.
    raw->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(raw);
    raw->RefreshActiveInHierarchy();
    // When set, components attached later wake at once in Attach; when clear, they wait for the
    // tree to be woken.
    raw->awoken_ = awake && raw->activeInHierarchy();
    return raw;
}

Object* Scene::CreateObject(std::string name, Object* parent) {
    return NewObject(std::move(name), parent, true);
}

Object* Scene::Instantiate(std::string_view templateName, Object* parent) {
    const Template& t = Assets::GetTemplate(templateName);
    return Instantiator(*this).Build(t, parent, nullptr, nullptr);
}

Object* Scene::Instantiate(std::string_view templateName, Vec3 position, float rotation,
                           Object* parent) {
    const Template& t = Assets::GetTemplate(templateName);
    return Instantiator(*this).Build(t, parent, &position, &rotation);
}

// Each component starts out in both step lists. Step takes it out of one once the default Update
// or LateUpdate has reported that there is nothing to run.
void Scene::Register(Component* c) {
    components_.push_back(c);
    updaters_.push_back(c);
    lateUpdaters_.push_back(c);
}

void Scene::QueueStart(Component* c) {
    // These two flags keep a component from being queued twice or started again.
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStart_.push_back(c);
}

void Scene::AwakeTree(Object* o) {
    if (!o->activeInHierarchy() || o->awoken_) return;
    // Marked before any callback, so a component added during Awake wakes inside Attach; the loop
    // then meets it with awoken_ set and skips it.
    o->awoken_ = true;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->awoken_ || c->destroyed_) continue;
        c->awoken_ = true;
        c->Awake();
        if (c->enabled_ && !c->destroyed_ && o->activeInHierarchy() && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
        // Queued even when disabled; RunPendingStarts holds it back until it is active and
        // enabled.
        QueueStart(c);
    }
    // Children wake after their parent's components, so a child's Awake can rely on the parent's
    // having run.
    for (std::size_t i = 0; i < o->children_.size(); ++i) AwakeTree(o->children_[i]);
}

void Scene::RunPendingStarts() {
    // Start may spawn more objects; those start in this pass too.
    std::vector<Component*> waiting;
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        // Start may queue more components, so the batch is swapped out and the outer loop picks up
        // the newcomers.
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            if (c->destroyed_ || c->object_->destroying_) continue;
            if (!c->isActiveAndEnabled()) {
                // Set aside rather than requeued, or the outer loop would never end. startQueued_
                // stays true, so enabling it later does not queue it twice.
                waiting.push_back(c);
                continue;
            }
            c->startQueued_ = false;
            // Set before the call, so that re-enabling the component from within Start cannot
            // queue it again.
            c->started_ = true;
            c->Start();
        }
    }
    pendingStart_ = std::move(waiting);
}

void Scene::Destroy(Object* o) {
    if (!o || o->destroying_) return;
    o->destroying_ = true;
    // Its routines end now: nothing the object started should act after it was destroyed.
    for (auto& c : o->components_) routines_.StopAllOf(c.get());
    // Children get the flag at once, so the whole subtree stops updating this frame although it is
    // freed later.
    for (Object* ch : o->children_) Destroy(ch);
    toDestroy_.push_back(o);
}

void Scene::Destroy(Object* o, float delaySeconds) {
    if (!o) return;
    if (delaySeconds <= 0) {
        Destroy(o);
        return;
    }
    // Holds a handle because the object may be gone by then. The deadline is in scaled time: at
    // time 10 a delay of 2 falls due at 12, and a timeScale of 0 holds it off.
    delayed_.push_back({Handle<Object>(o), Time::time + delaySeconds});
}

void Scene::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    // No flag is set here, so the component keeps running until the flush, where a duplicate entry
    // is skipped through destroyed_.
    componentsToDestroy_.push_back(c);
}

void Scene::Step(float realDelta) {
    Time::unscaledDeltaTime = realDelta;
    // With timeScale 0.5 a real step of 0.02 advances game time by 0.01; unscaledTime still
    // advances by 0.02.
    Time::deltaTime = realDelta * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += realDelta;
    ++Time::frameCount;

    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->BeforeUpdate();
    RunPendingStarts();
    bool idle = false;
    // The count is fixed before the loop: components added by an Update wait for a later frame.
    // Access is by index because the list may reallocate.
    std::size_t n = updaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i];
        if (c->destroyed_ || !c->started_ || !c->enabled_ || c->object_->destroying_) continue;
        if (!c->object_->activeInHierarchy()) continue;
        c->Update();
        idle |= c->noUpdate_;
    }
    // Removal waits until the loop is done, since erasing inside it would shift the indices.
    if (idle)
        updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(),
                                       [](Component* c) { return c->noUpdate_; }),
                        updaters_.end());
    // Routines and tweens run between the two update passes, so LateUpdate sees the positions they
    // have set.
    routines_.Pass();
    tweens_->Step(Time::deltaTime, Time::unscaledDeltaTime);
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->AfterUpdate();
    idle = false;
    n = lateUpdaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (c->destroyed_ || !c->started_ || !c->enabled_ || c->object_->destroying_) continue;
        if (!c->object_->activeInHierarchy()) continue;
        c->LateUpdate();
        idle |= c->noLateUpdate_;
    }
    if (idle)
        lateUpdaters_.erase(std::remove_if(lateUpdaters_.begin(), lateUpdaters_.end(),
                                           [](Component* c) { return c->noLateUpdate_; }),
                            lateUpdaters_.end());
    if (!delayed_.empty()) {
        std::vector<Delayed> keep;
        std::vector<Object*> due;
        for (auto& d : delayed_) {
            if (!d.object) continue;
            // The small slack keeps rounding in the summed time from pushing a deadline to the
            // next frame.
            if (Time::time + 1e-9 >= d.at)
                due.push_back(d.object.get());
            else
                keep.push_back(d);
        }
        delayed_ = std::move(keep);
        // Runs before the flush, so objects that fall due are freed in this same frame.
        for (Object* o : due) Destroy(o);
    }
    FlushDestroyed();
    if (!pendingLoad_.empty()) {
        std::string name = std::move(pendingLoad_);
        // Emptied before loading, so a LoadAsync made during the load survives until the next
        // frame's end.
        pendingLoad_.clear();
        Load(name);
    }
    if (onFrameEnd) onFrameEnd();
}

void Scene::StepFrames(int frames, float realDelta) {
    for (int i = 0; i < frames; ++i) Step(realDelta);
}

void Scene::CollectSubtree(Object* o, std::vector<Object*>& out) {
    // Parents come before their children, so OnDestroy also reaches a parent first.
    out.push_back(o);
    for (Object* c : o->children_) CollectSubtree(c, out);
}

void Scene::FlushDestroyed() {
    // OnDisable and OnDestroy may queue further destruction; the loop repeats until both queues
    // are empty, all within this frame.
    while (!toDestroy_.empty() || !componentsToDestroy_.empty()) {
        std::vector<Component*> queued, comps;  // comps: each component going, once
        queued.swap(componentsToDestroy_);
        for (Component* c : queued) {
            if (c->destroyed_) continue;
            comps.push_back(c);
            routines_.StopAllOf(c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            c->destroyed_ = true;
            justDestroyed_.push_back(c);
            // A component that never woke gets no OnDestroy.
            if (c->awoken_) c->OnDestroy();
        }
        std::vector<Object*> objs;
        objs.swap(toDestroy_);
        std::vector<Object*> all;
        for (Object* o : objs) {
            // Children were queued with their parent; take each subtree from its top once.
            if (o->parent_ && o->parent_->destroying_) continue;
            // Destroying A with child B queues B, then A. B is skipped because its parent is
            // going, and A brings in both.
            CollectSubtree(o, all);
        }
        for (Object* o : all) DestroyNow(o, true);
        // Detach the tops from their parents and free everything.
        for (Object* o : objs) {
            if (o->parent_ && o->parent_->destroying_) continue;
            auto& list = o->parent_ ? o->parent_->children_ : roots_;
            list.erase(std::remove(list.begin(), list.end(), o), list.end());
            // Only the tops are unlinked; links inside a subtree can stay, as the whole subtree is
            // freed together.
            o->parent_ = nullptr;
        }
        // Out of the scene's lists first (they read the flag), then freed. The lists are long
        // (every component of the crowd) and the components going few: they are told apart by
        // address, without a visit to each component's memory.
        std::sort(justDestroyed_.begin(), justDestroyed_.end());
        auto gone = [this](Component* c) {
            return std::binary_search(justDestroyed_.begin(), justDestroyed_.end(), c);
        };
        // These lists hold raw pointers, so they must let go before the components are freed
        // below.
        if (!justDestroyed_.empty())
            for (auto* list : {&components_, &updaters_, &lateUpdaters_, &pendingStart_})
                list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
        justDestroyed_.clear();
        for (Component* c : comps) {
            auto& list = c->object_->components_;
            // Drops the cached GetComponent answers and contact list, which may point at this
            // component. The object may be going too, but is still allocated here.
            c->object_->ComponentsChanged();
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == c) {
                    (*it)->EndLife();
                    list.erase(it);
                    break;
                }
        }
        if (!all.empty()) {
            // EndLife is called on everything while all of it is still allocated; freeing follows
            // in one pass.
            for (Object* o : all) {
                for (auto& c : o->components_) c->EndLife();
                o->EndLife();
            }
            // The flag lets a single sweep remove them all from objects_ while keeping creation
            // order.
            for (Object* o : all) o->dead_ = true;
            objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                          [](const std::unique_ptr<Object>& o) { return o->dead_; }),
                           objects_.end());
        }
    }
}

// Two passes: each component of the object gets OnDisable before the first one is flagged and gets
// OnDestroy. Components already destroyed on their own are skipped.
void Scene::DestroyNow(Object* o, bool runDisable) {
    o->destroying_ = true;
    for (auto& cp : o->components_) {
        Component* c = cp.get();
        if (c->destroyed_) continue;
        routines_.StopAllOf(c);
        if (runDisable && c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    for (auto& cp : o->components_) {
        Component* c = cp.get();
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        justDestroyed_.push_back(c);
        if (c->awoken_) c->OnDestroy();
    }
}

void Scene::Clear() {
    clearing_ = true;
    routines_.StopAll();
    tweens_->Clear();
    std::vector<Object*> all;
    // Walks a copy of the roots, then notifies every object before any is freed, so OnDestroy can
    // still reach the others.
    for (Object* r : std::vector<Object*>(roots_)) CollectSubtree(r, all);
    // Unloading runs no disable callbacks: they would reach for controllers that are going away.
    for (Object* o : all) DestroyNow(o, false);
    for (Object* o : all) {
        for (auto& c : o->components_) c->EndLife();
        o->EndLife();
    }
    components_.clear();
    justDestroyed_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    pendingStart_.clear();
    toDestroy_.clear();
    componentsToDestroy_.clear();
    delayed_.clear();
    roots_.clear();
    objects_.clear();
    for (auto& s : services_) s->OnClear();
    clearing_ = false;
}

void Scene::Load(std::string_view sceneName) {
    // Looked up before Clear, so a lookup that throws leaves the running scene in place.
    const Template& t = Assets::GetScene(sceneName);
    Clear();
    // Set before the build, so code that runs during it already reads the new name.
    sceneName_ = std::string(sceneName);
    Instantiator(*this).BuildScene(t);
}

void Scene::LoadAsync(std::string_view sceneName) {
    Assets::GetScene(sceneName);  // a missing scene fails here, at the call
    // One slot only: a second request in the same frame replaces the first.
    pendingLoad_ = std::string(sceneName);
}

Object* Scene::FindWithTag(std::string_view tag) const {
    // Scans objects in creation order, so the oldest active match wins.
    for (const auto& o : objects_)
        if (o->tag_ == tag && !o->destroying_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<Object*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (const auto& o : objects_)
        if (o->tag_ == tag && !o->destroying_ && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

Object* Scene::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Object* r : roots_) {
        if (r->name_ != first) continue;
        if (slash == std::string_view::npos) return r;
        // Root names may repeat: if the rest of the path fails under one root, the next with that
        // name is tried. Inactive objects are found too.
        if (Object* o = r->Find(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

}  // namespace eng
