#pragma once
// One tile of a tiled map: its grid coordinates, the entities standing on it by side, the
// building on it, and its highlight.
#include <functional>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

class BaseEntity;
class Build;
class Player;

// Tile kinds of a tiled map.
enum class TileKind : int { None = 0, Wall = 1, IronWall = 2, Tree = 3, Stone = 4, Grass = 5 };

class GridCell {
  public:
    // Tiles above this height are marked red when the grid is built.
    static constexpr float kHighRow = 16.0f;
    // What a plate-like piece calls when something steps on the cell.
    using EntryCallback = std::function<void(GridCell&)>;

    GridCell(int x, int y);
    // The cell of a tile object: its position floored to whole grid coordinates.
    explicit GridCell(eng::Object& tile);

    int x = 0, y = 0;
    eng::Vec3 position;
    eng::Handle<eng::Object> tile;
    eng::Color initialColor = eng::Color::White();

    const std::vector<eng::Handle<BaseEntity>>& GetEntities() const { return entities_; }
    // Files the entity under its side; a building becomes the cell's building.
    void AddEntity(BaseEntity& entity);
    // Every entity on the cell whose side is not `side`.
    std::vector<eng::Handle<BaseEntity>> GetEntitiesExcept(const Player* side) const;
    Build* GetBuilding() const;
    void SetHighlight(bool on);
    void SetCallback(EntryCallback callback) { callback_ = std::move(callback); }

  private:
    void SetTileColor(eng::Color c);
    EntryCallback callback_;
    // One list per side of the registry, made when a side's first entity arrives.
    std::vector<std::vector<eng::Handle<BaseEntity>>> bySide_;
    std::vector<eng::Handle<BaseEntity>> entities_;
    eng::Handle<Build> building_;
};
