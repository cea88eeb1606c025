#pragma once
// A custom-mesh graphic: vertices with position, colour, uv (and normal and tangent for
// effects that want them) and a triangle list. Positions are canvas units relative to the
// element's pivot. Set them, or derive and override OnPopulateMesh; SetDirty rebuilds.
#include <string>
#include <vector>

#include "engine/ui/ui_graphic.hpp"

namespace eng {

class UiMesh : public UiGraphic {
  public:
    void SetMesh(std::vector<UiVertex> vertices, std::vector<int> indices);
    void SetSprite(const std::string& name);
    std::string TextureSprite() const override { return sprite_; }
    void Draw(Renderer& r, float canvasScale, Color inherited) override;
    void Read(FieldReader& f) override;

  protected:
    void OnPopulateMesh(UiMeshData& mesh, const UiBox& box) override;

  private:
    std::vector<UiVertex> vertices_;
    std::vector<int> indices_;
    std::string sprite_;
};

}  // namespace eng
