/*
 * Checks how units and sides belong together: which side a number leads to, the colour and enemies
 * of each side, and how units enter and leave a side's list. Most tests reach a side through Side,
 * which indexes the registry the fixture bound at construction. Units come from MakeUnit with a
 * side number, but a side lists a unit only after AddUnit. Destruction runs in two steps: a unit
 * marked for it drops out when a list is next read, and Frames then lets it finish.
 */
#include "core/player_registry.hpp"

#include <gtest/gtest.h>

#include "core/game_util.hpp"
#include "core/player.hpp"
#include "core_fixture.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"

namespace {

class SidesTest : public core_testing::CoreTest {
  protected:
    // Bound once when the fixture is built. ResetInstance does not rebind it, so a test that
    // resets must fetch the new registry itself.
    PlayerRegistry& registry = PlayerRegistry::GetInstance();
    // The index is not range checked, so i has to stay within 0 to 2.
    Player& Side(int i) { return *registry.GetPlayers()[std::size_t(i)]; }
};

// Values such as 88 / 255.f have no exact binary form, hence the small tolerance. Alpha must be
// fully opaque for each colour.
void ExpectColor(eng::Color c, float r, float g, float b) {
    EXPECT_NEAR(c.r, r, 1e-6);
    EXPECT_NEAR(c.g, g, 1e-6);
    EXPECT_NEAR(c.b, b, 1e-6);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

TEST_F(SidesTest, ThreeSidesWithTheLastAsDefault) {
    ASSERT_EQ(registry.GetPlayers().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Side(i).playerId, i);
    EXPECT_EQ(&registry.GetDefaultPlayer(), &Side(2));
}

TEST_F(SidesTest, EachSideHasItsColour) {
    ExpectColor(registry.GetSideColor(&Side(0)), 88 / 255.f, 144 / 255.f, 1);
    ExpectColor(registry.GetSideColor(&Side(1)), 1, 94 / 255.f, 88 / 255.f);
    ExpectColor(registry.GetSideColor(&Side(2)), 0, 1, 1);
    // No player at all gets the same colour as side 2, the default side.
    ExpectColor(registry.GetSideColor(nullptr), 0, 1, 1);
    Player stray(0);  // a side 0 that is not the registry's still reads as side 0
    ExpectColor(registry.GetSideColor(&stray), 88 / 255.f, 144 / 255.f, 1);
}

TEST_F(SidesTest, EnemyListsOverTheThreeSides) {
    Unit& hero = MakeUnit(0, "hero");
    Unit& bandit = MakeUnit(1, "bandit");
    Unit& wolf = MakeUnit(1, "wolf");
    Unit& tree = MakeUnit(2, "tree");
    Side(0).AddUnit(hero);
    Side(1).AddUnit(bandit);
    Side(1).AddUnit(wolf);
    Side(2).AddUnit(tree);

    auto* heroEnemies = registry.GetEnemyUnits(hero);
    ASSERT_NE(heroEnemies, nullptr);
    EXPECT_EQ(heroEnemies, &Side(1).GetUnits());  // the live list, not a copy
    ASSERT_EQ(heroEnemies->size(), 2u);
    EXPECT_EQ((*heroEnemies)[0].get(), &bandit);
    EXPECT_EQ((*heroEnemies)[1].get(), &wolf);
    auto* banditEnemies = registry.GetEnemyUnits(bandit);
    ASSERT_NE(banditEnemies, nullptr);
    ASSERT_EQ(banditEnemies->size(), 1u);
    EXPECT_EQ((*banditEnemies)[0].get(), &hero);
    // A unit of side 2 has no enemy list, and that is reported as null rather than as an empty
    // list, so callers must test the pointer before using it.
    EXPECT_EQ(registry.GetEnemyUnits(tree), nullptr);

    // A destroyed enemy leaves the list as soon as the list is read again; an inactive or
    // dead one stays listed (the valid-target test rules it out).
    wolf.object().SetActive(false);
    bandit.attributes->hp = 0;
    EXPECT_EQ(registry.GetEnemyUnits(hero)->size(), 2u);
    scene.Destroy(&wolf.object());
    EXPECT_EQ(registry.GetEnemyUnits(hero)->size(), 1u);
    Frames(1);
    ASSERT_EQ(registry.GetEnemyUnits(hero)->size(), 1u);
    EXPECT_EQ((*registry.GetEnemyUnits(hero))[0].get(), &bandit);
}

TEST_F(SidesTest, AUnitAddedTwiceIsListedTwiceAndOneRemovalKeepsOneEntry) {
    Unit& bandit = MakeUnit(1, "bandit");
    Unit& wolf = MakeUnit(1, "wolf");
    Side(1).AddUnit(bandit);
    Side(1).AddUnit(wolf);
    Side(1).AddUnit(bandit);
    ASSERT_EQ(Side(1).GetUnits().size(), 3u);

    // From bandit, wolf, bandit this takes out entry 0 and also starts destroying the unit's
    // object, so it is more than a list edit.
    Side(1).RemoveUnit(bandit);
    // The earliest entry went; the unit is on its way out all the same, so the list read
    // after the removal already leaves its second entry out.
    EXPECT_TRUE(bandit.object().IsDestroying());
    auto& units = Side(1).GetUnits();
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].get(), &wolf);
    Frames(1);
    EXPECT_EQ(scene.Find("bandit"), nullptr);
    EXPECT_EQ(Side(1).GetUnits().size(), 1u);
}

TEST_F(SidesTest, ResetGivesANewRegistryWithEmptySides) {
    Unit& hero = MakeUnit(0, "hero");
    Side(0).AddUnit(hero);
    // From here on registry and Side still refer to the dropped instance, so the checks below go
    // through fresh.
    PlayerRegistry::ResetInstance();
    PlayerRegistry& fresh = PlayerRegistry::GetInstance();
    for (const auto& side : fresh.GetPlayers()) EXPECT_TRUE(side->GetUnits().empty());
    // The unit's old side is gone with the old registry; it finds its side number again.
    EXPECT_EQ(hero.GetPlayer(), fresh.GetPlayers()[0].get());
}

TEST_F(SidesTest, EntitiesResolveTheirSideFromTheTemplateOnce) {
    // A side number of -1 stands for the default side, here side 2. The remaining fields show that
    // values in the template reach the component.
    eng::Assets::AddTemplate("SideProbe", eng::Data::Parse(R"({"name": "Probe",
        "components": [{"type": "BaseEntity", "defaultPlayerId": -1, "entityType": 3,
                        "isShowBlood": true, "fileName": "probe"}]})",
                                                           "test"));
    auto* probe = scene.Instantiate("SideProbe")->GetComponent<BaseEntity>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->GetPlayer(), &registry.GetDefaultPlayer());
    EXPECT_EQ(probe->type, 3);
    EXPECT_TRUE(probe->isShowBlood);
    EXPECT_EQ(probe->fileName, "probe");

    // The side is looked up on the first GetPlayer call, so a number set after creation but before
    // that call still counts. Once found, only SetPlayer changes it.
    Unit& u = MakeUnit(-1);
    u.defaultPlayerId = 1;
    EXPECT_EQ(u.GetPlayer(), &Side(1));
    u.defaultPlayerId = 0;  // already resolved: kept
    EXPECT_EQ(u.GetPlayer(), &Side(1));
    u.SetPlayer(&Side(0));
    EXPECT_EQ(u.GetPlayer(), &Side(0));

    Unit& broken = MakeUnit(-1, "broken");
    // Numbers 0 to 2 name a side, so 3 is the first one past the end. It raises an error and does
    // not fall back to the default side.
    broken.defaultPlayerId = 3;
    EXPECT_THROW(broken.GetPlayer(), std::out_of_range);
}

TEST_F(SidesTest, FoodStoreTellsItsListenerAndNeverGoesNegative) {
    Player& side = Side(0);
    int calls = 0;
    side.SetInfoCallback([&calls] { ++calls; });
    // AddFood returns the new total. Taking 9000 from the remaining 4000 would give -5000, which
    // is held at 0, and the listener is called for that change too.
    EXPECT_EQ(side.AddFood(-1000), 4000);
    EXPECT_EQ(side.AddFood(-9000), 0);
    EXPECT_EQ(calls, 2);
    // GoldAfter only works out a result, also held at 0 or above: the store is still 0 after
    // asking about 12.
    EXPECT_EQ(side.GoldAfter(-5), 0);
    EXPECT_EQ(side.GoldAfter(12), 12);
    EXPECT_EQ(side.GetGold(), 0);
    EXPECT_EQ(side.GetScore(), 0);
}

}  // namespace
