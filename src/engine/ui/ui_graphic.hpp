#pragma once
// A UI element that draws: it fills a mesh (vertices with position, colour and uv in canvas
// units), vertex modifiers on the same object may change it, and the canvas draws it.
// The mesh is rebuilt when marked dirty or when the element's rectangle changes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/ui_rect.hpp"

namespace eng {

class Renderer;

struct UiVertex {
    Vec2 position;  // canvas units
    Color color = Color::White();
    Vec2 uv;
    Vec3 normal{0, 0, -1};
    Vec3 tangent{1, 0, 0};
    float tangentW = -1;
};

struct UiMeshData {
    std::vector<UiVertex> vertices;
    std::vector<int> indices;  // triangles
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Appends a quad (bottom-left, top-left, top-right, bottom-right order of corners).
    void AddQuad(Vec2 min, Vec2 max, Color c, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});
    void AddTriangle(int a, int b, int c);
    int AddVertex(const UiVertex& v);
};

// A colour as the vertex stream stores it: each channel clamped to 0..1 and taken to the
// nearest of 256 steps, halves to the even step (127.5 gives 128, 126.5 gives 126).
std::uint8_t ColorChannelByte(float channel);
Color QuantizeColor(Color c);

// Changes the vertices of the graphic on the same object before it is drawn.
class UiVertexModifier : public Component {
  public:
    virtual void ModifyMesh(UiMeshData& mesh, const UiBox& box) = 0;
    // Whether it replaces the vertex colours: a text then draws its glyphs white so that the
    // new colours show as they are, not multiplied by the text's own colour.
    virtual bool ReplacesColors() const { return false; }
    // Marks the graphic on this object for a rebuild (call when the modifier's values change).
    void SetGraphicDirty();
};

class UiGraphic : public Component {
  public:
    void SetColor(Color c) {
        color_ = c;
        SetDirty();
    }
    Color color() const { return color_; }
    void SetAlpha(float a) {
        color_.a = a;
        SetDirty();
    }
    // A second colour multiplied in at draw time (buttons tint their target with it).
    void SetTint(Color c) { tint_ = c; }
    Color tint() const { return tint_; }
    // Whether the pointer can hit it (buttons find their target through it).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // Asks for a new mesh before the next draw.
    void SetDirty() { dirty_ = true; }
    bool dirty() const { return dirty_; }
    // The mesh as drawn (rebuilt first if needed), in canvas units.
    const UiMeshData& Mesh();
    // Rebuilds the mesh now (the canvas calls this before drawing).
    void Rebuild();
    int rebuildCount() const { return rebuilds_; }
    UiRect* rect() const { return GetComponent<UiRect>(); }
    // Whether an enabled modifier on this object replaces the vertex colours.
    bool ColorsReplaced() const;

    // The picture drawn with the mesh's uvs: a sprite name, or empty for plain colour.
    virtual std::string TextureSprite() const { return {}; }
    // Draws the mesh onto `r`, mapping canvas units to pixels with the canvas scale.
    virtual void Draw(Renderer& r, float canvasScale, Color inherited);

    void Read(FieldReader& f) override;

  protected:
    // Reads a "sprite" field naming an existing sprite; empty when the field is absent.
    static std::string ReadSprite(FieldReader& f);
    // Fills the mesh for the element's rectangle.
    virtual void OnPopulateMesh(UiMeshData& mesh, const UiBox& box) = 0;
    void DrawMesh(Renderer& r, float canvasScale, int texture, Color inherited);
    Color color_ = Color::White();
    Color tint_ = Color::White();

  private:
    UiMeshData mesh_;
    bool dirty_ = true;
    bool raycastTarget_ = true;
    int rebuilds_ = 0;
    UiBox lastBox_{};
};

}  // namespace eng
