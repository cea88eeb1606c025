/*
 * Builds a lookup grid from the tile objects of the scene. Start measures the extent from the
 * container's box and the tiles, makes one owned cell per tile, and then fills a flat table of
 * plain pointers into those cells. GetCell reads that table, so it finds nothing until Start has
 * run.
 */
#include "battle/world/grid_map.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"

JIANGHU_COMPONENT(GridMap);

// Shifts the coordinates by the grid's corner, then indexes row by row. With minX_ -3, minY_ 0 and
// width_ 8, cell (-1, 2) becomes gx 2, gy 2 and slot 18.
GridCell* GridMap::GetCell(int x, int y) const {
    const int gx = x - minX_, gy = y - minY_;
    if (gx < 0 || gy < 0 || gx >= width_ || gy >= height_) return nullptr;
    return grid_[static_cast<std::size_t>(gy * width_ + gx)];
}

void GridMap::Start() {
    eng::Object* map = scene().Find(kMapName);
    eng::Object* tiles = map ? map->FindChild(kTilesName) : nullptr;
    if (!tiles)
        throw std::runtime_error("GridMap '" + name() + "': no tile container '" + kMapName + "/" +
                                 kTilesName + "'");
    container_ = tiles;
    // The container's box gives the grid's extent in whole units; tiles outside it still get
    // a slot.
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    if (auto* box = tiles->GetComponent<eng::BoxCollider>()) {
        const auto b = box->bounds();
        x0 = static_cast<int>(std::floor(b.min.x));
        y0 = static_cast<int>(std::floor(b.min.y));
        x1 = static_cast<int>(std::ceil(b.max.x));
        y1 = static_cast<int>(std::ceil(b.max.y));
    }
    cells_.clear();
    kinds_.clear();
    for (eng::Object* child : tiles->children()) {
        auto cell = std::make_unique<GridCell>(*child);
        cell->SetCallback({});
        x0 = std::min(x0, cell->x);
        y0 = std::min(y0, cell->y);
        // The upper bounds are exclusive, hence the +1: a lone tile at x 4 gives the range 4 to 5
        // and a width of 1.
        x1 = std::max(x1, cell->x + 1);
        y1 = std::max(y1, cell->y + 1);
        cells_.push_back(std::move(cell));
        // Kept in step with cells_, so one index serves both lists.
        kinds_.push_back(TileKind::None);
    }
    // With neither a box nor tiles the limits are still inverted; zeroing them gives an empty grid
    // and avoids an overflowing subtraction below.
    if (x0 > x1) x0 = x1 = y0 = y1 = 0;
    minX_ = x0;
    minY_ = y0;
    width_ = x1 - x0;
    height_ = y1 - y0;
    grid_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), nullptr);
    // Runs after the extent is final, because the slot index depends on it. If two tiles share
    // coordinates the later child takes the slot, while both stay in cells_.
    for (const auto& cell : cells_)
        grid_[static_cast<std::size_t>((cell->y - minY_) * width_ + (cell->x - minX_))] =
            cell.get();
}

void GridMap::Update() {
    timer_ += eng::Time::deltaTime;
    if (timer_ >= interval_) {
        timer_ = 0;
        interval_ = static_cast<float>(eng::Random::Range(2, 5));
    }
}

void GridMap::Read(eng::FieldReader& f) {
    f.Field("wall", wall);
    f.Field("ironWall", ironWall);
    f.Field("tree", tree);
    f.Field("stone", stone);
    f.Field("grass", grass);
}
