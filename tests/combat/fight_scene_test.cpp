// The fight scene as the game ships it, seeded and headless: no brain ever chases its own unit,
// no watchman is left in a retreat that no walk can reach, and a foe that walks up to a lookout
// is seen and fought by its watchman.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "battle/battle_fixture.hpp"
#include "battle/ui/combat_text_manager.hpp"
#include "combat/ai/cover_point_manager.hpp"
#include "combat/ai/human_ai.hpp"
#include "combat/states/fsm.hpp"
#include "combat/states/walk_state.hpp"
#include "core/damage_flags.hpp"
#include "core/unit.hpp"
#include "engine/core/random.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {

class FightSceneTest : public battle_testing::BattleTest {
  protected:
    void Load(std::uint64_t seed) {
        eng::Random::Seed(seed);
        scene.Load("fight");
        Frames(1);
    }
    template <class F>
    void ForEachUnit(F f) {
        for (eng::Object* o : BattleController::instance->unitTr->children())
            if (Unit* u = o->GetComponent<Unit>(); u && !o->IsDestroying()) f(*u);
    }
};

TEST_F(FightSceneTest, NoBrainChasesItselfAndNoWatchmanStaysInARefusedRetreat) {
    int retreats = 0, arrivals = 0;
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Load(seed);
        Unit* hero = BattleController::instance->btlUnit.get();
        ASSERT_NE(hero, nullptr);
        // The battle unit is steered by the player, not by its brain.
        EXPECT_FALSE(hero->GetComponent<HumanAI>()->enabled());
        std::map<const Unit*, int> standing;  // frames in a retreat with no walk under way
        std::map<const Unit*, eng::Vec2> goals;
        int worst = 0;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            Frames(1);
            ForEachUnit([&](Unit& u) {
                HumanAI* ai = u.GetComponent<HumanAI>();
                if (!ai) return;
                ASSERT_NE(ai->target.get(), &u) << u.name() << " at frame " << frame;
                // A watchman out fighting is hurt badly every few seconds, so that the
                // scene's lookouts are all walked back to in the end.
                if (ai->aiType == AIType::Alert && ai->alertState == AlertState::None &&
                    ai->engagedEnemy && frame % 300 == 0 && u.attributes->GetHpRatio() > 0.4f)
                    u.attributes->AddHp(-(u.attributes->GetHp() - u.attributes->GetMaxHp() / 3));
                if (ai->alertState != AlertState::GoAlertPos) {
                    if (auto g = goals.find(&u); g != goals.end()) {
                        // Arrived on the lookout, up on its mound.
                        EXPECT_NEAR(u.transform().position().x, g->second.x, 2);
                        EXPECT_GT(u.transform().position().y, 0.5f);
                        ++arrivals;
                        goals.erase(g);
                    }
                    standing.erase(&u);
                    return;
                }
                if (goals.find(&u) == goals.end()) {
                    ++retreats;
                    goals[&u] = ai->retreatPoint;
                }
                FSM& f = *u.GetFSM();
                int& n = standing[&u];
                n = f.CanAct() && !f.HasActiveState<WalkState>() ? n + 1 : 0;
                worst = std::max(worst, n);
            });
        }
        EXPECT_LE(worst, 2);
        scene.Clear();
        battle_testing::ResetGameWide();
    }
    // Retreats there were, and they ended on their lookouts.
    EXPECT_GE(retreats, 2);
    EXPECT_GE(arrivals, 2);
}

TEST_F(FightSceneTest, TheHeroFacesTheFoeAndShowsItsNumbersAboveItsHead) {
    Load(1);
    Unit& hero = *BattleController::instance->btlUnit;
    // It looks east, where every foe stands.
    EXPECT_EQ(hero.faceX, 1);
    ForEachUnit([&](Unit& u) {
        if (u.defaultPlayerId == 1) {
            EXPECT_GT(u.transform().position().x, hero.transform().position().x) << u.name();
        }
    });
    // Its first child is a display point above its head, like every other fighter's.
    eng::Object* point = hero.object().children().front();
    EXPECT_EQ(point->GetComponents<eng::Component>().size(), 0u);
    EXPECT_GT(point->transform().localPosition().y, 2);
    hero.ChangeHp(-5, nullptr, nullptr, true, DamageFlags::WaiGong, AttackDistance::Short);
    ASSERT_NE(CombatTextManager::instance, nullptr);
    EXPECT_EQ(CombatTextManager::instance->textDictionary.count(point), 1u);
}

TEST_F(FightSceneTest, EachSideWearsLooksOfItsOwn) {
    Load(2);
    // Every picture each side shows over the first seconds, walking and striking included.
    std::map<std::string, std::set<int>> shownBy;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Frames(1);
        ForEachUnit([&](Unit& u) {
            if (eng::SpriteRenderer* figure = u.sprite.get())
                if (!figure->spriteName().empty())
                    shownBy[figure->spriteName()].insert(u.defaultPlayerId);
        });
    }
    ASSERT_GT(shownBy.size(), 6u);
    for (const auto& [picture, sides] : shownBy) EXPECT_EQ(sides.size(), 1u) << picture;
}

TEST_F(FightSceneTest, AFoeWalkedUpToALookoutIsNoticedAndFought) {
    Load(4);
    Frames(60 * 8);  // every bandit and swordsman has left the east for the fight at the hero
    CoverPointManager& cover = *BattleController::instance->coverManager;
    std::map<const Unit*, float> perched;  // watchmen on their lookouts, by lookout
    for (CoverSlot& s : cover.assignments) {
        Unit* u = s.occupant.get();
        if (u && s.point && !u->IsDead() &&
            u->GetComponent<HumanAI>()->alertState == AlertState::Observe)
            perched[u] = s.point->transform().position().x;
    }
    // The watchman of the eastern lookout; the foot of its mound is in its sight.
    constexpr float kLookout = 30.8f;
    const Unit* watchman = nullptr;
    for (const auto& [u, x] : perched)
        if (std::fabs(x - kLookout) < 0.01f) watchman = u;
    ASSERT_NE(watchman, nullptr);

    // A swordsman of the player's side comes down the next mound and stops at the foot of this
    // one, three from its top, out of every watchman's reach.
    Unit& foe = *scene
                     .Instantiate("unit_ally_swordsman", {kLookout - 4.3f, 1, 0}, 0,
                                  BattleController::instance->unitTr.get())
                     ->GetComponent<Unit>();
    foe.SetAttributes(ConfigFactory::GetInstance().CreateUnitAttributes(foe.unitName));
    foe.GetComponent<HumanAI>()->SetEnabled(false);
    foe.GetFSM()->WalkTo({kLookout - 1, 0, 0});
    const HumanAI& ai = *watchman->GetComponent<HumanAI>();
    int seen = -1, engaged = -1;
    for (int frame = 0; frame < 60 * 20 && foe.targetTmp.get() != watchman; ++frame) {
        Frames(1);
        if (seen < 0 && ai.alertState == AlertState::Notice && ai.noticedEnemy.get() == &foe)
            seen = frame;
        if (seen >= 0 && engaged < 0 && ai.alertState == AlertState::None) engaged = frame;
    }
    ASSERT_GE(seen, 0);
    ASSERT_GE(engaged, 0);
    // Three seconds in sight, then down from its lookout, and it strikes the foe on its way.
    EXPECT_NEAR((engaged - seen) / 60.0, 3.0, 0.1);
    EXPECT_EQ(ai.engagedEnemy.get(), &foe);
    EXPECT_EQ(foe.targetTmp.get(), watchman);
    EXPECT_LT(foe.attributes->GetHp(), foe.attributes->GetMaxHp());
}

}  // namespace
