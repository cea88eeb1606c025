#pragma once
// A fighting unit: every hit and hit-point change of the battle goes through it.
#include "core/unit_base.hpp"

class Unit : public UnitBase {};
