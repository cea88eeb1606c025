#pragma once
// How a hit was delivered. Only Short and Far hits can be dodged: weapon and melee strikes pass
// Short, thrown objects and weapon zones Far; None hits (bleeding, poison, falls) show a
// bleeding number.
enum class AttackDistance { None = 0, Short = 1, Far = 2, Rebound = 3, Continue = 4, ContinueDao = 5 };
