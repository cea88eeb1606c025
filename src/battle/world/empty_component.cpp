/*
 * Holds just the component macro for EmptyComponent; its empty Start is in the header.
 */
#include "battle/world/empty_component.hpp"

#include "engine/core/fields.hpp"

JIANGHU_COMPONENT(EmptyComponent);
