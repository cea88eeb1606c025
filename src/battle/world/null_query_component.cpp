/*
 * Holds just the component macro for NullQueryComponent; its query is in the header.
 */
#include "battle/world/null_query_component.hpp"

#include "engine/core/fields.hpp"

JIANGHU_COMPONENT(NullQueryComponent);
