#pragma once
// A tavern. Every 60 s it sends its hired hands away and calls for new ones: it announces the
// removal, destroys the hired units (last first), then announces that it hires again.
#include <vector>

#include "battle/world/build.hpp"

class Tavern : public Build {
  public:
    static constexpr float kCycle = 60.0f;

    std::vector<eng::Handle<Unit>> hires;
    // Starts at its mark: the first cycle runs on the tavern's second frame.
    float cycleTimer = kCycle;

    void Update() override;
    void Read(eng::FieldReader& f) override;
};
