/*
 * Draws the tracked units into the panel's rows every frame, unit i in row i. Update first drops
 * units that no longer exist, hides the rows left without a unit and passes the others to DrawRow,
 * which fills portrait, distance, name and both bars. Units beyond the last row wait in the list
 * until an earlier one leaves it. Awake checks the lists once, so that a row index taken from the
 * bars fits the others too.
 */
#include "battle/ui/progress_display.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "battle/battle_controller.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

JIANGHU_COMPONENT(ProgressDisplay);

namespace {

template <class T>
T* At(const std::vector<eng::Handle<T>>& list, std::size_t i) {
    // Null for an index past the end or an empty handle, so DrawRow can skip a missing part.
    return i < list.size() ? list[i].get() : nullptr;
}

eng::Object* RowOf(eng::UiImage* bar) {
    return bar ? bar->object().parent() : nullptr;
}

}  // namespace

// Only shorter lists are refused: with 3 bars, 2 portraits throw, while 4 pass and the fourth is
// not used.
void ProgressDisplay::Awake() {
    const std::size_t rows = progress.size();
    if (progress2.size() < rows || head.size() < rows || textNames.size() < rows ||
        textDiss.size() < rows)
        throw std::invalid_argument("ProgressDisplay '" + name() +
                                    "': every list needs an entry for each of the " +
                                    std::to_string(rows) + " bars");
}

void ProgressDisplay::AddUnit(Unit* unit) {
    if (unit) units.emplace_back(unit);
}

void ProgressDisplay::Update() {
    // A boss removed from the battle without falling has nothing left to show.
    std::erase_if(units, [](const eng::Handle<Unit>& u) { return !u; });
    for (std::size_t i = 0; i < progress.size(); ++i) {
        if (i >= units.size()) {
            if (eng::Object* row = RowOf(At(progress, i))) row->SetActive(false);
            continue;
        }
        Unit& unit = *units[i].get();
        DrawRow(i, unit);
        // Drawn once more as it fell; the next unit takes the row from the next frame on.
        if (unit.IsDead()) units.erase(units.begin() + std::ptrdiff_t(i));
    }
}

void ProgressDisplay::DrawRow(std::size_t i, Unit& unit) {
    UnitAttributes* record = unit.attributes.get();
    eng::UiImage* bar = At(progress, i);
    if (eng::UiImage* portrait = At(head, i);
        portrait && record && !record->portrait.empty() && portrait->sprite() != record->portrait)
        portrait->SetSprite(record->portrait);
    if (eng::Object* row = RowOf(bar)) row->SetActive(true);
    if (eng::UiText* distance = At(textDiss, i)) {
        BattleController* bc = BattleController::instance;
        Unit* hero = bc ? bc->btlUnit.get() : nullptr;
        int metres = 0;
        if (hero) {
            const eng::Vec3 d = unit.transform().position() - hero->transform().position();
            // Only x and y count and the fraction is cut: offsets of 3 and 4 give 5, and 5.9 also
            // reads 5. Without a hero it stays 0.
            metres = int(std::sqrt(d.x * d.x + d.y * d.y));
        }
        distance->SetText(TextTable::GetText(kDistanceKey) + std::to_string(metres));
    }
    const float ratio = record ? record->GetHpRatio() : 0.0f;
    if (bar) bar->SetFillAmount(ratio);
    if (eng::UiImage* trail = At(progress2, i)) {
        // The trail moves at a fixed rate both ways: after a drop from 1.0 to 0.5 it needs almost
        // 10 game seconds. The max and min keep it from passing the health value, and a gap below
        // 0.01 is closed at once.
        const float shown = trail->fillAmount();
        const float step = kTrailRate * eng::Time::deltaTime;
        if (std::abs(shown - ratio) < 0.01f)
            trail->SetFillAmount(ratio);
        else if (shown > ratio)
            trail->SetFillAmount(std::max(ratio, shown - step));
        else
            trail->SetFillAmount(std::min(ratio, shown + step));
    }
    if (eng::UiText* label = At(textNames, i)) label->SetText(BattleController::DisplayName(unit));
}

void ProgressDisplay::Read(eng::FieldReader& f) {
    f.Field("progress", progress);
    f.Field("progress2", progress2);
    f.Field("head", head);
    f.Field("textNames", textNames);
    f.Field("textDiss", textDiss);
}
