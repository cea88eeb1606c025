#pragma once
// A grass patch. Every 30 s, while no unit is registered with it, it rolls whether it grows;
// while it grows its growth rises until it passes 1. A registered unit keeps the state as it is
// until the unit dies.
#include <any>
#include <vector>

#include "battle/world/build.hpp"
#include "core/message_bus.hpp"

class Grass : public Build {
  public:
    // Seconds between two rolls.
    static constexpr float kRollInterval = 30.0f;

    std::vector<eng::Handle<Unit>> units;
    float growth = 0;
    // Starts near its mark, so the first roll comes about 2 s after the start.
    float rollTimer = 28.0f;
    int state = 0;
    int onceCount = 1;
    std::vector<eng::Handle<eng::Object>> unitsTr;

    void OnMessage(MessageKind kind, const std::any& arg);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;

  private:
    MessageDelegate handler_;
};
