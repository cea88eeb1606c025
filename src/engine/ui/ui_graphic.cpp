/*
 * Builds and caches a graphic's mesh in canvas units, then converts it to screen pixels at each
 * draw. A rebuild lets the graphic fill the mesh and then passes it through the enabled vertex
 * modifiers on the same object. It happens only when the graphic is dirty or its box has changed.
 * Scale, tint and inherited colour are applied to a copy while drawing, so changing them leaves
 * the cached mesh valid.
 */
#include "engine/ui/ui_graphic.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite_asset.hpp"

namespace eng {

void UiMeshData::AddQuad(Vec2 min, Vec2 max, Color c, Vec2 uvMin, Vec2 uvMax) {
    // uv in picture space: v = 0 at the top, so the bottom edge takes uvMax.y.
    int a = AddVertex({{min.x, min.y}, c, {uvMin.x, uvMax.y}});
    int b = AddVertex({{min.x, max.y}, c, {uvMin.x, uvMin.y}});
    int d = AddVertex({{max.x, max.y}, c, {uvMax.x, uvMin.y}});
    int e = AddVertex({{max.x, min.y}, c, {uvMax.x, uvMax.y}});
    // The two triangles share the diagonal from bottom-left to top-right. In a mesh that already
    // holds four vertices, the new corners are 4 to 7 and the triangles 4-5-6 and 4-6-7.
    AddTriangle(a, b, d);
    AddTriangle(a, d, e);
}

void UiMeshData::AddTriangle(int a, int b, int c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

int UiMeshData::AddVertex(const UiVertex& v) {
    vertices.push_back(v);
    return static_cast<int>(vertices.size()) - 1;
}

std::uint8_t ColorChannelByte(float channel) {
    // The default rounding mode takes halves to the even neighbour.
    return static_cast<std::uint8_t>(std::nearbyint(mathf::Clamp01(channel) * 255.0f));
}

// Gives back the value that survives storage in a byte: 0.5 becomes 128 / 255, about 0.502.
Color QuantizeColor(Color c) {
    auto q = [](float v) { return static_cast<float>(ColorChannelByte(v)) / 255.0f; };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

bool UiGraphic::ColorsReplaced() const {
    // Asked at every draw of a text: walk the list without building one.
    for (const auto& c : object().components())
        if (auto* m = dynamic_cast<const UiVertexModifier*>(c.get()))
            if (m->enabled() && m->ReplacesColors()) return true;
    return false;
}

void UiVertexModifier::SetGraphicDirty() {
    for (UiGraphic* g : object().GetComponents<UiGraphic>()) g->SetDirty();
}

void UiGraphic::Rebuild() {
    UiRect* r = rect();
    UiBox box = r ? r->Box() : UiBox{};
    mesh_.Clear();
    OnPopulateMesh(mesh_, box);
    // Modifiers run in the order the components are listed, each working on the result of the one
    // before.
    for (UiVertexModifier* m : object().GetComponents<UiVertexModifier>())
        if (m->enabled()) m->ModifyMesh(mesh_, box);
    lastBox_ = box;
    dirty_ = false;
    ++rebuilds_;
}

const UiMeshData& UiGraphic::Mesh() {
    UiRect* r = rect();
    UiBox box = r ? r->Box() : UiBox{};
    // The box is compared here because a layout or parent change can resize the element without
    // marking the graphic dirty.
    if (dirty_ || !(box.min == lastBox_.min && box.max == lastBox_.max)) Rebuild();
    return mesh_;
}

void UiGraphic::Draw(Renderer& r, float canvasScale, Color inherited) {
    DrawMesh(r, canvasScale, 0, inherited);
}

void UiGraphic::DrawMesh(Renderer& r, float canvasScale, int texture, Color inherited) {
    const UiMeshData& m = Mesh();
    if (m.vertices.empty()) return;
    float h = static_cast<float>(Screen::height());
    std::vector<Vertex> v(m.vertices.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        const UiVertex& s = m.vertices[i];
        // Canvas y grows upwards and pixel y downwards, hence the flip: at scale 1.5 on a screen
        // 1080 high, y = 100 lands at 1080 - 150 = 930.
        v[i].pos = {s.position.x * canvasScale, h - s.position.y * canvasScale};
        v[i].color = {s.color.r * tint_.r * inherited.r, s.color.g * tint_.g * inherited.g,
                      s.color.b * tint_.b * inherited.b, s.color.a * tint_.a * inherited.a};
        v[i].uv = s.uv;
    }
    r.DrawGeometry(texture, v, m.indices);
}

void UiGraphic::Read(FieldReader& f) {
    // Only a colour that is present forces a rebuild; raycastTarget has no effect on the mesh.
    if (f.Has("color")) {
        f.Field("color", color_);
        SetDirty();
    }
    f.Field("raycastTarget", raycastTarget_);
}

std::string UiGraphic::ReadSprite(FieldReader& f) {
    std::string sprite;
    f.Field("sprite", sprite);
    // An empty name is accepted and means no sprite; a name that matches no sprite is reported
    // against the field.
    if (!sprite.empty() && !SpriteAsset::Exists(sprite))
        f.Fail("sprite", "no sprite named '" + sprite + "'");
    return sprite;
}

}  // namespace eng
