#pragma once
// Plays animation clips on an object and its named children, and fires their events.
//
// States live on one layer, named by the unit's actions (Idle, Walk, Attack, Attack2, Spell,
// Death, …); each plays a clip at its own speed and may name a next state to go on to when a
// non-looping clip ends (otherwise it holds its last pose). The animator advances as a
// component step, with the scaled frame time times its speed, in creation order with the other
// components; speed 0 or a disabled animator freezes the pose and the events.
//
// An event fires when the playhead passes its time (so at event time ÷ speed of scaled time
// after the play), once per play: a looping clip fires it again each round, and Play restarts
// the state and its events. It calls object().SendMessage(name): the handlers the components
// of the animator's object registered with OnMessage. A handler may Play another state; the rest
// of the old state's step is then dropped.
//
// Template fields: "controller": [{"name", "clip", "next", "speed"}…], "speed",
// "defaultState" (else the first state), "parameters": {"name": bool or int…},
// "transitions": [{"from" ("*" for any), "to", "param", "equals" (bool or int)}…] (checked each
// step, the first that holds switches state).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {

class AnimationClip;

class Animator : public Component {
  public:
    struct State {
        std::string name;
        std::string clip;  // empty: a state that shows nothing
        std::string next;
        float speed = 1;
    };
    struct Transition {
        std::string from, to, param;
        int equals = 1;
    };

    void AddState(State s);
    void AddTransition(Transition t) { transitions_.push_back(std::move(t)); }
    bool HasState(std::string_view name) const;
    // Plays the state from its start (also when it is playing). A missing state is a warning and
    // changes nothing.
    void Play(std::string_view name);
    // Advances by dt seconds of scaled time (times the speeds) and applies the pose; dt 0 just
    // applies the pose of the current time.
    void Update(float dt);
    void Update() override;  // the frame step: Update(Time::deltaTime)

    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s < 0 ? 0 : s; }
    const std::string& currentState() const;
    bool IsInState(std::string_view name) const { return currentState() == name; }
    float stateTime() const { return static_cast<float>(time_); }
    // 0 at the start, 1 at the end of the clip.
    float normalizedTime() const;
    // A non-looping state without a next state reached its end.
    bool finished() const { return finished_; }

    void SetBool(const std::string& name, bool v) { params_[name] = v ? 1 : 0; }
    bool GetBool(const std::string& name) const { return GetInteger(name) != 0; }
    void SetInteger(const std::string& name, int v) { params_[name] = v; }
    int GetInteger(const std::string& name) const;

    void Awake() override;
    void Read(FieldReader& f) override;

  private:
    struct Target {
        Handle<Object> object;
        Handle<Component> sprite;
    };
    const AnimationClip* clip() const;
    void Enter(int state);
    void Advance(double dt);
    void Apply();
    bool Transitions();
    // Fires the events in [from, to), or [from, to] at the end of a non-looping clip.
    bool FireEvents(double from, double to, bool inclusiveEnd, std::uint64_t serial);

    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::map<std::string, int> params_;
    std::string defaultState_;
    float speed_ = 1;
    int state_ = -1;
    double time_ = 0;
    bool finished_ = false;
    std::uint64_t serial_ = 0;     // increases on every Play
    std::vector<Target> targets_;  // one per curve of the current clip
    // The current state's clip, found by name once (it is asked for several times a frame).
    mutable const AnimationClip* clip_ = nullptr;
    mutable int clipState_ = -1;
    mutable std::uint64_t clipGeneration_ = 0;
};

}  // namespace eng
