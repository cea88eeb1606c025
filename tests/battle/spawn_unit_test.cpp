// Spawning a unit by its template position binds the record of the unit's name.
#include <gtest/gtest.h>

#include "battle/battle_controller.hpp"
#include "battle/hub/unit_info_panel.hpp"
#include "battle_fixture.hpp"
#include "core/unit_attributes.hpp"
#include "skills/config_factory.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"

namespace {

// Two ways of giving a unit its record are checked. The first fixture registers templates and
// spawns by position in the library's list, where the record is bound within SpawnUnit itself,
// with no frame run. The second places bare units in the battle's container and lets the first
// frame bind them, so whatever a test prepares has to be in place before that frame.
class SpawnUnitTest : public battle_testing::BattleTest {
  protected:
    SpawnUnitTest() : battle(MakeBattle()) {
        // Template, object and unitName differ on purpose: the record is looked up by unitName,
        // here WuSeng.
        eng::Assets::AddTemplate("TestSpawnMonk",
                                 eng::Data::Parse(R"({"name": "Monk", "components": [
                {"type": "Unit", "unitName": "WuSeng", "defaultPlayerId": 1}]})",
                                                  "test"));
        eng::Assets::AddTemplate("TestSpawnStranger",
                                 eng::Data::Parse(R"({"name": "Stranger", "components": [
                {"type": "Unit", "unitName": "NoSuchUnit", "defaultPlayerId": 1}]})",
                                                  "test"));
        auto& library = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        // The order of this list gives the positions: 0 is the monk, 1 the stranger, and 2 and -1
        // lie just outside.
        library.units = {"TestSpawnMonk", "TestSpawnStranger"};
    }
    BattleController& battle;
};

TEST_F(SpawnUnitTest, TheSpawnedUnitCarriesTheRecordOfItsName) {
    // The container is moved off the origin, so a unit left at its template's place reads (3, 0,
    // 0) and one put at the world's origin would fail.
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
    // The fallback record still carries the name that was asked for, so the name alone does not
    // tell that no entry was found.
    EXPECT_EQ(unit->attributes->name, "NoSuchUnit");
    EXPECT_EQ(unit->attributes->GetMaxHp(), 100);
}

TEST_F(SpawnUnitTest, APositionOutsideTheListIsAnError) {
    EXPECT_ANY_THROW(battle.SpawnUnit(2));
    EXPECT_ANY_THROW(battle.SpawnUnit(-1));
}

}  // namespace

namespace {

class StartBindingTest : public battle_testing::BattleTest {
  protected:
    // The panel's unit is static and outlives the test. Left set, it would hand its record to the
    // hero of a later test that expects none.
    ~StartBindingTest() override { UnitInfoPanel::unit.reset(); }
    // Adds a unit without a record under the unit container. The order of the calls is the order
    // of the children, and the first one placed is treated as the hero.
    Unit& Place(BattleController& battle, const char* unitName) {
        eng::Object* o = scene.CreateObject(unitName, battle.unitTr.get());
        Unit& u = o->AddComponent<Unit>();
        u.unitName = unitName;
        u.defaultPlayerId = 1;
        return u;
    }
};

TEST_F(StartBindingTest, TheFirstUnitTakesThePlayersRecordTheOthersTheirConfiguredOnes) {
    BattleController& battle = MakeBattle();
    Unit& hero = Place(battle, "Hero");
    Unit& monk = Place(battle, "WuSeng");
    Unit& given = Place(battle, "WuSeng");
    auto own = std::make_shared<UnitAttributes>();
    own->SetBaseStats(999, 1, 0, 0, 0, 0, 100);
    // This unit has the same name as the monk, so a lookup by name would replace the 999 health
    // record with the configured one of 210.
    given.SetAttributes(own);
    auto player = ConfigFactory::GetInstance().CreateUnitAttributes(ConfigFactory::kPlayerKey);
    // The extra 40 makes sure there is a shield to fill, so a full start can be told from one at
    // 0.
    player->AddShieldBase(40);
    UnitInfoPanel::unit = player;

    Frames(1);
    // Compares pointers: the hero shares the hub's record and does not get a copy.
    EXPECT_EQ(hero.attributes, player);
    EXPECT_EQ(hero.hudun, player->GetMaxShield()) << "the hero starts with a full shield";
    ASSERT_NE(monk.attributes, nullptr);
    EXPECT_EQ(monk.attributes->name, "WuSeng");
    EXPECT_EQ(monk.attributes->GetHp(), 210);
    EXPECT_EQ(given.attributes, own) << "a record given before the start is kept";
}

TEST_F(StartBindingTest, WithoutTheHubTheHeroTakesTheStartRecord) {
    BattleController& battle = MakeBattle();
    Unit& hero = Place(battle, "Hero");
    Frames(1);
    ASSERT_NE(hero.attributes, nullptr);
    EXPECT_EQ(hero.attributes->name, ConfigFactory::kPlayerKey);
    EXPECT_FALSE(hero.IsDead());
}

}  // namespace
