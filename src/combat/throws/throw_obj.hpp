#pragma once
// A thrown pot that bursts at its first enemy: one frame later it strikes every enemy then
// touching it with its owner's attack and is gone. Touching nobody, it lands like any throw.
#include <vector>

#include "combat/throws/throw.hpp"

class ThrowObj : public Throw {
  public:
    // Enemies inside and not yet out again; each arrival is listed, so one unit may be twice.
    std::vector<eng::Handle<Unit>> touching;
    bool burstStarted = false;

    eng::Routine BurstRoutine();

    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
};
