// The battle's opening at fixed steps: the units wait hidden while the ink circle grows, the
// hero shows in its landing pose a frame after the reveal, stays untouchable until the ring has
// shrunk, and only then takes the player's input; at higher difficulty it starts at a drop point.
#include <gtest/gtest.h>

#include <set>

#include "core/balance_config.hpp"
#include "core/player_data.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "hero_battle_fixture.hpp"

namespace {

class OpeningTest : public battle_testing::HeroBattleTest {};

TEST_F(OpeningTest, RevealThenPoseThenControlAfterTheRing) {
    eng::Time::timeScale = 1;
    BattleController& battle = Build();
    eng::Handle<eng::Object> grow = battle.startUnit.get();
    eng::Handle<eng::Object> ring = battle.startEffect.get();
    Frames(1);
    // Start: the battle runs at its speed, the units are out of sight, the hero held back.
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
    EXPECT_FALSE(battle.unitTr->activeSelf());
    EXPECT_FALSE(machine().canMoveAtk);
    EXPECT_FALSE(battle.fa->activeSelf());
    EXPECT_FALSE(battle.canControl);
    EXPECT_EQ(battle.cameraEntity.get(), heroObject);

    // The circle grows to 0.6 over 4 game seconds (133 1/3 frames at 1.8).
    int reveal = FramesUntil([&] { return battle.unitTr->activeSelf(); });
    EXPECT_EQ(reveal, 133);
    EXPECT_EQ(grow.get(), nullptr);
    eng::SpriteRenderer* picture = hero().sprite.get();
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->object().activeSelf());
    EXPECT_EQ(hero().invincibleTime, 99999);
    EXPECT_TRUE(battle.fa->activeSelf());
    EXPECT_TRUE(battle.wa->activeSelf());
    EXPECT_FALSE(battle.canControl);

    Frames(1);
    EXPECT_TRUE(picture->object().activeSelf());
    EXPECT_EQ(hero().poseIndex, 4);
    EXPECT_GT(hero().invincibleTime, 1000);  // a unit tick or two taken off, no more

    // The ring shrinks away over one game second; control comes with its end.
    int control = FramesUntil([&] { return battle.canControl; });
    EXPECT_NEAR(control, 33, 1);
    EXPECT_EQ(hero().invincibleTime, 0);
    Frames(1);
    EXPECT_EQ(ring.get(), nullptr);
}

TEST_F(OpeningTest, ABareBattleKeepsItsClockUnitsAndControlAsTheyAre) {
    eng::Time::timeScale = 1;
    BattleController& battle = Build({.opening = false});
    Frames(5);
    EXPECT_EQ(eng::Time::timeScale, 1);
    EXPECT_TRUE(battle.unitTr->activeSelf());
    EXPECT_TRUE(machine().canMoveAtk);
    EXPECT_FALSE(battle.canControl);
}

TEST_F(OpeningTest, DifficultyZeroKeepsTheScenePlace) {
    PlayerData::GetInstance()->gameMode = 0;
    Build();
    EXPECT_EQ(heroObject->transform().position(), (eng::Vec3{-5, 0, 0}));
}

TEST_F(OpeningTest, AboveDifficultyZeroTheHeroStartsAtADropPointNeverTheLast) {
    PlayerData::GetInstance()->gameMode = 1;
    std::set<float> starts;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        eng::Random::Seed(seed);
        BattleController& battle = Build();
        eng::Vec3 p = heroObject->transform().position();
        starts.insert(p.x);
        EXPECT_NE(p.x, 20) << "seed " << seed << " picked the last drop point";
        EXPECT_EQ(p.y, 10);  // 8 above the point
        EXPECT_EQ(battle.kcTr1->transform().position(), p);
        EXPECT_EQ(battle.kcTr2->transform().position(), p);
        EXPECT_EQ(battle.fa->transform().position(), p);
        EXPECT_EQ(battle.wa->transform().position(), p);
        scene.Destroy(root);
        Frames(1);
    }
    EXPECT_EQ(starts, (std::set<float>{0, 10}));
}

TEST_F(OpeningTest, WithOneDropPointThatPointIsTheStart) {
    PlayerData::GetInstance()->gameMode = 2;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        eng::Random::Seed(seed);
        Build({.dropPoints = 1});
        EXPECT_EQ(heroObject->transform().position(), (eng::Vec3{0, 10, 0}));
        scene.Destroy(root);
        Frames(1);
    }
}

TEST_F(OpeningTest, WithoutDropPointsTheHeroStaysPut) {
    PlayerData::GetInstance()->gameMode = 1;
    Build({.dropPoints = 0});
    EXPECT_EQ(heroObject->transform().position(), (eng::Vec3{-5, 0, 0}));
}

}  // namespace
