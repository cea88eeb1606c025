#pragma once
// A thrown pot that bursts at its first enemy: one frame later it strikes every enemy then
// touching it with its owner's attack and is gone. Touching nobody, it lands like any throw.
// It ends once: a burst due on the frame its arc ends comes first, and the landing never does.
#include <cstdint>
#include <vector>

#include "combat/throws/throw.hpp"

class ThrowObj : public Throw {
  public:
    // Enemies inside and not yet out again; each arrival is listed, so one unit may be twice.
    std::vector<eng::Handle<Unit>> touching;
    bool burstStarted = false;
    // The frame of the first contact; the burst comes on the next one.
    std::int64_t burstFrame = 0;

    // The burst: strikes every fair enemy still listed, shows the effect, and the pot is gone.
    void Burst();

    // The frame step runs before the arc's own step: a due burst goes first, and destroying
    // the pot ends the arc before it can land as well.
    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
};
