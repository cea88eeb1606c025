#pragma once
// A full-screen background painted from colour stops: at the first frame it paints a picture
// of the screen's size, easing between neighbouring stops by a curve, and shows it in the
// image on its object. The number keys 1 to 4 switch the fill (none, vertical, horizontal,
// diagonal) and paint again.
#include <string>
#include <vector>

#include "battle/ui/gradient_color_node.hpp"
#include "engine/animation/animation_curve.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/ui/ui_image.hpp"

enum class GradientFill : int { None = 0, Vertical = 1, Horizontal = 2, Diagonal = 3 };

class BgGradientMult : public eng::Component {
  public:
    // The name the painted picture is kept under.
    static constexpr const char* kSpriteName = "bg_gradient_mult";

    GradientFill gradientType = GradientFill::Vertical;
    // The easing between two stops: by default the smooth step 3u² − 2u³.
    eng::AnimationCurve gradientCurve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Stops in ascending ratio.
    std::vector<GradientColorNode> gradientColorNodeList{{0, 1, 1, 1, 1}, {1, 0, 0, 0, 1}};

    // Paints the picture at the screen's size and shows it.
    void BuildTexture();
    // The colour at a position along the fill; white before two stops enclose it.
    eng::Color Evaluate(float position) const;
    // How many times the picture was painted.
    int buildCount() const { return builds_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;

  private:
    eng::Handle<eng::UiImage> image_;
    int builds_ = 0;
};
