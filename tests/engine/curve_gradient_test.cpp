// Easing curves and colour ramps: evaluation between and beyond their keys, and reading them
// from templates.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animation_curve.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/fields.hpp"
#include "engine/render/color_gradient.hpp"
#include "support/test_scene.hpp"

using namespace eng;

namespace {

// Exists so that templates can be read into a curve and a ramp: Read passes each field's name to
// the type's own reader, the way a real component would.
class RampHolder : public Component {
  public:
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    ColorGradient ramp;
    void Read(FieldReader& f) override {
        AnimationCurve::Read(f, "curve", curve);
        ColorGradient::Read(f, "ramp", ramp);
    }
};
// Registers the class, which lets the templates below name it as "type": "RampHolder".
JIANGHU_COMPONENT(RampHolder);

class CurveGradient : public testing_support::SceneTest {};

// Alpha is compared like the other channels, so a colour right in all but its transparency does
// not pass.
bool NearColor(Color a, Color b, float eps = 1e-5f) {
    return std::fabs(a.r - b.r) <= eps && std::fabs(a.g - b.g) <= eps &&
           std::fabs(a.b - b.b) <= eps && std::fabs(a.a - b.a) <= eps;
}

}  // namespace

TEST(AnimationCurveTest, FlatTangentsGiveTheSmoothStepAndTheEndsHold) {
    AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
    for (float u : {0.0f, 0.1f, 0.25f, 0.5f, 0.8f, 1.0f})
        EXPECT_NEAR(c.Evaluate(u), 3 * u * u - 2 * u * u * u, 1e-6f) << u;
    EXPECT_FLOAT_EQ(c.Evaluate(-2), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(5), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(-INFINITY), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(INFINITY), 1);
    // NaN compares false with every key time, so it needs a defined answer of its own; for this
    // curve that is 0.
    EXPECT_FLOAT_EQ(c.Evaluate(NAN), 0);
}

TEST(AnimationCurveTest, TangentsShapeEachPieceAndKeysAreSorted) {
    // Slopes that match the chord give a straight line; a steep start overshoots early.
    AnimationCurve line({{2, 10, 5, 0}, {0, 0, 0, 5}});  // given out of order
    ASSERT_EQ(line.keys().front().time, 0);
    for (float t : {0.0f, 0.5f, 1.3f, 2.0f}) EXPECT_NEAR(line.Evaluate(t), 5 * t, 1e-5f) << t;
    AnimationCurve steep({{0, 0, 0, 4}, {1, 1, 0, 0}});
    // The start slope of 4 adds 4 × 0.140625 = 0.5625 to the smooth step's 0.15625, which makes
    // about 0.72, well above the straight line's 0.25.
    EXPECT_GT(steep.Evaluate(0.25f), 0.5f);
    // Three keys: each piece uses its own pair.
    AnimationCurve three({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
    // Halfway through the second piece, which falls from 1 to 0.
    EXPECT_NEAR(three.Evaluate(1.5f), 0.5f, 1e-6f);
    // A curve without keys gives 0, and one with a single key gives that key's value at other
    // times too.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0);
    EXPECT_FLOAT_EQ(AnimationCurve({{0.5f, 7, 0, 0}}).Evaluate(0), 7);
}

TEST(ColorGradientTest, BlendsBetweenKeysAndHoldsTheEnds) {
    ColorGradient g({{1, {0, 0, 1, 1}}, {0, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 0}}});
    EXPECT_TRUE(NearColor(g.Evaluate(0), {1, 0, 0, 1}));
    // Halfway from opaque red at 0 to fully transparent green at 0.5, so alpha is blended to 0.5
    // along with the colour.
    EXPECT_TRUE(NearColor(g.Evaluate(0.25f), {0.5f, 0.5f, 0, 0.5f}));
    EXPECT_TRUE(NearColor(g.Evaluate(0.5f), {0, 1, 0, 0}));
    EXPECT_TRUE(NearColor(g.Evaluate(-0.5f), {1, 0, 0, 1}));
    EXPECT_TRUE(NearColor(g.Evaluate(1.5f), {0, 0, 1, 1}));
    EXPECT_TRUE(NearColor(ColorGradient().Evaluate(0.4f), Color::White()));
}

TEST_F(CurveGradient, ScenesSetKeysAndTangents) {
    // The keys are listed with the later time first, so the indices below hold only because
    // reading sorts them. The ramp mixes a list without alpha and a hex string; both must come out
    // opaque.
    Assets::AddTemplate("TplRamps", Data::Parse(R"({"components": [{"type": "RampHolder",
        "curve": [{"time": 1, "value": 2}, {"time": 0, "value": 0, "outTangent": 2, "inTangent": 2}],
        "ramp": [{"time": 0, "color": [1, 0, 0]}, {"time": 1, "color": "#0000ff"}]}]})",
                                                 "test"));
    auto* h = scene.Instantiate("TplRamps")->GetComponent<RampHolder>();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->curve.keys().size(), 2u);
    EXPECT_FLOAT_EQ(h->curve.keys()[0].outTangent, 2);
    // A tangent left out of the data is 0.
    EXPECT_FLOAT_EQ(h->curve.keys()[1].inTangent, 0);
    // The cubic's weights at the middle: 0.5 for each value, 0.125 for the start slope. That gives
    // 0 + 0.25 + 1 = 1.25; the end slope is 0 and drops out.
    EXPECT_NEAR(h->curve.Evaluate(0.5f), 0.5f * 0 + 0.125f * 2 + 0.5f * 2, 1e-5f);
    EXPECT_TRUE(NearColor(h->ramp.Evaluate(0.5f), {0.5f, 0, 0.5f, 1}));
}

TEST_F(CurveGradient, BadKeysAreErrorsNamingTheField) {
    // In turn: a ramp time beyond 1, an object where a list belongs, a word for a number, and a
    // key name the reader does not know, which must be refused instead of ignored.
    struct Case {
        const char* name;
        const char* json;
        const char* expect;
    } cases[] = {
        {"TplRampOut", R"({"components": [{"type": "RampHolder", "ramp": [{"time": 1.5}]}]})", "time"},
        {"TplRampShape", R"({"components": [{"type": "RampHolder", "ramp": {"time": 0}}]})", "ramp"},
        {"TplCurveWord", R"({"components": [{"type": "RampHolder", "curve": [{"time": "x"}]}]})", "time"},
        {"TplCurveExtra", R"({"components": [{"type": "RampHolder", "curve": [{"tangent": 1}]}]})", "tangent"},
    };
    for (const auto& c : cases) {
        Assets::AddTemplate(c.name, Data::Parse(c.json, c.name));
        try {
            scene.Instantiate(c.name);
            // Without this a template that loads would pass unnoticed, as the checks sit in the
            // catch block. It records the failure and lets the remaining cases run.
            ADD_FAILURE() << c.name << " did not fail";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
        }
    }
}
