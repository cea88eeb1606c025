#pragma once
// A picture on the UI canvas: a sprite (or plain colour) drawn simple, sliced (borders from the
// sprite file keep their size) or filled: horizontally, vertically or radially by a fill amount.
#include <string>

#include "engine/ui/ui_graphic.hpp"

namespace eng {

class UiImage : public UiGraphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Radial origins, as for a clock face seen from the front: Bottom, Right, Top, Left.
    // Horizontal fills start Left (0) or Right (1); vertical ones Bottom (0) or Top (1).

    void SetSprite(const std::string& name);  // empty: plain colour; unknown: AssetError
    const std::string& sprite() const { return sprite_; }
    void SetType(Type t) {
        type_ = t;
        SetDirty();
    }
    Type type() const { return type_; }
    void SetFillMethod(FillMethod m) {
        fillMethod_ = m;
        SetDirty();
    }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillAmount(float a);
    float fillAmount() const { return fillAmount_; }
    void SetFillOrigin(int o) {
        fillOrigin_ = o;
        SetDirty();
    }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillClockwise(bool cw) {
        clockwise_ = cw;
        SetDirty();
    }
    bool fillClockwise() const { return clockwise_; }

    std::string TextureSprite() const override { return sprite_; }
    void Draw(Renderer& r, float canvasScale, Color inherited) override;
    void Read(FieldReader& f) override;

  protected:
    void OnPopulateMesh(UiMeshData& mesh, const UiBox& box) override;

  private:
    void Sliced(UiMeshData& mesh, const UiBox& box) const;
    void Radial(UiMeshData& mesh, const UiBox& box) const;
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool clockwise_ = true;
};

}  // namespace eng
