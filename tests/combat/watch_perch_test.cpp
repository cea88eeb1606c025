// Watchmen on their lookouts, with the game's own templates: a watchman stands on a solid mound
// that is no walking ground, so its alert box reaches from its feet down to the field below. It
// notices a foe there (also one that stood there before the watchman came), fights, pulls back
// to a lookout on foot, watches and fights again; a retreat that no walk can reach is given up.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/ai/cover_point_manager.hpp"
#include "combat/states/attack_state.hpp"
#include "combat/states/walk_state.hpp"
#include "core/damage_flags.hpp"
#include "core/template_library.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/polygon_collider.hpp"
#include "fight_fixture.hpp"

namespace {

class WatchPerchTest : public fight_testing::FightTest {
  protected:
    // A mound as the fight scene has them: 1.2 high, its top 2 wide, its banks 2.4 wide.
    static constexpr float kHeight = 1.2f;
    static constexpr float kTop = 1.0f;
    static constexpr float kBank = 2.4f;

    WatchPerchTest() {
        eng::Object* shelf = scene.CreateObject("Library");
        auto& library = shelf->AddComponent<TemplateLibrary>();
        for (int i = 0; i < 5; ++i)
            library.audios.push_back(&shelf->AddComponent<eng::AudioSource>());
        library.units.assign(17, eng::TemplateRef("FtWalker"));
        library.units[CoverPointManager::kUnitIndex] = "unit_guard";
        AddPlace({{-200, 0}, {200, 0}});
        BuildPlaces();
    }
    void Mound(float cx) {
        scene.CreateObject("Mound")->AddComponent<eng::PolygonCollider>().SetPoints(
            {{cx - kTop - kBank, 0},
             {cx - kTop, kHeight},
             {cx + kTop, kHeight},
             {cx + kTop + kBank, 0}});
    }
    // Lookouts on mounds at the given places (or in the air, without a mound); the manager puts
    // its watchmen out on the next frame, one a lookout.
    CoverPointManager& Lookouts(const std::vector<float>& xs, float airborne = 0) {
        eng::Object* o = scene.CreateObject("Watchmen");
        for (float x : xs) {
            if (airborne == 0) Mound(x);
            scene.CreateObject("Lookout", o)
                ->transform()
                .SetPosition({x, (airborne == 0 ? kHeight : airborne) + 4.02f, 0});
        }
        auto& cover = o->AddComponent<CoverPointManager>();
        battle.coverManager = &cover;
        return cover;
    }
    Unit* WatcherAt(CoverPointManager& cover, float x) {
        for (CoverSlot& s : cover.assignments)
            if (s.point && std::fabs(s.point->transform().position().x - x) < 0.01f)
                return s.occupant.get();
        return nullptr;
    }
    // A swordsman of the player's side that stands where it is put (its brain is off).
    Unit& Foe(eng::Vec2 at) {
        Unit& u =
            *scene.Instantiate("unit_ally_swordsman", {at.x, at.y, 0}, 0, battle.unitTr.get())
                 ->GetComponent<Unit>();
        auto record = std::make_shared<UnitAttributes>();
        record->SetBaseStats(5000, 10, 0, 0, 50, 0, 100);
        record->crtBase = 0;
        u.SetAttributes(record);
        Ai(u).SetEnabled(false);
        return u;
    }
    static float AlertHeight(Unit& u) {
        return u.object().FindChild(Unit::kAlertChild)->GetComponent<eng::BoxCollider>()->height();
    }
    // Frames until the test holds, at most `limit`; whether it did.
    template <class Test>
    bool Until(int limit, Test test) {
        for (int i = 0; i < limit; ++i) {
            if (test()) return true;
            Frames(1);
        }
        return test();
    }
};

TEST_F(WatchPerchTest, ALandedWatcherNoticesAFoeStandingThreeBesideIt) {
    struct Case {
        const char* what;
        bool foeFirst;  // the foe stands there before the watchman comes
        float side;     // left or right of it
    };
    const Case cases[] = {{"foe already there, left", true, -1},
                          {"foe already there, right", true, 1},
                          {"foe comes later, right", false, 1}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        x += 40;
        Unit& hero = Foe({x - 30, 0.02f});
        battle.btlUnit = &hero;
        Unit* foe = c.foeFirst ? &Foe({x + 3 * c.side, 1}) : nullptr;
        Frames(30);  // the foe has landed on the bank and stands still
        CoverPointManager& cover = Lookouts({x});
        Frames(2);
        Unit* w = WatcherAt(cover, x);
        ASSERT_NE(w, nullptr);
        Frames(30);
        // It stands on its mound, its alert box down to the field.
        EXPECT_NEAR(w->transform().position().y, kHeight, 0.05f);
        EXPECT_NEAR(AlertHeight(*w), kHeight, 0.05f);
        if (!foe) {
            EXPECT_EQ(Ai(*w).alertState, AlertState::Observe);
            foe = &Foe({x + 3 * c.side, 1});
        }
        ASSERT_TRUE(Until(60, [&] { return Ai(*w).alertState == AlertState::Notice; }));
        EXPECT_EQ(Ai(*w).noticedEnemy.get(), foe);
        // Three seconds in sight: it leaves its lookout to fight.
        ASSERT_TRUE(Until(200, [&] { return Ai(*w).alertState == AlertState::None; }));
        EXPECT_EQ(Ai(*w).engagedEnemy.get(), foe);
        EXPECT_FALSE(cover.assignments.front().point);
        for (Unit* gone : {&hero, foe, w}) scene.Destroy(&gone->object());
        scene.Destroy(&cover.object());
        Frames(1);
    }
}

TEST_F(WatchPerchTest, AHurtWatcherReachesItsRetreatPointAndLaterFightsAgain) {
    // The battle unit stands below the first lookout; the second lookout is free.
    Unit& hero = Foe({-4, 0.02f});
    battle.btlUnit = &hero;
    CoverPointManager& cover = Lookouts({0, 30});
    Frames(2);
    Unit* w = WatcherAt(cover, 0);
    Unit* other = WatcherAt(cover, 30);
    ASSERT_TRUE(w && other);
    scene.Destroy(&other->object());
    ASSERT_TRUE(Until(120, [&] { return cover.freePoints.size() == 1; }));

    // It notices the hero, comes down and fights it.
    ASSERT_TRUE(Until(300, [&] { return Ai(*w).alertState == AlertState::None; }));
    const int heroHp = hero.attributes->GetHp();
    ASSERT_TRUE(Until(600, [&] { return hero.attributes->GetHp() < heroHp; }));

    // Badly hurt, it pulls back to a free lookout (either one) and walks there.
    SetHpPercent(*w, 39);
    Frames(1);
    ASSERT_EQ(Ai(*w).alertState, AlertState::GoAlertPos);
    const eng::Vec2 goal = Ai(*w).retreatPoint;
    EXPECT_TRUE(w->isIgnore);
    ASSERT_TRUE(Until(60 * 12, [&] { return Ai(*w).alertState != AlertState::GoAlertPos; }));
    EXPECT_FALSE(w->isIgnore);
    EXPECT_NEAR(w->transform().position().x, goal.x, 2);
    EXPECT_GT(w->transform().position().y, 0.5f);  // up on the mound
    EXPECT_TRUE(Ai(*w).alertState == AlertState::Observe ||
                Ai(*w).alertState == AlertState::Notice);
    EXPECT_GT(AlertHeight(*w), 0.5f);

    // Healed, and hit by the hero: it fights it again.
    w->attributes->AddHp(w->attributes->GetMaxHp());
    w->DealDamage(&hero, 1, DamageFlags::WaiGong, AttackDistance::Short, nullptr, nullptr);
    Frames(1);
    EXPECT_EQ(Ai(*w).alertState, AlertState::None);
    EXPECT_EQ(Ai(*w).target.get(), &hero);
    const int before = hero.attributes->GetHp();
    EXPECT_TRUE(Until(60 * 15, [&] { return hero.attributes->GetHp() < before; }));
}

TEST_F(WatchPerchTest, ARetreatThatNoWalkCanReachIsGivenUp) {
    Unit& hero = Foe({-30, 0.02f});
    battle.btlUnit = &hero;
    CoverPointManager& cover = Lookouts({0, 12});
    Frames(2);
    Unit* w = WatcherAt(cover, 0);
    ASSERT_NE(w, nullptr);
    // The only free point is high above the field, with no ground within a walk's reach.
    eng::Object* sky = scene.CreateObject("Lookout", &cover.object());
    sky->transform().SetPosition({40, 30, 0});
    cover.freePoints = {sky};
    // Sent away from its point to fight, then hurt.
    Ai(*w).alertState = AlertState::None;
    Ai(*w).engagedEnemy = &hero;
    cover.ReleasePoint(*w);
    cover.freePoints = {sky};
    SetHpPercent(*w, 30);
    Frames(1);
    ASSERT_EQ(Ai(*w).alertState, AlertState::GoAlertPos);
    EXPECT_NEAR(Ai(*w).retreatPoint.y, 26, 1e-4);
    // The walk is refused (once its rest on the lookout is over and it can walk at all): it
    // gives the point up and watches where it stands.
    ASSERT_TRUE(Until(60 * 10, [&] { return Ai(*w).alertState != AlertState::GoAlertPos; }));
    EXPECT_FALSE(w->isIgnore);
    EXPECT_TRUE(cover.HasAssignment(*w));
    EXPECT_EQ(cover.freePoints.size(), 1u);
    EXPECT_FALSE(cover.assignments.front().point);
    // And it is itself again: hit while fresh enough, it fights back.
    w->attributes->AddHp(w->attributes->GetMaxHp());
    w->DealDamage(&hero, 1, DamageFlags::WaiGong, AttackDistance::Short, nullptr, nullptr);
    Frames(1);
    EXPECT_EQ(Ai(*w).alertState, AlertState::None);
}

TEST_F(WatchPerchTest, EveryFighterClimbsTheMoundsBothWays) {
    // Down to the slowest pace a roster unit can roll (60 × 0.7).
    float x = -150;
    for (const char* templ : {"unit_bandit", "unit_swordsman", "unit_guard", "WuXia"}) {
        for (int pace : {42, 80, 140}) {
            SCOPED_TRACE(std::string(templ) + " " + std::to_string(pace));
            x += 20;
            Mound(x);
            Unit& u = *scene.Instantiate(templ, {x + 6, 0.02f, 0}, 0, battle.unitTr.get())
                           ->GetComponent<Unit>();
            auto record = std::make_shared<UnitAttributes>();
            record->SetBaseStats(100, 10, 0, 0, 50, 0, pace);
            u.SetAttributes(record);
            Ai(u).SetEnabled(false);
            Frames(3);
            Fsm(u).WalkTo({x - 8, 0, 0});
            ASSERT_TRUE(Until(60 * 20, [&] {
                return u.transform().position().x < x - 5 && !Fsm(u).HasActiveState<WalkState>();
            }));
            Frames(1);  // the finished walk leaves the list
            Fsm(u).WalkTo({x + 8, 0, 0});
            ASSERT_TRUE(Until(60 * 20, [&] { return u.transform().position().x > x + 5; }))
                << u.transform().position().x - x << " " << u.transform().position().y << " walk "
                << Fsm(u).HasActiveState<WalkState>() << " act " << Fsm(u).CanAct() << " states "
                << Fsm(u).stateList.size();
        }
    }
}

}  // namespace
