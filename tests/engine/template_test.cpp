/*
 * Checks how JSON templates and scenes become live objects. A template is registered by name, then
 * Instantiate builds its object tree, creates the components by type name and lets each one read
 * its own fields, with references to other objects given as paths. The Holder component has fields
 * of many kinds so that one template can exercise the reader. Failures must come out as exceptions
 * naming both the template and the problem, and a scene that can't be found must leave the current
 * one alone.
 */
#include <gtest/gtest.h>

#include "engine/core/assets.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/object.hpp"
#include "support/test_scene.hpp"

using eng::Object;
using testing_support::SceneTest;

namespace {
class Holder : public eng::Component {
public:
    // These initial values are what a template gets for keys it leaves out: TplChild sets only
    // count, so its speed stays 1.
    int count = 0;
    float speed = 1;
    bool flag = false;
    std::string label;
    eng::Vec3 offset;
    eng::Color tint;
    std::vector<int> steps;
    eng::TemplateRef effect;
    // Written in JSON as a path below the object, such as "Body". For a component handle like
    // sibling, the path names the object that carries the component.
    eng::Handle<Object> body;
    eng::Handle<Holder> sibling;
    // Read from its number, so 2 means C; reordering the values would change what existing
    // templates mean.
    enum class Mode { A, B, C } mode = Mode::A;
    struct Entry {
        std::string name;
        int weight = 0;
    };
    std::vector<Entry> entries;
    // The strings are the JSON keys. A key in the template that isn't asked for here is an error,
    // as "cuont" shows below, so a new field needs its own line.
    void Read(eng::FieldReader& f) override {
        f.Field("count", count);
        f.Field("speed", speed);
        f.Field("flag", flag);
        f.Field("label", label);
        f.Field("offset", offset);
        f.Field("tint", tint);
        f.Field("steps", steps);
        f.Field("effect", effect);
        f.Field("body", body);
        f.Field("sibling", sibling);
        f.Field("mode", mode);
        f.Records("entries", [this](eng::FieldReader& r) {
            // A fresh Entry for each record, so one without a weight gets 0 and not the weight of
            // the record before it.
            Entry e;
            r.Field("name", e.name);
            r.Field("weight", e.weight);
            entries.push_back(e);
        });
    }
};
// Lets templates create the class through "type": "Holder".
JIANGHU_COMPONENT(Holder);

eng::Data Json(const char* text) { return eng::Data::Parse(text, "test"); }

class Templates : public SceneTest {};
}  // namespace

TEST_F(Templates, NestedChildrenAndComponentFieldsInstantiateWithTheirValues) {
    eng::Assets::AddTemplate("TplChild", Json(R"({"name": "Arm", "position": [0, 1, 0],
        "components": [{"type": "Holder", "count": 7}]})"));
    eng::Assets::AddTemplate("TplRoot", Json(R"({
        "name": "Root", "tag": "Unit", "layer": "Unit", "scale": [2, 2, 1],
        "components": [{"type": "Holder", "count": 3, "speed": 1.5, "flag": true, "label": "侠客",
            "offset": [1, 2], "tint": "#ff000080", "steps": [1, 2, 3], "effect": "TplChild",
            "body": "Body", "sibling": "Body/Arm", "mode": 2,
            "entries": [{"name": "x", "weight": 4}, {"name": "y"}]}],
        "children": [{"name": "Body", "children": [{"template": "TplChild", "rotation": 30}]}]})"));
    Object* o = scene.Instantiate("TplRoot", {5, 0, 0});
    auto* h = o->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(o->tag(), "Unit");
    EXPECT_EQ(o->layer(), eng::Layers::FromName("Unit"));
    EXPECT_EQ(h->count, 3);
    EXPECT_FLOAT_EQ(h->speed, 1.5f);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->label, "侠客");
    // Two numbers are enough for a Vec3; z stays 0.
    EXPECT_EQ(h->offset, (eng::Vec3{1, 2, 0}));
    // The last two hex digits are alpha: 0x80 is 128, so 128 / 255.
    EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(h->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(h->effect.name, "TplChild");
    EXPECT_EQ(h->mode, Holder::Mode::C);
    ASSERT_EQ(h->entries.size(), 2u);
    EXPECT_EQ(h->entries[0].weight, 4);
    EXPECT_EQ(h->entries[1].name, "y");
    ASSERT_TRUE(h->body);
    EXPECT_EQ(h->body->name(), "Body");
    ASSERT_TRUE(h->sibling);
    // The arm's Holder has count 7 and the root's has 3, so this tells that the path led to the
    // right one.
    EXPECT_EQ(h->sibling->count, 7);
    Object* arm = o->Find("Body/Arm");
    ASSERT_NE(arm, nullptr);
    // The rotation stands beside the template reference in the parent, and is applied on top of
    // what TplChild itself sets.
    EXPECT_FLOAT_EQ(arm->transform().localRotation(), 30);
    // The arm's own y is 1 and the root's scale is 2, so 0 + 1 * 2 = 2. Its x is 0, leaving the
    // root's 5.
    EXPECT_NEAR(arm->transform().position().y, 2, 1e-5);  // scaled by the root
    EXPECT_NEAR(arm->transform().position().x, 5, 1e-5);
}

TEST_F(Templates, ErrorsNameTheFileAndTheProblem) {
    struct Case {
        const char* name;
        const char* json;
        const char* expect;
    } cases[] = {
        {"TplBadKind", R"({"components": [{"type": "NoSuchKind"}]})", "NoSuchKind"},
        {"TplBadType", R"({"components": [{"type": "Holder", "count": "many"}]})", "count"},
        {"TplUnknownField", R"({"components": [{"type": "Holder", "cuont": 1}]})", "cuont"},
        {"TplBadRef", R"({"components": [{"type": "Holder", "body": "Nope"}]})", "Nope"},
        {"TplMissingChild", R"({"children": [{"template": "NoSuchTemplate"}]})", "NoSuchTemplate"},
    };
    for (const auto& c : cases) {
        // Outside the try on purpose: registering must succeed, and the mistake must surface only
        // in Instantiate.
        eng::Assets::AddTemplate(c.name, Json(c.json));
        try {
            scene.Instantiate(c.name);
            ADD_FAILURE() << c.name << " did not fail";
        } catch (const std::exception& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
            // The JSON was parsed under the source name "test", so this name can only come from
            // the one the template was registered with.
            EXPECT_NE(msg.find(c.name), std::string::npos) << "no file named in: " << msg;
        }
    }
    try {
        scene.Instantiate("DefinitelyMissingTemplate");
        // Reached only if nothing was thrown. An exception of another type isn't caught here and
        // fails the test as well.
        ADD_FAILURE();
    } catch (const eng::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("DefinitelyMissingTemplate"), std::string::npos);
    }
}

TEST_F(Templates, SceneLoadsByNameAndReplacesTheOldObjects) {
    eng::Assets::AddScene("TplScene", Json(R"({"objects": [{"name": "A", "tag": "Player"},
                                                         {"name": "B", "children": [{"name": "C"}]}]})"));
    Object* old = scene.CreateObject("old");
    // The raw pointer dangles once the scene is replaced; the handle can still be asked, and turns
    // false when its object is gone.
    eng::Handle<Object> h(old);
    scene.Load("TplScene");
    EXPECT_FALSE(h);
    EXPECT_NE(scene.Find("B/C"), nullptr);
    EXPECT_EQ(scene.FindWithTag("Player")->name(), "A");
    EXPECT_THROW(scene.Load("NoSuchScene"), eng::AssetError);
    EXPECT_NE(scene.Find("A"), nullptr);  // a failed load leaves the scene as it was
}

TEST_F(Templates, SandboxStartSceneExists) {
    // No scene is added under this name in the test, so it has to be found among the assets
    // themselves.
    scene.Load("sandbox");
    EXPECT_FALSE(scene.roots().empty());
}
