#pragma once
// A small marker item of the side list: pressing one of its option buttons shows its marker,
// which it hides again one frame later.
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

class Player;

class LeaderSelectItem : public eng::Component {
  public:
    static constexpr const char* kLeaderTag = "LeaderMarker";
    static constexpr const char* kOptionTemplate = "LeaderOptionButton";

    // The option a button stands for.
    struct Option {
        eng::Handle<eng::Object> button;
        int value = 0;
    };

    Player* side = nullptr;
    eng::Handle<eng::Object> marker;
    float displayTime = 0;
    bool isLeader = false;

    void AddOptionButton(int value);
    void ShowMarker(const Option& option);

    void Start() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;
};
