/*
 * Feeds stored vertices and triangle indices into the UI mesh, moved to the element's pivot and
 * tinted by its colour. SetMesh replaces both lists and marks the graphic dirty; Draw supplies the
 * sprite's texture.
 */
#include "engine/ui/ui_mesh.hpp"

#include "engine/core/fields.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_asset.hpp"

namespace eng {

void UiMesh::SetMesh(std::vector<UiVertex> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    SetDirty();
}

void UiMesh::SetSprite(const std::string& name) {
    // Looked up before the assignment, so a name that raises an error leaves the old sprite in
    // place.
    if (!name.empty()) SpriteAsset::Get(name, "UiMesh");
    sprite_ = name;
    SetDirty();
}

void UiMesh::OnPopulateMesh(UiMeshData& mesh, const UiBox&) {
    UiRect* r = rect();
    Vec2 pivot = r ? r->PivotPoint() : Vec2{};
    // Works on a copy of each vertex, so repeated rebuilds do not add up the offset or the tint.
    for (UiVertex v : vertices_) {
        v.position += pivot;
        v.color = {v.color.r * color_.r, v.color.g * color_.g, v.color.b * color_.b,
                   v.color.a * color_.a};
        mesh.AddVertex(v);
    }
    for (int i : indices_)
        if (i >= 0 && i < static_cast<int>(vertices_.size())) mesh.indices.push_back(i);
    // Integer division drops an incomplete last triangle: 8 indices become 6.
    mesh.indices.resize(mesh.indices.size() / 3 * 3);
}

void UiMesh::Draw(Renderer& r, float canvasScale, Color inherited) {
    int tex = sprite_.empty() ? 0 : r.SpriteTexture(SpriteAsset::Get(sprite_));
    DrawMesh(r, canvasScale, tex, inherited);
}

void UiMesh::Read(FieldReader& f) {
    UiGraphic::Read(f);
    if (std::string sprite = ReadSprite(f); !sprite.empty()) sprite_ = sprite;
}

JIANGHU_COMPONENT(UiMesh);

}  // namespace eng
