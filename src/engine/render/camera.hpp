#pragma once
// An orthographic camera: it looks at its object's position and shows `orthographicSize`
// world units from the centre to the top edge of the screen.
//
// Screen points are pixels with the origin at the bottom-left and y up.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace eng {

class Camera : public Component {
  public:
    float orthographicSize() const { return size_; }
    void SetOrthographicSize(float s) { size_ = s > 0.01f ? s : 0.01f; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }

    // World units to screen pixels and back (the depth is dropped; ScreenToWorld gives z 0).
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;
    // Pixels of the screen per world unit.
    float PixelsPerUnit() const;
    // The world rectangle the camera shows.
    Vec2 ViewSize() const;
    Vec2 ViewMin() const;
    // World point to renderer pixels (origin top-left, y down).
    Vec2 WorldToPixel(Vec3 world) const;
    // WorldToPixel for many points of one draw: the camera's place and scale are read once.
    struct PixelMap {
        Vec2 center;
        float scale, width, height;
        Vec2 operator()(Vec3 world) const {
            Vec2 p{(world.x - center.x) * scale + width * 0.5f,
                   (world.y - center.y) * scale + height * 0.5f};
            return {p.x, height - p.y};
        }
    };
    PixelMap PixelMapping() const;

    // The enabled camera tagged "MainCamera", else the first enabled camera; none without one.
    static Camera* Main();
    static Camera* Main(const Scene& scene);

    void Read(FieldReader& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    float size_ = 3.6f;
    Color background_{0.12f, 0.13f, 0.16f, 1};
};

}  // namespace eng
