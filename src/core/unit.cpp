#include "core/unit.hpp"

JIANGHU_COMPONENT(Unit);
