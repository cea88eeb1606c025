#pragma once
// A named effect that several holders may put on one unit: it applies once however many hold
// it, and is given back when the last holder lets go.
#include <vector>

struct EffectUseRecord {
    // What the first holder applied, kept so that the last one can give it back.
    std::vector<float> values;
    int useCount = 0;
};
