#pragma once
// Two keys for whoever is testing the battle: I saves a screenshot into the data folder's
// screenshots/, L halves the game's speed until a layout's close restores it.
#include <string>

#include "engine/core/object.hpp"

class DebugKeys : public eng::Component {
  public:
    static constexpr const char* kFolder = "screenshots";
    static constexpr const char* kPrefix = "shot_";
    static constexpr const char* kExtension = ".png";
    static constexpr float kSlowScale = 0.5f;

    // The screenshot's file name for a moment in milliseconds since 1970.
    static std::string ShotName(long long millis);

    void Update() override;
};
