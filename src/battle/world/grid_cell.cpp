/*
 * Ties a tile object to whole grid coordinates and files the entities put on it, once in a flat
 * list and once under their side's index in the player registry. Queries go through handles, so
 * entities that are gone drop out of the side query.
 */
#include "battle/world/grid_cell.hpp"

#include <cmath>

#include "battle/world/build.hpp"
#include "core/player.hpp"
#include "core/player_registry.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {
constexpr eng::Color kRed{1, 0, 0, 1};
}

GridCell::GridCell(int cx, int cy) : x(cx), y(cy) {}

GridCell::GridCell(eng::Object& t) : tile(&t) {
    position = t.transform().position();
    // Floor keeps negative positions in order: -0.5 belongs to cell -1, where a bare cast would
    // give 0.
    x = static_cast<int>(std::floor(position.x));
    y = static_cast<int>(std::floor(position.y));
    // The tint comes before the colour is saved, so a tile above the limit has red as its resting
    // colour too.
    if (position.y > kHighRow) SetTileColor(kRed);
    if (auto* r = t.GetComponent<eng::SpriteRenderer>()) initialColor = r->color();
}

void GridCell::SetTileColor(eng::Color c) {
    if (eng::Object* t = tile.get())
        if (auto* r = t->GetComponent<eng::SpriteRenderer>()) r->SetColor(c);
}

// An entity whose side is not in the registry enters only the flat list, so GetEntitiesExcept does
// not return it. A second building replaces the first as the cell's building.
void GridCell::AddEntity(BaseEntity& entity) {
    entities_.emplace_back(&entity);
    const auto& sides = PlayerRegistry::GetInstance().GetPlayers();
    const Player* side = entity.GetPlayer();
    for (std::size_t i = 0; i < sides.size(); ++i)
        if (sides[i].get() == side) {
            if (bySide_.size() < sides.size()) bySide_.resize(sides.size());
            bySide_[i].emplace_back(&entity);
        }
    if (auto* b = dynamic_cast<Build*>(&entity)) building_ = b;
}

std::vector<eng::Handle<BaseEntity>> GridCell::GetEntitiesExcept(const Player* side) const {
    std::vector<eng::Handle<BaseEntity>> out;
    // The side is asked again here, so an entity that changed sides after being filed counts for
    // its present one.
    for (const auto& list : bySide_)
        for (const auto& h : list)
            if (BaseEntity* e = h.get(); e && e->GetPlayer() != side) out.push_back(h);
    return out;
}

Build* GridCell::GetBuilding() const {
    return building_.get();
}

void GridCell::SetHighlight(bool on) {
    SetTileColor(on ? kRed : initialColor);
}
