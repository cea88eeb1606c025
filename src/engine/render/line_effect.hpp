#pragma once
// A line between two followed objects (a lightning bolt, a grab rope): drawn each frame from
// one object's position to the other's, `width × widthMultiplier` wide. With `segments` > 1
// and a jitter the inner points zigzag anew every frame (an even scatter, not a random draw).
// Without both ends it draws between its two set points; a destroyed end hides it.
#include <string>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/render/world_graphic.hpp"

namespace eng {

class LineEffect : public WorldGraphic {
  public:
    // Follows the two objects; each end may sit at an offset from its object (a bolt runs
    // between two fighters' chests, not their feet).
    void SetEnds(Object* from, Object* to, Vec3 fromOffset = {}, Vec3 toOffset = {});
    void SetPositions(Vec3 from, Vec3 to);
    void SetWidth(float w) { width_ = w; }
    float width() const { return width_; }
    void SetWidthMultiplier(float m) { widthMultiplier_ = m; }
    float widthMultiplier() const { return widthMultiplier_; }
    void SetColor(Color c) { color_ = c; }
    Color color() const { return color_; }
    void SetSegments(int n, float jitter);
    void SetSprite(const std::string& name);

    // The line's points in world space this frame; empty when an end it follows is gone.
    std::vector<Vec3> Points() const;

    void Draw(Renderer& r, const Camera& cam) const override;
    void Read(FieldReader& f) override;

  private:
    Handle<Object> from_, to_;
    bool follows_ = false;
    Vec3 fromPoint_, toPoint_;
    Vec3 fromOffset_, toOffset_;
    float width_ = 0.1f, widthMultiplier_ = 1;
    Color color_ = Color::White();
    int segments_ = 1;
    float jitter_ = 0;
    std::string sprite_;
};

}  // namespace eng
