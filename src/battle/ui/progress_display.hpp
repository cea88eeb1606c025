#pragma once
// The boss tracker: under the top-right block, one row per boss the battle brought (portrait,
// name, distance to the hero, a health bar with a slower trailing bar). A fallen boss leaves
// its row on the frame after it fell.
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {
class UiImage;
class UiText;
}  // namespace eng
class Unit;

class ProgressDisplay : public eng::Component {
  public:
    // Caption before the distance.
    static constexpr const char* kDistanceKey = "wave_tracker_distance";
    // Share of the bar the trailing bar catches up per game second.
    static constexpr float kTrailRate = 0.05f;

    std::vector<eng::Handle<Unit>> units;
    // One entry per row; the health bar's parent is the row. There are as many rows as bars.
    std::vector<eng::Handle<eng::UiImage>> progress;
    std::vector<eng::Handle<eng::UiImage>> progress2;
    std::vector<eng::Handle<eng::UiImage>> head;
    std::vector<eng::Handle<eng::UiText>> textNames;
    std::vector<eng::Handle<eng::UiText>> textDiss;

    // Tracks the unit (a unit added twice takes two rows); none is ignored.
    void AddUnit(Unit* unit);

    void Awake() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;

  private:
    void DrawRow(std::size_t row, Unit& unit);
};
