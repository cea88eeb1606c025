// Hostile data files: nesting far too deep, numbers a float cannot hold or Box2D cannot take,
// colours that are not colours. Each gives an error naming the file, the field and the value;
// none crashes (these run under the sanitizers, and Box2D's assertions are live).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include "engine/animation/animation_clip.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/storage.hpp"
#include "engine/physics/rigidbody.hpp"
#include "support/test_scene.hpp"

namespace {

using testing_support::SceneTest;

// A scene file in an asset folder of the test's own.
class BadDataTest : public SceneTest {
  protected:
    // The folder lies inside the fixture's data directory. The root must be set before a test
    // loads by name, since scenes and clips are looked up under it.
    BadDataTest() {
        root_ = dataDir.path() / "assets";
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "clips");
        eng::Assets::SetRoot(root_);
    }
    // Takes the asset root off this test's folder, so that later tests in the same process do not
    // look for their files there.
    ~BadDataTest() override { eng::Assets::SetRoot({}); }

    // Returns the full path, which the tests then search for in the error message.
    std::filesystem::path Write(const std::string& folder, const std::string& name,
                                const std::string& text) {
        auto p = root_ / folder / (name + ".json");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(p, std::ios::binary) << text;
        eng::Assets::ClearCache();  // a name read before is read again
        return p;
    }

    // The message of the error loading the scene gives, or "" when it loads.
    std::string LoadError(const std::string& name) {
        // Catches std::exception, so an error of whatever derived type is turned into text and the
        // caller judges the message rather than the type.
        try {
            scene.Load(name);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    std::filesystem::path root_;
};

// A one-object scene around a field; "@" marks the number under test.
struct NumberCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // just letters, digits or underscores.
    const char* name;
    // Can differ from the case name: the case "boxSize" expects the error to name 'size'.
    const char* field;  // the field the error must name
    // Must hold one "@", because WithNumber replaces the first it finds. The rest of the scene has
    // to be valid, or the error would be about something else.
    const char* scene;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NumberCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

// Every row runs through all three BadNumberTest bodies: it must fail with 1e308 and with NaN, yet
// load with 1000000 and with 0.001. A field that refuses either of those two does not belong here.
// The physics rows pair the Rigidbody with a collider, so that an accepted number really reaches
// Box2D.
const NumberCase kNumberCases[] = {
    {"position", "position", R"({"objects": [{"name": "A", "position": [@, 0, 0],
        "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [1, 1]}]}]})"},
    {"rotation", "rotation", R"({"objects": [{"name": "A", "rotation": @,
        "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}]})"},
    {"scale", "scale", R"({"objects": [{"name": "A", "scale": [@, 1],
        "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}]})"},
    {"mass", "mass", R"({"objects": [{"name": "A",
        "components": [{"type": "Rigidbody", "mass": @}, {"type": "BoxCollider"}]}]})"},
    {"velocity", "velocity", R"({"objects": [{"name": "A",
        "components": [{"type": "Rigidbody", "velocity": [0, @]}, {"type": "BoxCollider"}]}]})"},
    {"gravityScale", "gravityScale", R"({"objects": [{"name": "A",
        "components": [{"type": "Rigidbody", "gravityScale": @}, {"type": "CircleCollider"}]}]})"},
    {"drag", "drag", R"({"objects": [{"name": "A",
        "components": [{"type": "Rigidbody", "drag": @}, {"type": "CircleCollider"}]}]})"},
    {"boxSize", "size", R"({"objects": [{"name": "A",
        "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [@, 1]}]}]})"},
    {"offset", "offset", R"({"objects": [{"name": "A",
        "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "offset": [@, 0]}]}]})"},
    {"radius", "radius", R"({"objects": [{"name": "A",
        "components": [{"type": "Rigidbody"}, {"type": "CircleCollider", "radius": @}]}]})"},
    {"points", "points", R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody"},
        {"type": "PolygonCollider", "points": [[0, 0], [@, 0], [0, 1]]}]}]})"},
    {"wholeNumber", "sortingOrder", R"({"objects": [{"name": "A",
        "components": [{"type": "SpriteRenderer", "sortingOrder": @}]}]})"},
    {"colourChannel", "color", R"({"objects": [{"name": "A",
        "components": [{"type": "SpriteRenderer", "color": [1, @, 0, 1]}]}]})"},
    {"cameraSize", "orthographicSize", R"({"objects": [{"name": "A",
        "components": [{"type": "Camera", "orthographicSize": @}]}]})"},
};

// Works on its own copy of the text, so the table stays as it is. "[@, 0, 0]" with "1e308" becomes
// "[1e308, 0, 0]". Text without "@" makes replace throw std::out_of_range.
std::string WithNumber(std::string text, const std::string& number) {
    return text.replace(text.find('@'), 1, number);
}

// Replaces the string "@" anywhere in `d` by `v` (a number no JSON text can hold).
void Substitute(eng::Data& d, const eng::Data& v) {
    if (d.IsString() && d.AsString() == "@") {
        d = v;
    } else if (d.IsArray()) {
        for (std::size_t i = 0; i < d.size(); ++i) Substitute(d[i], v);
    } else if (d.IsObject()) {
        // The keys are copied out first, so that no child is written through d[k] while Members()
        // is still being walked.
        std::vector<std::string> keys;
        for (const auto& m : d.Members()) keys.push_back(m.first);
        for (const auto& k : keys) Substitute(d[k], v);
    }
}

class BadNumberTest : public BadDataTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(BadNumberTest, HugeNumberInAFileNamesTheFileTheFieldAndTheValue) {
    const NumberCase& c = GetParam();
    // 1e308 fits a double, whose largest value is about 1.8e308, but not a float, which ends near
    // 3.4e38. The text therefore parses, and the refusal has to come from reading the field.
    auto path = Write("scenes", "huge", WithNumber(c.scene, "1e308"));
    std::string msg = LoadError("huge");
    EXPECT_NE(msg.find(path.string()), std::string::npos) << msg;
    EXPECT_NE(msg.find(std::string("'") + c.field + "'"), std::string::npos) << msg;
    // The message prints the number anew, with a signed exponent, so the text differs from the
    // "1e308" in the file.
    EXPECT_NE(msg.find("1e+308"), std::string::npos) << msg;
}

TEST_P(BadNumberTest, NotANumberNamesTheSourceTheFieldAndTheValue) {
    const NumberCase& c = GetParam();
    // JSON has no way to write NaN, so the number goes in by two steps: "mass": @ first becomes
    // the string "mass": "@", which parses, and Substitute then swaps that string for NaN in the
    // parsed tree.
    eng::Data d = eng::Data::Parse(WithNumber(c.scene, "\"@\""), "test");
    Substitute(d, eng::Data(std::numeric_limits<double>::quiet_NaN()));
    // The scene is registered from memory and has no file, so the error is expected to name it as
    // scene 'nan' instead of by a path.
    eng::Assets::AddScene("nan", d);
    std::string msg = LoadError("nan");
    EXPECT_NE(msg.find("scene 'nan'"), std::string::npos) << msg;
    EXPECT_NE(msg.find(std::string("'") + c.field + "'"), std::string::npos) << msg;
    EXPECT_NE(msg.find("nan"), std::string::npos) << msg;
}

// The same fields at the edge of what they accept load and run without tripping Box2D.
TEST_P(BadNumberTest, TheLargestAcceptedValueLoadsAndRuns) {
    const NumberCase& c = GetParam();
    // One large and one small positive value, so that sizes, masses and radii are tried at both
    // ends.
    for (const char* edge : {"1000000", "0.001"}) {
        Write("scenes", "edge", WithNumber(c.scene, edge));
        EXPECT_EQ(LoadError("edge"), "") << edge;
        // Loading alone would not show trouble in the simulation; the frames let the bodies be
        // stepped with these values.
        Frames(30);
    }
}

// The lambda names the cases after their rows, as in
// Fields/BadNumberTest.TheLargestAcceptedValueLoadsAndRuns/mass, where the default would be a bare
// index.
INSTANTIATE_TEST_SUITE_P(Fields, BadNumberTest, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first scene puts a huge, fast body and a very light one at the same far spot. The second has
// shapes with no extent: a zero-size box at scale 0, and a polygon whose three points coincide.
TEST_F(BadDataTest, ExtremeButAcceptedBodiesStepWithoutTrippingBox2D) {
    // Each loads: the readers accept it, and the physics world must cope for a while.
    const char* scenes[] = {
        R"({"objects": [{"name": "A", "position": [1000000, -1000000],
            "components": [{"type": "Rigidbody", "velocity": [1000000, 1000000]},
                           {"type": "BoxCollider", "size": [1000000, 1000000]}]},
                        {"name": "B", "position": [1000000, -1000000],
            "components": [{"type": "Rigidbody", "mass": 0.0001}, {"type": "CircleCollider"}]}]})",
        R"({"objects": [{"name": "A", "scale": 0,
            "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [0, 0]}]},
                        {"name": "B", "scale": [1000000, 1000000],
            "components": [{"type": "Rigidbody", "gravityScale": 1000000},
                           {"type": "PolygonCollider", "points": [[0, 0], [0, 0], [0, 0]]}]}]})",
    };
    for (const char* text : scenes) {
        Write("scenes", "extreme", text);
        ASSERT_EQ(LoadError("extreme"), "");
        Frames(120);
        // Finding the object after the run shows that the scene is still there, and that the text
        // loaded was really this scene.
        ASSERT_NE(scene.Find("A"), nullptr);
    }
}

// These numbers fit a float without trouble; it is the field's own limits that refuse them. The
// limits are close to accepted values: mass 0 fails here while 0.0001 loads in the test above, and
// size -1 fails while size 0 loads.
TEST_F(BadDataTest, ValuesOutsideAFieldsOwnRangeAreRefused) {
    struct Case {
        const char* component;
        const char* field;
    } cases[] = {{R"({"type": "Rigidbody", "mass": 0})", "mass"},
                 {R"({"type": "Rigidbody", "drag": -1})", "drag"},
                 {R"({"type": "Rigidbody", "angularDrag": -1})", "angularDrag"},
                 {R"({"type": "BoxCollider", "size": [-1, 1]})", "size"},
                 {R"({"type": "CircleCollider", "friction": -1})", "friction"},
                 {R"({"type": "ParticleEmitter", "maxParticles": 1000000})", "maxParticles"},
                 {R"({"type": "LineEffect", "segments": 0})", "segments"}};
    for (const auto& c : cases) {
        // The component text is wrapped in a scene with one object, so the bad field is the one
        // thing that can fail.
        auto path = Write(
            "scenes", "negative",
            std::string(R"({"objects": [{"name": "A", "components": [)") + c.component + "]}]}");
        std::string msg = LoadError("negative");
        EXPECT_NE(msg.find(path.string()), std::string::npos) << msg;
        EXPECT_NE(msg.find(std::string("'") + c.field + "'"), std::string::npos) << msg;
    }
}

TEST_F(BadDataTest, BadColoursNameTheFileTheFieldAndTheValue) {
    // Covers digits that are not hexadecimal, lengths of 5, 7 and 10 digits, and a plain word. In
    // "#12345g" the length is right and just the last character is wrong, so a reader that stops
    // checking early would let it pass.
    for (const char* colour : {"#zzzzzz", "#12345", "#1234567", "red", "#12345g", "#ffffff00ff"}) {
        auto path = Write("scenes", "colour",
                          std::string(R"({"objects": [{"name": "A", "components": [
                              {"type": "SpriteRenderer", "color": ")") +
                              colour + "\"}]}]}");
        std::string msg = LoadError("colour");
        EXPECT_NE(msg.find(path.string()), std::string::npos) << msg;
        EXPECT_NE(msg.find("'color'"), std::string::npos) << msg;
        EXPECT_NE(msg.find(std::string("\"") + colour + "\""), std::string::npos) << msg;
    }
    // Both cases of hex digits are colours.
    Write("scenes", "colour", R"({"objects": [{"name": "A", "components": [
        {"type": "SpriteRenderer", "color": "#FFa0B0"}]}]})");
    EXPECT_EQ(LoadError("colour"), "");
}

// Clips are read through AnimationClip::Get, not through the scene, so the same promise about
// messages is checked on that path too.
TEST_F(BadDataTest, BadNumbersAndColoursInAClipNameTheClip) {
    struct Case {
        // Raw JSON put in without added quotes, so that it can be a list, a number or a string;
        // the colour therefore carries its own quotes.
        const char* value;
        const char* property;
        const char* shown;
    } cases[] = {{"[1e308, 0]", "position", "1e+308"},
                 {"1e308", "rotation", "1e+308"},
                 {"\"#zzzzzz\"", "colour", "#zzzzzz"}};
    for (const auto& c : cases) {
        auto path = Write("clips", "bad",
                          std::string(R"({"length": 1, "curves": [{"property": ")") + c.property +
                              R"(", "keys": [{"time": 0, "value": )" + c.value + "}]}]}");
        std::string msg;
        try {
            // If nothing is thrown, msg stays empty and both searches below fail. An exception
            // other than AssetError is not caught and fails the test as well.
            eng::AnimationClip::Get("bad");
        } catch (const eng::AssetError& e) {
            msg = e.what();
        }
        EXPECT_NE(msg.find(path.string()), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.shown), std::string::npos) << msg;
        // Clips have a cache of their own besides the one Write clears. Each round reuses the name
        // "bad", so both must be emptied for the new file to be read.
        eng::AnimationClip::ClearCache();
    }
}

// Nested(3) gives "[[[]]]". The depth must not be negative, since the cast would turn it into an
// enormous length.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST_F(BadDataTest, NestingFarTooDeepIsAnErrorNamingTheFile) {
    // A parser that recursed once per bracket could run out of stack at this depth, which no catch
    // block can handle. The depth has to be refused while parsing.
    auto path = Write("scenes", "deep", R"({"objects": )" + Nested(100000) + "}");
    std::string msg = LoadError("deep");
    EXPECT_NE(msg.find(path.string()), std::string::npos) << msg;
    EXPECT_NE(msg.find("nested deeper than"), std::string::npos) << msg;

    eng::Data d;
    // TryParse reports the failure by returning false, where Parse throws.
    EXPECT_FALSE(eng::Data::TryParse(Nested(100000), d));
    // With the object around it this is 301 levels, and 200 levels are accepted below, so the
    // limit lies between the two.
    EXPECT_THROW(eng::Data::Parse("{\"a\": " + Nested(300) + "}", "deep.json"), eng::DataError);
    // Brackets inside strings do not count, and our files' depth is far within the limit.
    EXPECT_TRUE(eng::Data::TryParse("[\"" + std::string(1000, '[') + "\"]", d));
    EXPECT_TRUE(eng::Data::TryParse(Nested(200), d));
}

TEST_F(BadDataTest, PreferencesNestedTooDeepAreKeptAsideAndDefaultsUsed) {
    // Written before the first preference is asked for in this test, so that GetInt meets the
    // damaged file.
    std::ofstream(dataDir.path() / eng::Prefs::kFileName) << "{\"a\": " << Nested(100000) << "}";
    // The key "a" is present in the file, so getting 7 shows that the file was rejected as a
    // whole.
    EXPECT_EQ(eng::Prefs::GetInt("a", 7), 7);
    bool aside = false;
    // Looks for a part of the name, since the text after ".broken-" is not fixed here. The |=
    // keeps a match found earlier in the loop.
    for (const auto& e : std::filesystem::directory_iterator(dataDir.path()))
        aside |= e.path().filename().string().find(".broken-") != std::string::npos;
    EXPECT_TRUE(aside);
}

// Converting an out-of-range double or NaN to an integer with a plain cast is undefined in C++, so
// the accessors must clamp first: too large gives the maximum, too small the minimum, NaN gives 0.
// AsFloat gives infinity instead of clamping.
TEST(DataNumbers, WholeNumbersBeyondTheirRangeSaturate) {
    EXPECT_EQ(eng::Data(1e308).AsInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(eng::Data(-1e308).AsInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(eng::Data(std::numeric_limits<double>::quiet_NaN()).AsInt(), 0);
    EXPECT_TRUE(std::isinf(eng::Data(1e308).AsFloat()));
    // An unsigned number beyond the signed range stays positive.
    EXPECT_GT(eng::Data::Parse("18446744073709551615", "test").AsNumber(), 1e19);
}

}  // namespace
