/*
 * Registers the tree as a component; its behaviour is all Build's.
 */
#include "battle/world/tree.hpp"

JIANGHU_COMPONENT(Tree);
