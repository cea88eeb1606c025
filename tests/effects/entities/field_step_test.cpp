// The scene driver's field step: a field of a named kind dropped from its slot at a point,
// bound to a unit, with its damage, on its owner or for a while; and its clear errors.
#include <gtest/gtest.h>

#include <string>

#include "effects/entities/bomb.hpp"
#include "effects/entities/caltrop.hpp"
#include "effects/entities/field_fixture.hpp"
#include "effects/entities/flame_hood.hpp"
#include "effects/entities/fountain.hpp"
#include "effects/entities/lighting_storm.hpp"
#include "effects/entities/lightning_tjf.hpp"
#include "effects/entities/poisonous_circle.hpp"
#include "effects/entities/thunder_power.hpp"
#include "effects/entities/thunderous.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"
#include "support/scene_driver.hpp"

namespace {

// Drives the "field" step of SceneDriver from JSON text to the entity it drops. Driver wraps a
// steps array in a fresh template and instantiates it, which reads the steps; the frames that
// follow carry them out. Dropped then finds the entity in the scene and checks its place and
// owner. Mistakes in the text must surface as exceptions during the reading, while trouble met at
// run time must only mark the step as failed.
class FieldStepTest : public field_testing::FieldTest {
  protected:
    // The name matters: the steps find their owner by the text "ally". Its place at {-4, 0}
    // differs from the drop point, so a field put at its owner by mistake would show.
    FieldStepTest() {
        Unit& a = Body(0, {-4, 0});
        a.object().SetName("ally");
        ally = &a;
    }
    SceneDriver& Driver(const std::string& steps) {
        // The counter gives each driver in a test its own template name, so a later one does not
        // clash with an earlier one.
        const std::string name = "FieldStepDriver" + std::to_string(drivers_++);
        eng::Assets::AddTemplate(name, eng::Data::Parse(R"({"name": ")" + name + R"(",
            "components": [{"type": "SceneDriver", "steps": )" +
                                                            steps + "}]}",
                                                        "field_step_test"));
        return *scene.Instantiate(name)->GetComponent<SceneDriver>();
    }
    // An empty result means that nothing was thrown. No frame is run here, so an error can only
    // come from reading the steps.
    std::string ReadError(const std::string& steps) {
        try {
            Driver(steps);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    // The one live entity of the kind, checked to stand at the point and act for the ally.
    template <class Kind>
    Kind& Dropped(eng::Vec2 at, bool bound = true) {
        auto all = All<Kind>();
        EXPECT_EQ(all.size(), 1u);
        // EXPECT does not leave the function, and a reference must be returned, so an empty list
        // ends the test with an exception before all[0] is touched.
        if (all.empty()) throw std::runtime_error("nothing dropped");
        Kind& k = *all[0];
        EXPECT_NEAR(k.transform().position().x, at.x, 1e-4);
        EXPECT_NEAR(k.transform().position().y, at.y, 1e-4);
        EXPECT_EQ(k.owner.get(), bound ? ally : nullptr);
        if (bound) {
            EXPECT_EQ(k.GetPlayer(), ally->GetPlayer());
        }
        return k;
    }
    // Not owned here; the scene holds the unit.
    Unit* ally = nullptr;

  private:
    int drivers_ = 0;
};

// The extra text goes inside the step's object right after the field name, so it must begin with a
// comma. Step("Bomb", ", \"damage\": 18") ends in "field": "Bomb", "damage": 18}].
std::string Step(const char* field, const char* extra = "") {
    return std::string(
               R"([{"kind": "field", "at": 0, "owner": "ally", "point": [3, 1], "field": ")") +
           field + "\"" + extra + "}]";
}

TEST_F(FieldStepTest, EachKindIsDroppedFromItsSlotBoundToTheOwnerWithItsDamage) {
    Driver(Step("Thunderous", R"(, "damage": 12)"));
    Driver(Step("PoisonousCircle", R"(, "damage": 13)"));
    Driver(Step("ThunderPower", R"(, "damage": 14)"));
    Driver(Step("Fountain", R"(, "damage": 15)"));
    Driver(Step("LightingStorm", R"(, "damage": 16)"));
    Driver(Step("Caltrop", R"(, "damage": 17)"));
    Driver(Step("Bomb", R"(, "damage": 18)"));
    Driver(Step("FlameHood", R"(, "damage": 19)"));
    // One frame carries out the steps of all eight drivers. Every kind appears once, and each has
    // a different damage, so a value that went to the wrong field would be seen.
    Frames(1);
    EXPECT_EQ(Dropped<Thunderous>({3, 1}).damage, 12);
    EXPECT_EQ(Dropped<PoisonousCircle>({3, 1}).damage, 13);
    EXPECT_EQ(Dropped<ThunderPower>({3, 1}).damage, 14);
    EXPECT_EQ(Dropped<Fountain>({3, 1}).damage, 15);
    EXPECT_EQ(Dropped<LightingStorm>({3, 1}).damage, 16);
    EXPECT_EQ(Dropped<Caltrop>({3, 1}).damage, 17);
    EXPECT_EQ(Dropped<Bomb>({3, 1}).damage, 18);
    EXPECT_EQ(Dropped<FlameHood>({3, 1}).damage, 19);
}

TEST_F(FieldStepTest, WithoutADamageTheTemplatesOwnStays) {
    Driver(Step("PoisonousCircle"));
    Frames(1);
    EXPECT_EQ(Dropped<PoisonousCircle>({3, 1}).damage, 20);  // the shipped circle's
}

TEST_F(FieldStepTest, TheStrikeFallsUnboundWhereItIsPut) {
    // The step names no owner, so the strike must have none. It is looked at after a single frame,
    // before it has struck.
    Driver(R"([{"kind": "field", "at": 0, "field": "LightningTJF", "point": [-2, 0]}])");
    Frames(1);
    LightningTJF& strike = Dropped<LightningTJF>({-2, 0}, false);
    EXPECT_FALSE(strike.struck);
}

TEST_F(FieldStepTest, OnItsOwnerAFieldMovesWithIt) {
    // The extra repeats "point", and the later value counts: with onOwner it is an offset, so {-4,
    // 0} plus {0, 2} puts the hood at {-4, 2}.
    Driver(Step("FlameHood", R"(, "point": [0, 2], "onOwner": true)"));
    Frames(1);
    FlameHood& hood = Dropped<FlameHood>({-4, 2});
    EXPECT_EQ(hood.object().parent(), &ally->object());
    MoveTo(*ally, {1, 0});
    Frames(1);
    // The hood is the ally's child and keeps its offset, so moving the ally to {1, 0} carries it
    // to {1, 2}.
    EXPECT_NEAR(hood.transform().position().x, 1, 1e-4);
    EXPECT_NEAR(hood.transform().position().y, 2, 1e-4);
}

TEST_F(FieldStepTest, AFieldGivenSecondsGoesAfterThemAndComesBackWithItsStep) {
    // The field lives from 0 to 1 s and the step repeats at 3 s. The checks fall at about 0.9, 1.1
    // and 3.1 s, a little to either side of those moments.
    Driver(Step("Thunderous", R"(, "seconds": 1, "every": 3)"));
    GameSeconds(0.9);
    EXPECT_EQ(All<Thunderous>().size(), 1u);
    GameSeconds(0.2);
    EXPECT_TRUE(All<Thunderous>().empty());
    GameSeconds(2);
    EXPECT_EQ(All<Thunderous>().size(), 1u);
}

TEST_F(FieldStepTest, UnknownKindsAndBadValuesAreClearErrorsWhenTheStepsAreRead) {
    struct Case {
        std::string steps;
        // The word that the message has to contain, so that the reader of a bad step learns which
        // entry is wrong.
        const char* named;
    };
    const Case cases[] = {
        {Step("Meteor"), "Meteor"},
        {Step("LightningTJF", R"(, "damage": 5)"), "damage"},
        {Step("Bomb", R"(, "damage": -5)"), "damage"},
        {Step("Bomb", R"(, "seconds": -1)"), "seconds"},
        {R"([{"kind": "field", "field": "FlameHood", "onOwner": true}])", "onOwner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        const std::string error = ReadError(c.steps);
        // If nothing was thrown the text is empty, the word is not found, and the case fails as
        // well.
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

TEST_F(FieldStepTest, AnEmptySlotOrAMissingOwnerStopsTheStepAndDropsNothing) {
    // This step has a good owner but an empty slot; the second has a filled slot but an owner that
    // does not exist. Each therefore fails for one reason only.
    library->skEntitys[SkillEntity::kFountain] = "";
    auto& driver = Driver(R"([{"kind": "field", "at": 0, "field": "Fountain", "owner": "ally"},
        {"kind": "field", "at": 0, "field": "Caltrop", "owner": "nobody"}])");
    EXPECT_NO_THROW(Frames(2));
    // Both flags are set, so the first failure does not keep the second step from being tried.
    EXPECT_TRUE(driver.steps[0].failed);
    EXPECT_TRUE(driver.steps[1].failed);
    EXPECT_TRUE(All<Fountain>().empty());
    EXPECT_TRUE(All<Caltrop>().empty());
}

}  // namespace
