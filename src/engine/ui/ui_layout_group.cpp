/*
 * Arranges the active children that have a UiRect by writing their anchors, sizes and anchored
 * positions. Apply first works out each child's size and its offset inside the block, then shifts
 * the whole block by the alignment and writes the results. The setters only store values, which
 * take effect at the next Apply.
 */
#include "engine/ui/ui_layout_group.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/ui/ui_rect.hpp"

namespace eng {

void UiLayoutGroup::SetPadding(float left, float right, float top, float bottom) {
    padLeft_ = left;
    padRight_ = right;
    padTop_ = top;
    padBottom_ = bottom;
}

void UiLayoutGroup::Apply() {
    UiRect* self = GetComponent<UiRect>();
    if (!self) return;
    std::vector<UiRect*> items;
    for (Object* ch : object().children())
        if (ch->activeSelf())
            if (UiRect* r = ch->GetComponent<UiRect>()) items.push_back(r);
    if (items.empty()) return;
    // Work in the element's own units, top-left origin, y down.
    UiBox box = self->Box();
    Vec3 sc = transform().lossyScale();
    // Box() includes the accumulated scale, so it is divided out to get the units the children are
    // placed in. A scale near zero counts as 1 to keep the division finite.
    float sx = std::fabs(sc.x) > 1e-6f ? std::fabs(sc.x) : 1,
          sy = std::fabs(sc.y) > 1e-6f ? std::fabs(sc.y) : 1;
    Vec2 inner{box.size().x / sx - padLeft_ - padRight_, box.size().y / sy - padTop_ - padBottom_};

    std::vector<Vec2> pos(items.size()), size(items.size());
    Vec2 content;
    if (kind_ == Kind::Grid) {
        // A row of n cells has only n - 1 gaps, so one spacing is added to the width before
        // dividing. Width 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns.
        int cols = columns_ > 0
                       ? columns_
                       : std::max(1, static_cast<int>(std::floor((inner.x + spacing_.x) /
                                                                 (cellSize_.x + spacing_.x))));
        int n = static_cast<int>(items.size());
        // Unused columns would widen the block and push it off its alignment. The list is not
        // empty here, so n is at least 1.
        cols = std::min(cols, n);
        // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
        int rows = (n + cols - 1) / cols;
        for (int i = 0; i < n; ++i) {
            auto ui = static_cast<std::size_t>(i);
            size[ui] = cellSize_;
            pos[ui] = {static_cast<float>(i % cols) * (cellSize_.x + spacing_.x),
                       static_cast<float>(i / cols) * (cellSize_.y + spacing_.y)};
        }
        content = {
            static_cast<float>(cols) * cellSize_.x + static_cast<float>(cols - 1) * spacing_.x,
            static_cast<float>(rows) * cellSize_.y + static_cast<float>(rows - 1) * spacing_.y};
    } else {
        bool row = kind_ == Kind::Horizontal;
        float cursor = 0, cross = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            Vec2 s = items[i]->sizeDelta();
            Vec3 ls = items[i]->transform().localScale();
            size[i] = s;
            // The space a child takes up includes its own scale, while size[i] stays unscaled
            // because it is written back as the size delta. A child 100 wide at scale 0.5 advances
            // the cursor by 50.
            Vec2 scaled{s.x * std::fabs(ls.x), s.y * std::fabs(ls.y)};
            pos[i] = row ? Vec2{cursor, 0} : Vec2{0, cursor};
            cursor += (row ? scaled.x : scaled.y) + (row ? spacing_.x : spacing_.y);
            cross = std::max(cross, row ? scaled.y : scaled.x);
        }
        // Takes off the gap added after the last child: widths 50 and 30 with spacing 10 leave the
        // cursor at 100, and the content is 90.
        cursor -= row ? spacing_.x : spacing_.y;
        content = row ? Vec2{cursor, cross} : Vec2{cross, cursor};
        // Children line up on the cross axis by the same alignment.
        for (std::size_t i = 0; i < items.size(); ++i) {
            Vec3 ls = items[i]->transform().localScale();
            Vec2 scaled{size[i].x * std::fabs(ls.x), size[i].y * std::fabs(ls.y)};
            if (row)
                pos[i].y = (cross - scaled.y) * (1 - alignment_.y);
            else
                pos[i].x = (cross - scaled.x) * alignment_.x;
        }
    }
    // Alignment y counts upwards but offsets here grow downwards, hence 1 - y. If the content is
    // larger than the inner area the difference is negative, and at (0,1) the block overflows to
    // the right and bottom.
    Vec2 start{padLeft_ + (inner.x - content.x) * alignment_.x,
               padTop_ + (inner.y - content.y) * (1 - alignment_.y)};
    for (std::size_t i = 0; i < items.size(); ++i) {
        UiRect* r = items[i];
        Vec3 ls = r->transform().localScale();
        Vec2 scaled{size[i].x * std::fabs(ls.x), size[i].y * std::fabs(ls.y)};
        // Anchoring to the parent's top-left corner makes the anchored position a plain offset
        // from that corner.
        r->SetAnchor({0, 1});
        r->SetSizeDelta(size[i]);
        Vec2 topLeft = start + pos[i];
        Vec2 p = r->pivot();
        // The anchored position places the pivot, not the corner, and its y points up. A 100 by 40
        // child with a centred pivot and its top-left at (10,20) gets (60,-40).
        r->SetAnchoredPosition({topLeft.x + scaled.x * p.x, -(topLeft.y + scaled.y * (1 - p.y))});
    }
}

void UiLayoutGroup::Read(FieldReader& f) {
    if (f.Has("kind")) {
        std::string k;
        f.Field("kind", k);
        if (k == "Horizontal")
            kind_ = Kind::Horizontal;
        else if (k == "Vertical")
            kind_ = Kind::Vertical;
        else if (k == "Grid")
            kind_ = Kind::Grid;
        else
            f.Fail("kind", "expected Horizontal, Vertical or Grid");
    }
    if (f.Has("spacing")) {
        const Data& d = f.Raw("spacing");
        // A single number sets the spacing on both axes.
        if (d.IsNumber())
            spacing_ = {f.Number("spacing", d), f.Number("spacing", d)};
        else if (d.IsArray() && d.size() == 2)
            spacing_ = {f.Number("spacing", d[0]), f.Number("spacing", d[1])};
        else
            f.Fail("spacing", "expected a number or [x, y]");
    }
    if (f.Has("padding")) {
        std::vector<float> p;
        f.Field("padding", p);
        if (p.size() != 4) f.Fail("padding", "expected [left, right, top, bottom]");
        SetPadding(p[0], p[1], p[2], p[3]);
    }
    f.Field("cellSize", cellSize_);
    f.Field("columns", columns_);
    f.Field("childAlignment", alignment_);
}

JIANGHU_COMPONENT(UiLayoutGroup);

}  // namespace eng
