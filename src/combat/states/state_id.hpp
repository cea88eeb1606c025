#pragma once
// Labels of the unit states; a state sets its own when it starts. Nothing branches on them,
// they tell what a unit is busy with when you look at it.
enum class StateId {
    None = 0,
    Walk = 1,
    Attack = 2,
    GoHome = 3,
    Stop = 4,
    Idle = 5,
    Spiral = 6,
    Vortex = 7,
    Dizzy = 8,
    FlyByHit = 9,
    HitBack = 10,
    Spell = 11,
    Jump = 12,
    Drop = 13
};
