/*
 * Keeps one current state, moves its playhead on and writes the clip's sampled values to the
 * objects it animates. A frame step takes the first transition that holds, advances the time while
 * sending events and passing on to next states, then applies the pose. Enter is the single way
 * into a state: it resets the time, looks up one target for each curve and raises a serial number.
 * Event handlers may call Play in the middle of a step, and the serial is how the step notices and
 * gives up.
 */
#include "engine/animation/animator.hpp"

#include <cmath>

#include "engine/animation/animation_clip.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/log.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/core/time.hpp"

namespace eng {

JIANGHU_COMPONENT(Animator);

void Animator::AddState(State s) {
    clipState_ = -1;  // the current state's clip may be another now
    for (auto& old : states_)
        if (old.name == s.name) {
            // Replaced in place, so state_ and the order of the states still hold.
            old = std::move(s);
            return;
        }
    states_.push_back(std::move(s));
}

bool Animator::HasState(std::string_view name) const {
    for (const auto& s : states_)
        if (s.name == name) return true;
    return false;
}

const std::string& Animator::currentState() const {
    static const std::string none;
    return state_ >= 0 ? states_[state_].name : none;
}

int Animator::GetInteger(const std::string& name) const {
    auto it = params_.find(name);
    // An unset parameter reads as 0, so a transition with equals 0 holds before anything sets it.
    return it == params_.end() ? 0 : it->second;
}

const AnimationClip* Animator::clip() const {
    if (state_ < 0 || states_[state_].clip.empty()) return nullptr;
    // The kept address is used again while neither the state index nor the clip generation has
    // changed; otherwise the clip may be gone.
    if (clipState_ != state_ || clipGeneration_ != AnimationClip::Generation()) {
        clip_ = &AnimationClip::Get(states_[state_].clip, object().name() + " animator");
        clipState_ = state_;
        clipGeneration_ = AnimationClip::Generation();
    }
    return clip_;
}

float Animator::normalizedTime() const {
    const AnimationClip* c = clip();
    if (!c || c->length() <= 0) return 1;
    return static_cast<float>(time_ / c->length());
}

void Animator::Play(std::string_view name) {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) {
            Enter(static_cast<int>(i));
            return;
        }
    Log::Warn("animation", object().name(), ": no animator state '", name, "'");
}

void Animator::Enter(int state) {
    state_ = state;
    time_ = 0;
    finished_ = false;
    // Raised also when the same state restarts, so FireEvents notices that too.
    ++serial_;
    targets_.clear();
    if (const AnimationClip* c = clip()) {
        for (const auto& curve : c->curves()) {
            Target t;
            Object* o = curve.path.empty() ? &object() : object().Find(curve.path);
            if (!o)
                Log::Warn("animation", object().name(), ": clip ", c->name(), " animates missing '",
                          curve.path, "'");
            t.object = o;
            if (o && (curve.property == AnimationClip::Property::Colour ||
                      curve.property == AnimationClip::Property::Sprite))
                t.sprite = Handle<Component>(o->GetComponent<SpriteRenderer>());
            // Pushed even when the object is missing, so that targets_[i] stays in line with curve
            // i in Apply.
            targets_.push_back(t);
        }
    }
}

bool Animator::Transitions() {
    if (state_ < 0) return false;
    for (const auto& t : transitions_) {
        // Parameters are not used up by a transition; without this test one from "*" would restart
        // its own state at each step while its parameter holds.
        if (t.to == states_[state_].name) continue;
        if (t.from != "*" && t.from != states_[state_].name) continue;
        if (GetInteger(t.param) != t.equals) continue;
        Play(t.to);
        return true;
    }
    return false;
}

void Animator::Update() {
    Update(Time::deltaTime);
}

void Animator::Update(float dt) {
    if (state_ < 0) return;
    // Comes before the advance, so a newly entered state gets this step's time at its own speed.
    Transitions();
    double step = static_cast<double>(dt) * speed_ * states_[state_].speed;
    if (step > 0) Advance(step);
    Apply();
}

bool Animator::FireEvents(double from, double to, bool inclusiveEnd, std::uint64_t serial) {
    const AnimationClip* c = clip();
    if (!c) return true;
    for (const auto& e : c->events()) {
        double t = e.time;
        if (t < from) continue;
        // The end is left out between steps, because the next step starts from it and would fire
        // the event again. Events are sorted, so the first one past the end stops the search.
        if (t > to || (t == to && !inclusiveEnd)) break;
        object().SendMessage(e.name);
        // The time and targets now belong to another play, so the caller has to stop without
        // touching them.
        if (serial_ != serial) return false;  // a handler played another state
    }
    return true;
}

void Animator::Advance(double dt) {
    // A next state chain that never holds still (all zero lengths) stops after a few rounds.
    for (int guard = 0; guard < 16 && dt > 0 && state_ >= 0; ++guard) {
        const AnimationClip* c = clip();
        std::uint64_t serial = serial_;
        double length = c ? c->length() : 0;
        // A looping clip of length 0 is treated as one that ends, since the loop below would never
        // use up dt.
        bool loop = c && c->loop() && length > 0;
        if (loop) {
            // Length 0.8, time 0.7, dt 0.3: fires events from 0.7 up to 0.8, starts again at 0
            // with 0.2 left, fires from 0 up to 0.2 and stays there.
            while (dt > 0) {
                double end = time_ + dt;
                if (end < length) {
                    if (!FireEvents(time_, end, false, serial)) return;
                    time_ = end;
                    return;
                }
                if (!FireEvents(time_, length, false, serial)) return;
                dt = end - length;
                time_ = 0;
            }
            return;
        }
        // Keeps the events at the end from firing again at each step of a held pose.
        if (finished_) return;
        double end = time_ + dt;
        if (end < length) {
            if (!FireEvents(time_, end, false, serial)) return;
            time_ = end;
            return;
        }
        if (!FireEvents(time_, length, true, serial)) return;
        time_ = length;
        // What is left of the step goes to the next state: length 0.5, time 0.4, dt 0.3 leaves
        // 0.2. A state without a clip has length 0 and passes all of it on.
        dt = end - length;
        const std::string& next = states_[state_].next;
        if (next.empty() || !HasState(next)) {
            if (!next.empty())
                Log::Warn("animation", object().name(), ": no next state '", next, "'");
            finished_ = true;
            return;
        }
        Apply();  // the last pose of the ending clip
        Play(next);
    }
}

void Animator::Apply() {
    const AnimationClip* c = clip();
    if (!c) return;
    float t = static_cast<float>(time_);
    const auto& curves = c->curves();
    // targets_ was sized by Enter; AnimationClip::Add may since have put in a clip with more
    // curves.
    for (std::size_t i = 0; i < curves.size() && i < targets_.size(); ++i) {
        const auto& curve = curves[i];
        Object* o = targets_[i].object.get();
        if (!o) continue;
        Transform& tr = o->transform();
        float v[4];
        switch (curve.property) {
            case AnimationClip::Property::Position: {
                c->Sample(curve, t, v);
                Vec3 p = tr.localPosition();
                Vec3 n{v[0], v[1], curve.dims == 3 ? v[2] : p.z};
                if (!(n == p)) tr.SetLocalPosition(n);  // unchanged poses leave bodies alone
                break;
            }
            case AnimationClip::Property::Rotation:
                c->Sample(curve, t, v);
                if (tr.localRotation() != v[0]) tr.SetLocalRotation(v[0]);
                break;
            case AnimationClip::Property::Scale: {
                c->Sample(curve, t, v);
                Vec3 s = tr.localScale();
                // Two numbers leave v[2] at 0, which would flatten the scale, so z keeps its
                // present value.
                Vec3 n{v[0], v[1], curve.dims == 2 ? s.z : v[2]};
                if (!(n == s)) tr.SetLocalScale(n);
                break;
            }
            case AnimationClip::Property::Colour: {
                auto* sr = static_cast<SpriteRenderer*>(targets_[i].sprite.get());
                if (!sr) break;
                c->Sample(curve, t, v);
                sr->SetColor({v[0], v[1], v[2], v[3]});
                break;
            }
            case AnimationClip::Property::Sprite: {
                auto* sr = static_cast<SpriteRenderer*>(targets_[i].sprite.get());
                if (!sr) break;
                const std::string& name = c->SampleSprite(curve, t);
                if (sr->spriteName() != name) sr->SetSprite(name);
                break;
            }
        }
    }
}

void Animator::Awake() {
    // A state played before Awake is kept instead of the default.
    if (state_ >= 0) return;
    if (!defaultState_.empty()) {
        Play(defaultState_);
    } else if (!states_.empty()) {
        Enter(0);
    }
}

void Animator::Read(FieldReader& f) {
    f.Records("controller", [this](FieldReader& r) {
        State s;
        r.Field("name", s.name);
        r.Field("clip", s.clip);
        r.Field("next", s.next);
        r.Field("speed", s.speed);
        if (s.name.empty()) r.Fail("name", "is missing: every state needs a name");
        if (!s.clip.empty() && !AnimationClip::Has(s.clip))
            r.Fail("clip", "names a clip that does not exist: '" + s.clip + "'");
        AddState(std::move(s));
    });
    f.Field("speed", speed_);
    f.Field("defaultState", defaultState_);
    if (f.Has("parameters")) {
        const Data& d = f.Raw("parameters");
        if (!d.IsObject()) f.Fail("parameters", "must map names to true/false or numbers");
        for (const auto& [name, v] : d.Members()) {
            if (v.IsBool())
                params_[name] = v.AsBool() ? 1 : 0;
            else if (v.IsNumber())
                params_[name] = v.AsInt();
            else
                f.Fail("parameters", "must map names to true/false or numbers");
        }
    }
    f.Records("transitions", [this](FieldReader& r) {
        Transition t;
        t.from = "*";
        r.Field("from", t.from);
        r.Field("to", t.to);
        r.Field("param", t.param);
        // Anything but a bool or a number leaves equals at 1, which a parameter set to true
        // matches.
        const Data& eq = r.Raw("equals");
        if (eq.IsBool())
            t.equals = eq.AsBool() ? 1 : 0;
        else if (eq.IsNumber())
            t.equals = eq.AsInt();
        if (t.to.empty() || t.param.empty()) r.Fail("to", "a transition needs 'to' and 'param'");
        transitions_.push_back(std::move(t));
    });
}

}  // namespace eng
