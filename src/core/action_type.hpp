#pragma once
// Unit actions; an animator state of the same name plays each one.
#include <string_view>

enum class ActionType {
    None, Walk, Stop, Attack, Attack2, Attack3, AttackBow, Spell, Spell2, Spell3, Death, Idle,
    StandUp, FlyByHit, Boom, Fly, Down, Up, Dash, Call, HitFly, Control
};

// The animator state name of an action ("Attack2" for ActionType::Attack2).
constexpr std::string_view ActionName(ActionType a) {
    constexpr std::string_view names[] = {
        "None",  "Walk",  "Stop",    "Attack", "Attack2", "Attack3", "AttackBow", "Spell",
        "Spell2", "Spell3", "Death", "Idle",   "StandUp", "FlyByHit", "Boom",     "Fly",
        "Down",  "Up",    "Dash",    "Call",   "HitFly",  "Control"};
    auto i = static_cast<int>(a);
    return i >= 0 && i < 22 ? names[i] : std::string_view{};
}
