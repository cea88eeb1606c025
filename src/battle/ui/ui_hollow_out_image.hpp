#pragma once
// A UI overlay of one colour over its whole rectangle but for a hole with rounded corners
// around a target rectangle (the guide uses it to point at one HUD element). The hole is only
// drawn: hit testing still covers the whole rectangle. The mesh is laid out in the overlay's
// local space and rebuilt when the overlay is refreshed, or every frame when it follows its
// target.
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/ui_mesh.hpp"

class UIHollowOutImage : public eng::UiMesh {
  public:
    // The corner radius is the hole's width divided by this, at most half the width; a negative
    // value is stored back as 0 when the mesh is built.
    float Radius = 10;
    // Triangles per rounded corner; below 1 it is stored back as 1 when the mesh is built.
    int TriangleNum = 6;
    // The rectangle the hole is cut around.
    eng::Handle<eng::UiRect> inner_trans;
    // Follow the target every frame.
    bool realtimeRefresh = false;
    // Cut the hole; when off the whole rectangle is covered.
    bool ShowHollowOut = true;

    // Takes the hole from the target and its descendants, and the frame from the overlay's own
    // rectangle; without a target nothing changes.
    void RefreshBounds();
    // RefreshBounds, then a new mesh at the next draw.
    void Refresh();

    // In the overlay's local space; (0, 0) until the first refresh with a target.
    eng::Vec2 holeMin() const { return holeMin_; }
    eng::Vec2 holeMax() const { return holeMax_; }
    eng::Vec2 outerMin() const { return outerMin_; }
    eng::Vec2 outerMax() const { return outerMax_; }

    // The mesh in the overlay's local space (vertex positions before they go to the canvas).
    void BuildMesh(eng::UiMeshData& mesh);
    // Texture coordinates of a local point over a hole of that size.
    static eng::Vec2 ToTexCoords(eng::Vec2 p, float width, float height);

    void Awake() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;

  protected:
    void OnPopulateMesh(eng::UiMeshData& mesh, const eng::UiBox& box) override;

  private:
    void AddFanVertex(eng::UiMeshData& mesh, float x, float y, float width, float height,
                      const eng::UiVertex& model) const;

    eng::UiRect* ownRect_ = nullptr;
    eng::Vec2 holeMin_{}, holeMax_{};
    eng::Vec2 outerMin_{}, outerMax_{};
};
