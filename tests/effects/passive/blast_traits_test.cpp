// The walking bombs through their real range triggers: who is hit and how often, the amplify
// load, the owner's exit from the battle, and the swelling cycle.
#include <gtest/gtest.h>

#include "combat/states/fly_by_hit_state.hpp"
#include "core/player.hpp"
#include "effects/buffs/amplify_status.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "effects/passive/blast_on_death_trait.hpp"
#include "effects/passive/swelling_blast_trait.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "trait_fixture.hpp"

namespace {

using trait_testing::TraitTest;

bool Listed(Player& side, const Unit& u) {
    for (const auto& h : side.GetUnits())
        if (h.get() == &u) return true;
    return false;
}

TEST_F(TraitTest, ABombDealsAQuarterOfItsHpOnceToEachEnemyInRangeAndLeavesAfterTwoSeconds) {
    auto trait = std::make_shared<BlastOnDeathTrait>();
    Unit& bomb = Owner(1, {0, 0}, 101, trait);
    Unit& near = Body(0, {1.5f, 0});
    Unit& rock = Body(0, {-1.5f, 0});
    rock.attributes->bodyKind = UnitCategory::Rock;
    Unit& far = Body(0, {20, 0});
    Unit& friendUnit = Body(1, {1, 0});
    eng::Handle<Unit> alive(&bomb);
    Player* side = bomb.GetPlayer();
    const double start = eng::Time::time;
    Frames(2);
    EXPECT_FALSE(bomb.object().activeSelf());
    // However long the victims stay, one hit each.
    GameSeconds(1);
    for (Unit* u : {&near, &rock}) {
        ASSERT_EQ(HitsOn(*u).size(), 1u);
        EXPECT_EQ(HitsOn(*u)[0].amount, 25);
        EXPECT_EQ(HitsOn(*u)[0].flags & DamageFlags::NeiGong, DamageFlags::NeiGong);
        EXPECT_EQ(HitsOn(*u)[0].distance, AttackDistance::Continue);
        EXPECT_EQ(HitsOn(*u)[0].attacker, &bomb);
    }
    EXPECT_TRUE(HitsOn(far).empty());
    EXPECT_TRUE(HitsOn(friendUnit).empty());
    // Only living bodies take the amplify load.
    EXPECT_EQ(near.bufferHandle->GetEffectSlot3().stacks, 10);
    EXPECT_EQ(rock.bufferHandle->GetEffectSlot3().stacks, 0);
    EXPECT_EQ(Count(kBlast), 1);
    EXPECT_TRUE(Listed(*side, bomb));
    // Exactly two game seconds after the blast: blast and owner gone, off its side, not dead.
    while (alive && eng::Time::time - start < 3) Frames(1);
    EXPECT_FALSE(alive);
    EXPECT_NEAR(eng::Time::time - start, 2 + 1.0 / 60, 2.5 / 60 * BalanceConfig::gameSpeed);
    EXPECT_EQ(Count(kBlast), 0);
    for (const auto& h : side->GetUnits()) EXPECT_NE(h.get(), nullptr);
}

TEST_F(TraitTest, AnIgnoredBombNeverGoesOff) {
    auto trait = std::make_shared<BlastOnDeathTrait>();
    Unit& bomb = Owner(1, {0, 0}, 101, trait);
    bomb.isIgnore = true;
    Unit& near = Body(0, {1.5f, 0});
    GameSeconds(3);
    EXPECT_TRUE(bomb.object().activeSelf());
    EXPECT_TRUE(HitsOn(near).empty());
    EXPECT_EQ(Count(kBlast), 0);
}

TEST_F(TraitTest, ARangeListThatHeldTheBombDropsItAtTheBlast) {
    auto trait = std::make_shared<BlastOnDeathTrait>();
    // The watcher's range holds the bomb; the bomb's range is too small to see the watcher
    // until the victim walks in.
    auto quiet = std::make_shared<PassiveSkill>();
    Unit& watcher = Owner(0, {-4, 0}, 1000, quiet, {10, 3});
    Unit& bomb = Owner(1, {0, 0}, 101, trait, {2, 3});
    Frames(2);
    ASSERT_EQ(watcher.GetFSM()->ems.size(), 1u);
    Unit& victim = Body(0, {0.5f, 0});
    Frames(2);
    EXPECT_FALSE(bomb.object().activeSelf());
    EXPECT_EQ(HitsOn(victim).size(), 1u);
    EXPECT_EQ(watcher.GetFSM()->ems.size(), 0u);
}

TEST_F(TraitTest, TheSwellingCycleRestsSwellsArmsAndSnapsBack) {
    auto trait = std::make_shared<SwellingBlastTrait>();
    Unit& bomb = Owner(1, {0, 0}, 400, trait);
    Unit& victim = Body(0, {30, 0});
    eng::Handle<Unit> alive(&bomb);
    // Rest: three game seconds, white and at scale 1.
    GameSeconds(2.95);
    EXPECT_FALSE(trait->armed);
    EXPECT_FLOAT_EQ(bomb.transform().localScale().x, 1);
    // Swelling: not armed for 0.6 s while it grows by the game time.
    GameSeconds(0.5);
    EXPECT_FALSE(trait->armed);
    EXPECT_GT(bomb.transform().localScale().x, 1.4f);
    EXPECT_LT(trait->tint.g, 1);
    // An enemy in range during rest and growth is never hit.
    MoveTo(victim, {1.5f, 0});
    Frames(2);
    EXPECT_TRUE(HitsOn(victim).empty());
    MoveTo(victim, {30, 0});
    GameSeconds(0.3);
    EXPECT_TRUE(trait->armed);
    const float swollen = bomb.transform().localScale().x;
    EXPECT_NEAR(swollen, 1.6f, 0.05f);
    GameSeconds(0.5);
    EXPECT_FLOAT_EQ(bomb.transform().localScale().x, swollen);
    // The skin carries the red.
    const eng::Color shown =
        bomb.sprite->GetMaterialColor(eng::SpriteRenderer::kTint, eng::Color::White());
    EXPECT_EQ(shown.g, trait->tint.g);
    EXPECT_LT(shown.b, 0.5f);
    // Unspent: back to scale 1 and white once blue falls below 0.
    while (trait->armed) Frames(1);
    EXPECT_NEAR(eng::Time::time, 3 + 2, 0.1);
    EXPECT_FLOAT_EQ(bomb.transform().localScale().x, 1);
    EXPECT_EQ(trait->tint, eng::Color::White());
    EXPECT_TRUE(HitsOn(victim).empty());
    // Next cycle, armed: the enemy in range is thrown and hit; the owner leaves 3 s later.
    while (!trait->armed) Frames(1);
    MoveTo(victim, {1.5f, 0});
    Frames(2);
    ASSERT_EQ(HitsOn(victim).size(), 1u);
    EXPECT_EQ(HitsOn(victim)[0].amount, 100);
    EXPECT_TRUE(victim.GetFSM()->HasState<FlyByHitState>());
    EXPECT_FALSE(bomb.object().activeSelf());
    EXPECT_EQ(Count("FxBoom"), 1);
    const double blew = eng::Time::time;
    while (alive && eng::Time::time - blew < 4) Frames(1);
    EXPECT_FALSE(alive);
    EXPECT_NEAR(eng::Time::time - blew, 3, 2.5 / 60 * BalanceConfig::gameSpeed);
    EXPECT_EQ(Count("FxBoom"), 0);
    EXPECT_EQ(victim.bufferHandle->GetEffectSlot3().stacks, 0);
}

}  // namespace
