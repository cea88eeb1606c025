// Spawning a unit by its template position binds the record of the unit's name.
#include <gtest/gtest.h>

#include "battle/battle_controller.hpp"
#include "battle_fixture.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/assets.hpp"
#include "engine/data.hpp"

namespace {

class SpawnUnitTest : public battle_testing::BattleTest {
  protected:
    SpawnUnitTest() : battle(MakeBattle()) {
        eng::Assets::AddTemplate("TestSpawnMonk",
                                 eng::Data::Parse(R"({"name": "Monk", "components": [
                {"type": "Unit", "unitName": "WuSeng", "defaultPlayerId": 1}]})",
                                                  "test"));
        eng::Assets::AddTemplate("TestSpawnStranger",
                                 eng::Data::Parse(R"({"name": "Stranger", "components": [
                {"type": "Unit", "unitName": "NoSuchUnit", "defaultPlayerId": 1}]})",
                                                  "test"));
        auto& library = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        library.units = {"TestSpawnMonk", "TestSpawnStranger"};
    }
    BattleController& battle;
};

TEST_F(SpawnUnitTest, TheSpawnedUnitCarriesTheRecordOfItsName) {
    battle.unitTr->transform().SetPosition({3, 0, 0});
    Unit* unit = battle.SpawnUnit(0);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->object().parent(), battle.unitTr.get());
    ASSERT_NE(unit->attributes, nullptr);
    EXPECT_EQ(unit->attributes->name, "WuSeng");
    EXPECT_EQ(unit->attributes->killReward, 70);
    EXPECT_EQ(unit->attributes->stability, 40);
    EXPECT_EQ(unit->attributes->GetHp(), 210);
    EXPECT_FALSE(unit->IsDead());
    // Not moved: it stands where its template puts it inside the container.
    EXPECT_EQ(unit->transform().position(), (eng::Vec3{3, 0, 0}));
}

TEST_F(SpawnUnitTest, AnUnknownNameGivesTheDefaultRecord) {
    Unit* unit = battle.SpawnUnit(1);
    ASSERT_NE(unit->attributes, nullptr);
    EXPECT_EQ(unit->attributes->name, "NoSuchUnit");
    EXPECT_EQ(unit->attributes->GetMaxHp(), 100);
}

TEST_F(SpawnUnitTest, APositionOutsideTheListIsAnError) {
    EXPECT_ANY_THROW(battle.SpawnUnit(2));
    EXPECT_ANY_THROW(battle.SpawnUnit(-1));
}

}  // namespace
