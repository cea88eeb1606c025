#pragma once
// Places the active children of its element in a row, a column or a grid, from the top-left
// inside the padding, aligned as a block by the child alignment. Children keep their own size
// in rows and columns; in a grid every child takes the cell size. The canvas applies it before
// drawing and before pointer hits.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace eng {

class UiLayoutGroup : public Component {
  public:
    enum class Kind { Horizontal, Vertical, Grid };

    void SetKind(Kind k) { kind_ = k; }
    Kind kind() const { return kind_; }
    void SetSpacing(Vec2 s) { spacing_ = s; }
    void SetPadding(float left, float right, float top, float bottom);
    void SetCellSize(Vec2 s) { cellSize_ = s; }
    // Grid columns (0: as many as fit the width).
    void SetColumns(int n) { columns_ = n; }
    // Where the block of children sits: (0,1) top-left … (1,0) bottom-right.
    void SetChildAlignment(Vec2 a) { alignment_ = a; }

    void Apply();
    void Read(FieldReader& f) override;

  private:
    Kind kind_ = Kind::Horizontal;
    Vec2 spacing_{0, 0};
    float padLeft_ = 0, padRight_ = 0, padTop_ = 0, padBottom_ = 0;
    Vec2 cellSize_{100, 100};
    int columns_ = 0;
    Vec2 alignment_{0, 1};
};

}  // namespace eng
