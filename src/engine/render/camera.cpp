/*
 * Maps between world units, bottom-left screen points and top-left renderer pixels for an
 * orthographic view, from the transform's position, the half-height size_ and the current Screen
 * size. Nothing is cached, so a moved camera or resized screen shows in the next call. Enabling
 * and disabling add and remove the camera in its scene's RenderWorld, which Main asks for the main
 * camera.
 */
#include "engine/render/camera.hpp"

#include "engine/core/fields.hpp"
#include "engine/render/render_world.hpp"
#include "engine/render/screen.hpp"

namespace eng {

float Camera::PixelsPerUnit() const {
    // The screen's height spans 2 * size_ world units: at size 3.6 and 720 pixels, 720 / 7.2 = 100
    // pixels per unit.
    return static_cast<float>(Screen::height()) / (2.0f * size_);
}

Vec2 Camera::ViewSize() const {
    float h = 2.0f * size_;
    return {h * static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()), h};
}

Vec2 Camera::ViewMin() const {
    return transform().position().xy() - ViewSize() * 0.5f;
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    Vec2 c = transform().position().xy();
    float s = PixelsPerUnit();
    return {(world.x - c.x) * s + static_cast<float>(Screen::width()) * 0.5f,
            (world.y - c.y) * s + static_cast<float>(Screen::height()) * 0.5f};
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    Vec2 c = transform().position().xy();
    float s = PixelsPerUnit();
    return {(screen.x - static_cast<float>(Screen::width()) * 0.5f) / s + c.x,
            (screen.y - static_cast<float>(Screen::height()) * 0.5f) / s + c.y, 0};
}

Vec2 Camera::WorldToPixel(Vec3 world) const {
    return PixelMapping()(world);
}

Camera::PixelMap Camera::PixelMapping() const {
    return {transform().position().xy(), PixelsPerUnit(), static_cast<float>(Screen::width()),
            static_cast<float>(Screen::height())};
}

Camera* Camera::Main() {
    return Scene::HasCurrent() ? Main(Scene::Current()) : nullptr;
}

Camera* Camera::Main(const Scene& scene) {
    RenderWorld* w = RenderWorld::Find(scene);
    return w ? w->MainCamera() : nullptr;
}

void Camera::Read(FieldReader& f) {
    float size = size_;
    f.Field("orthographicSize", size);
    // Going through the setter keeps the 0.01 minimum, so PixelsPerUnit never divides by zero.
    SetOrthographicSize(size);
    f.Field("backgroundColor", background_);
}

void Camera::OnEnable() {
    RenderWorld::Of(scene()).Add(this);
}
void Camera::OnDisable() {
    if (auto* w = RenderWorld::Find(scene())) w->Remove(this);
}
void Camera::OnDestroy() {
    OnDisable();
}

JIANGHU_COMPONENT(Camera);

}  // namespace eng
