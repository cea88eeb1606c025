#pragma once
// A tree on the map: a building with nothing of its own.
#include "battle/world/build.hpp"

class Tree : public Build {};
