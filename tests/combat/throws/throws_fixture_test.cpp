// The "throws" fixture that the window check photographs: its driver fires every kind, each
// the way its launcher does, and the volleys repeat; bad throw steps are clear errors.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "battle/battle_fixture.hpp"
#include "combat/throws/throw.hpp"
#include "core/template_library.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"
#include "support/scene_driver.hpp"

namespace {

// Loads the throws scene from its JSON file and steps it frame by frame, collecting the names of
// root objects that carry a Throw, then checks that a malformed throw step makes instantiation
// fail. The destructor clears the static library pointer, so that no later test finds one left
// from this scene.
class ThrowsFixtureTest : public battle_testing::BattleTest {
  protected:
    ~ThrowsFixtureTest() override { TemplateLibrary::instance = nullptr; }
};

}  // namespace

TEST_F(ThrowsFixtureTest, TheDriverFiresEveryKindInTurnAndAgain) {
    const std::string path = std::string(JIANGHU_FIXTURE_DIR) + "/throws.json";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    eng::Assets::AddScene("throws", eng::Data::Parse(text.str(), path));
    scene.Load("throws");
    const std::set<std::string> kinds = {"FJ",  "PK",  "CJB", "FD",      "HHuo",  "BJFJ",
                                         "HSY", "HXS", "FHL", "ShuiQiu", "DuQiu", "LeiQiu"};
    std::set<std::string> seen;
    int repeats = 0;
    // Eight seconds at 60 frames each; the first six are left for the opening volley, and an FJ
    // seen after them counts as a repeat.
    for (int i = 0; i < 60 * 8; ++i) {
        Frames(1);
        for (eng::Object* o : scene.roots())
            if (kinds.count(o->name()) && o->GetComponent<Throw>()) {
                // This counts frames in which an FJ is present, not throws, so one long flight
                // adds many; the check asks only for more than zero.
                if (i > 60 * 6 && o->name() == "FJ") ++repeats;
                seen.insert(o->name());
            }
    }
    EXPECT_EQ(seen, kinds);
    EXPECT_GT(repeats, 0);
}

TEST_F(ThrowsFixtureTest, AThrowStepWithoutTemplateOrWithAnUnknownLaunchIsRefused) {
    for (const char* step :
         {R"({"kind": "throw", "how": "straight", "owner": "A"})",
          R"({"kind": "throw", "how": "spin", "template": "throw_fj", "owner": "A"})",
          R"({"kind": "throw", "how": "at", "template": "throw_bjfj", "owner": "A"})"}) {
        SCOPED_TRACE(step);
        const std::string text =
            std::string(R"({"name": "Bad", "components": [{"type": "SceneDriver", "steps": [)") +
            step + "]}]}";
        // The JSON itself is well formed and must parse here, outside the expectation; the refusal
        // has to come from Instantiate.
        eng::Assets::AddTemplate("ThrowsFixtureBad", eng::Data::Parse(text, "test"));
        EXPECT_THROW(scene.Instantiate("ThrowsFixtureBad"), std::exception);
    }
}
