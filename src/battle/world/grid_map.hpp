#pragma once
// The grid of a tiled map: one cell per tile object under the tile container, built before the
// first frame. Nothing else of the battle asks the grid; a tiled scene may.
#include <memory>
#include <vector>

#include "battle/world/grid_cell.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/object.hpp"

class GridMap : public eng::Component {
  public:
    // The scene object holding the map, and its child that holds the tiles.
    static constexpr const char* kMapName = "Map";
    static constexpr const char* kTilesName = "Tiles";

    // The tile kinds' templates, for a scene that lays tiles by kind.
    eng::TemplateRef wall, ironWall, tree, stone, grass;

    const std::vector<TileKind>& GetTileKinds() const { return kinds_; }
    const std::vector<std::unique_ptr<GridCell>>& GetCells() const { return cells_; }
    // The cell at grid coordinates; none outside the grid or where no tile lies.
    GridCell* GetCell(int x, int y) const;

    void Start() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;

  private:
    std::vector<std::unique_ptr<GridCell>> cells_;
    std::vector<TileKind> kinds_;
    std::vector<GridCell*> grid_;  // width_ × height_, row by row from (minX_, minY_)
    int minX_ = 0, minY_ = 0, width_ = 0, height_ = 0;
    eng::Handle<eng::Object> container_;
    float timer_ = 0, interval_ = 2;
};
