#pragma once
// Fades a sound of the map (a waterfall) with the hero's distance: full at the hero, half at
// 50 units, silent from 100 on.
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {
class AudioSource;
}

class AudioDistanceControl : public eng::Component {
  public:
    static constexpr float kRange = 100.0f;

    eng::Handle<eng::AudioSource> audioSource;
    float baseVolume = 1;

    void Start() override;
    void Update() override;
};
