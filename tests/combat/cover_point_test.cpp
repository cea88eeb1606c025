// Cover points: the watchful units put out when the battle starts, the fresh ones sent on the
// harder levels, settling, engaging, pulling back and the points given back by the fallen; and
// the plain point spawner.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/ai/cover_point_manager.hpp"
#include "combat/ai/point_spawner.hpp"
#include "core/player_data.hpp"
#include "core/template_library.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/core/random.hpp"
#include "fight_fixture.hpp"

namespace {

using eng::Object;
using fight_testing::CountingSkill;

// Fixture for the cover point tests: flat ground at y 0 from x -100 to 100, and a unit library in
// which the manager and the plain spawner each find their own template. Tests either let a manager
// spawn by itself over some frames, or set its started flag first and fill its lists by hand.
class CoverPointTest : public fight_testing::FightTest {
  protected:
    CoverPointTest() {
        AddWalkerTemplate("FtCoverGuard", R"(, "unitName": "LouLuo", "defaultPlayerId": 1)",
                          R"(, "aiType": 5)");
        AddWalkerTemplate("FtPerchUnit", R"(, "unitName": "DaoKe", "defaultPlayerId": 1)", "");
        auto& library = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        // Both spawners pick their unit by a fixed index, so the list has to be long enough for
        // both. The other slots hold the plain walker, and a wrong index would show up as a wrong
        // unit name in the checks.
        library.units.assign(17, eng::TemplateRef("FtWalker"));
        library.units[CoverPointManager::kUnitIndex] = "FtCoverGuard";
        library.units[PointSpawner::kUnitIndex] = "FtPerchUnit";
        AddPlace({{-100, 0}, {100, 0}});
        BuildPlaces();
    }
    // A manager whose points stand 10 above the ground, 10 apart: its units come in 6 above
    // the ground and drop onto it.
    CoverPointManager& Manager(int points, int level) {
        // The level is set before the manager is made, so it is in place from the manager's first
        // frame on.
        PlayerData::GetInstance()->gameMode = level;
        Object* o = scene.CreateObject("Cover");
        for (int i = 0; i < points; ++i)
            scene.CreateObject("Point" + std::to_string(i), o)
                ->transform()
                .SetPosition({-40.0f + 10.0f * static_cast<float>(i), 10, 0});
        auto& cover = o->AddComponent<CoverPointManager>();
        battle.coverManager = &cover;
        return cover;
    }
    // Loops must test the result for null: a record can outlive its unit until the next release of
    // points.
    static Unit* UnitOf(const CoverSlot& s) { return s.occupant.get(); }
    // Takes off the full maximum, so the unit falls whatever hit points it has left.
    static void Kill(Unit& u) { u.attributes->AddHp(-u.attributes->GetMaxHp()); }

    // No point is free twice, held twice, or free and held at once.
    static void ExpectEveryPointOnce(const std::vector<eng::Handle<Object>>& freePoints,
                                     const std::vector<CoverSlot>& assignments,
                                     const std::string& when) {
        // Counts by object address over both lists. A point that is free and also held reaches 2,
        // just like one listed twice in the same list.
        std::map<const Object*, int> uses;
        for (const auto& p : freePoints) uses[p.get()] += 1;
        // Records without a point belong to units that are away from cover. Several may exist at
        // once, so they must not be counted as one shared point.
        for (const CoverSlot& s : assignments)
            if (s.point) uses[s.point.get()] += 1;
        // A failed ASSERT leaves only this helper, not the test that called it, and gtest allows
        // it here because the helper returns void.
        for (const auto& [point, count] : uses)
            ASSERT_LE(count, 1) << (point ? point->name() : "none") << " " << when;
    }
};

// ------------------------------------------------------------------------------ spawning

TEST_F(CoverPointTest, FiveWatchersTakeFreePointsWhenTheBattleStarts) {
    battle.unitTr->SetActive(false);  // the battle has not started yet
    CoverPointManager& cover = Manager(8, 2);
    // While the unit root is inactive the manager already gathers its eight points, but puts
    // nobody out.
    Frames(3);
    EXPECT_FALSE(cover.started);
    EXPECT_EQ(cover.freePoints.size(), 8u);
    EXPECT_EQ(cover.spawnOffset, (eng::Vec3{0, -4, 0}));

    battle.unitTr->SetActive(true);
    // One frame is enough for the whole first group: five of the eight points are taken and three
    // stay free.
    Frames(1);
    EXPECT_TRUE(cover.started);
    EXPECT_EQ(cover.spawnCount, 5);
    ASSERT_EQ(cover.assignments.size(), 5u);
    EXPECT_EQ(cover.freePoints.size(), 3u);
    ExpectEveryPointOnce(cover.freePoints, cover.assignments, "after the first spawn");
    for (const CoverSlot& s : cover.assignments) {
        Unit* u = UnitOf(s);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->object().parent(), battle.unitTr.get());
        EXPECT_EQ(u->attributes->name, "LouLuo");
        EXPECT_EQ(u->transform().position(), s.point->transform().position() + cover.spawnOffset);
        // Settled: it takes targets, and its alert box reaches down to the ground below.
        EXPECT_FALSE(u->isIgnore);
        // The point is at 10 and the offset is -4, so the unit stands at 6. A box 6 high centred
        // at -3 spans from the unit's position down to y 0.
        EXPECT_NEAR(u->alertCollider->height(), 6, 1e-3);
        EXPECT_NEAR(u->alertCollider->offset().y, -3, 1e-3);
        EXPECT_EQ(u->GetComponent<HumanAI>()->aiType, AIType::Alert);
    }
    // The brain needs a frame of its own after the spawn before it reports that it is observing.
    Frames(1);
    for (const CoverSlot& s : cover.assignments)
        EXPECT_EQ(UnitOf(s)->GetComponent<HumanAI>()->alertState, AlertState::Observe);
}

TEST_F(CoverPointTest, FreshWatchersComeOnlyAboveLevelTwoAndThirtyAtMost) {
    struct Case {
        int level;
        int expectedSpawns;
    };
    // Level 2 stops at the first five. Level 3 adds five in each of the next five rounds, 5 + 5 *
    // 5 = 30, and the remaining rounds of the eight show that the count stays there.
    for (const Case& c : {Case{2, 5}, Case{3, 30}}) {
        CoverPointManager& cover = Manager(8, c.level);
        Frames(1);
        // Keep felling every watcher: the fallen give their points back once a second, and
        // five fresh ones a round make thirty in six rounds.
        for (int round = 0; round < 8; ++round) {
            for (const CoverSlot& s : cover.assignments)
                if (Unit* u = UnitOf(s); u && !u->IsDead()) Kill(*u);
            // At 60 frames a second this is about 1.17 s: past the one-second release, with some
            // frames left for the fresh units, which come one a frame.
            Frames(70);
            ExpectEveryPointOnce(cover.freePoints, cover.assignments,
                                 "level " + std::to_string(c.level));
            // Never more than one fresh unit a frame: the records grow back to five at most.
            EXPECT_LE(cover.assignments.size(), 5u);
        }
        EXPECT_EQ(cover.spawnCount, c.expectedSpawns) << "level " << c.level;
        scene.Destroy(&cover.object());
        // Walks a copy of the child list, so destroying units cannot disturb the loop. Clearing
        // them keeps one level's units out of the next case.
        for (Object* u : std::vector<Object*>(battle.unitTr->children())) scene.Destroy(u);
        Frames(1);
    }
}

TEST_F(CoverPointTest, TheFallenGiveTheirPointsBackOnTheFirstFramePastASecond) {
    // Level 0 brings no fresh units, so a point that is given back stays free and can be counted.
    CoverPointManager& cover = Manager(6, 0);
    scene.Step(0.25f);  // start and first spawn; the release timer stands at 0.25
    ASSERT_EQ(cover.assignments.size(), 5u);
    Unit& fallen = *UnitOf(cover.assignments[1]);
    Object* point = cover.assignments[1].point.get();
    Kill(fallen);
    scene.Step(0.25f);
    scene.Step(0.25f);
    // The timer has gone 0.25, 0.5, 0.75, 1.0. Quarters add up exactly in floating point, so this
    // really tests the limit itself: the release needs more than 1 s, and comes at 1.25.
    scene.Step(0.25f);  // exactly 1 s: not yet
    EXPECT_EQ(cover.assignments.size(), 5u);
    EXPECT_EQ(cover.freePoints.size(), 1u);
    scene.Step(0.25f);
    EXPECT_EQ(cover.assignments.size(), 4u);
    ASSERT_EQ(cover.freePoints.size(), 2u);
    // Released points join the end of the free list, which is why the last entry identifies the
    // one just given back.
    EXPECT_EQ(cover.freePoints.back().get(), point);
    // A unit that is gone altogether is cleaned up the same way.
    Object* second = cover.assignments[0].point.get();
    scene.Destroy(&UnitOf(cover.assignments[0])->object());
    // Five steps make 1.25 s, enough to pass the one-second limit wherever the timer stands now.
    for (int i = 0; i < 5; ++i) scene.Step(0.25f);
    EXPECT_EQ(cover.assignments.size(), 3u);
    EXPECT_EQ(cover.freePoints.back().get(), second);
}

// ------------------------------------------------------------------------------ a unit's point

TEST_F(CoverPointTest, SettlingCastsOnItselfForgetsItsAttackerAndStretchesTheAlertBox) {
    CoverPointManager& cover = Manager(0, 0);
    // Marking the manager as started keeps its own first spawn from running, so only the units
    // made below are involved.
    cover.started = true;
    struct Case {
        const char* what;
        eng::Vec2 at;
        float height;
    };
    // A ledge 5 above the ground, and a spot with no ground in reach below (measured from 0).
    Object* ledge = scene.CreateObject("Ledge");
    // The ledge must be on the ground layer to count as ground. The third case then measures 5.5 -
    // 5 = 0.5 instead of the distance to y 0.
    ledge->SetLayer(eng::Layers::FromName(BattleController::kGroundLayerName));
    ledge->AddComponent<eng::EdgeCollider>().SetPoints({{200, 5}, {220, 5}});
    const std::vector<Case> cases = {
        {"5 above the ground", {10, 5}, 5},
        {"no ground below", {300, 30}, 30},
        {"standing on a ledge above the map", {210, 5.5f}, 0.5f},
    };
    for (const Case& c : cases) {
        Unit& u = Walker(c.at, 1);
        auto skill = std::make_shared<CountingSkill>();
        skill->accept = true;
        u.actSkills.push_back(skill);
        Unit& attacker = Walker({0, 0.05f}, 0);
        u.targetTmp = &attacker;
        // The target and this flag are set to the opposite of what is expected, so the checks
        // below prove that settling changes them.
        u.isIgnore = true;
        cover.SettleUnit(u);
        ASSERT_EQ(skill->tries.size(), 1u) << c.what;
        EXPECT_EQ(skill->targetsTried.front(), &u) << c.what;
        EXPECT_FALSE(u.targetTmp) << c.what;
        EXPECT_FALSE(u.isIgnore) << c.what;
        eng::BoxCollider& box = *u.alertCollider;
        // The width is still the template's 6; only the height, 3 in the template, is fitted to
        // the drop.
        EXPECT_NEAR(box.width(), 6, 1e-5) << c.what;
        EXPECT_NEAR(box.height(), c.height, 1e-3) << c.what;
        EXPECT_NEAR(box.offset().x, 0, 1e-5) << c.what;
        // The offset is half the height downwards, for example -2.5 for a drop of 5, which keeps
        // the top edge of the box at the unit's position.
        EXPECT_NEAR(box.offset().y, -c.height / 2, 1e-3) << c.what;
        scene.Destroy(&u.object());
        scene.Destroy(&attacker.object());
        Frames(1);
    }
}

TEST_F(CoverPointTest, OnlyAFreshUnitLeavesItsPointAndItsSkillEndsTwoSecondsLater) {
    CoverPointManager& cover = Manager(3, 0);
    cover.started = true;
    Frames(1);
    Unit& u = Walker({0, 0.05f}, 1);
    auto skill = std::make_shared<CountingSkill>();
    skill->accept = true;
    u.actSkills.push_back(skill);
    Object* point = cover.freePoints[0].get();
    // Does by hand what a spawn does: the point leaves the free list as the record takes it. Doing
    // only one of the two would break the rule that a point is either free or held.
    cover.freePoints.erase(cover.freePoints.begin());
    cover.assignments.emplace_back(&u, point);
    cover.SettleUnit(u);
    ASSERT_EQ(skill->tries.size(), 1u);

    // The limit is strict: at 90 percent the unit is refused and nothing changes hands, at 91 it
    // may go.
    SetHpPercent(u, 90);
    EXPECT_FALSE(cover.TryEngage(u));
    EXPECT_NE(u.currentAction, ActionType::Spell2);
    EXPECT_EQ(cover.freePoints.size(), 2u);
    EXPECT_EQ(cover.assignments[0].point.get(), point);

    SetHpPercent(u, 91);
    EXPECT_TRUE(cover.TryEngage(u));
    EXPECT_EQ(u.currentAction, ActionType::Spell2);
    EXPECT_EQ(cover.freePoints.size(), 3u);
    EXPECT_EQ(cover.freePoints.back().get(), point);
    // The record stays, but holds no point while the unit is away.
    ASSERT_EQ(cover.assignments.size(), 1u);
    EXPECT_TRUE(cover.HasAssignment(u));
    EXPECT_FALSE(cover.assignments[0].point);
    // A second engage gives nothing back twice.
    EXPECT_TRUE(cover.TryEngage(u));
    EXPECT_EQ(cover.freePoints.size(), 3u);
    ExpectEveryPointOnce(cover.freePoints, cover.assignments, "after engaging");

    // Counted from the engage, 114 frames are 1.9 s and the 12 after them bring it to 2.1 s, so
    // the end of the skill is pinned between the two.
    Frames(114);  // 1.9 s
    EXPECT_EQ(skill->ends, 0);
    Frames(12);
    EXPECT_GE(skill->ends, 1);
    // A unit without a record may always go.
    Unit& loner = Walker({5, 0.05f}, 1);
    EXPECT_TRUE(cover.TryEngage(loner));
    EXPECT_FALSE(cover.HasAssignment(loner));
}

TEST_F(CoverPointTest, ARetreatTakesAFreePointAndHoldsTheUnitBackFromTargets) {
    CoverPointManager& cover = Manager(2, 0);
    cover.started = true;
    Frames(1);
    Unit& u = Walker({0, 0.05f}, 1);
    cover.assignments.emplace_back(&u, nullptr);  // away fighting
    // Fixes the random draw to 1, so the second of the two free points is chosen. That point is
    // read before the call, since taking it shortens the list.
    eng::Random::Script({1});
    Object* expected = cover.freePoints[1].get();
    std::optional<eng::Vec2> to = cover.TakeRetreatPoint(u);
    eng::Random::ClearScript();
    ASSERT_TRUE(to.has_value());
    eng::Vec3 p = expected->transform().position();
    EXPECT_NEAR(to->x, p.x, 1e-5);
    // The retreat goal uses the same offset as a spawn: the point at 10 gives a goal at 6.
    EXPECT_NEAR(to->y, p.y - 4, 1e-5);
    EXPECT_TRUE(u.isIgnore);
    EXPECT_EQ(cover.assignments[0].point.get(), expected);
    ASSERT_EQ(cover.freePoints.size(), 1u);
    ExpectEveryPointOnce(cover.freePoints, cover.assignments, "after a retreat");
    // With nothing free there is nowhere to go.
    Unit& other = Walker({5, 0.05f}, 1);
    cover.assignments.emplace_back(&other, nullptr);
    ASSERT_TRUE(cover.TakeRetreatPoint(other).has_value());
    // The successful retreat before this set the flag. Clearing it shows that a failed one leaves
    // the unit free to take targets.
    other.isIgnore = false;
    EXPECT_FALSE(cover.TakeRetreatPoint(other).has_value());
    EXPECT_FALSE(other.isIgnore);
    // Nor is there a point to spawn on.
    const int spawned = cover.spawnCount;
    cover.SpawnAtRandomPoint();
    EXPECT_EQ(cover.spawnCount, spawned);
}

TEST_F(CoverPointTest, NoPointIsEverHeldTwiceThroughEngagesRetreatsSpawnsAndDeaths) {
    CoverPointManager& cover = Manager(8, 4);
    Unit& hero = Walker({90, 0.05f}, 0);
    // 1800 frames are 30 s of play, checked after every frame so that a failure names the first
    // frame where a point was doubled.
    for (int frame = 0; frame < 1800; ++frame) {
        Frames(1);
        ExpectEveryPointOnce(cover.freePoints, cover.assignments, "frame " + std::to_string(frame));
        if (cover.assignments.empty()) continue;
        const int pick = eng::Random::Range(0, static_cast<int>(cover.assignments.size()));
        Unit* u = UnitOf(cover.assignments[std::size_t(pick)]);
        if (!u || u->IsDead()) continue;
        // Five of the forty outcomes do something, so the lists are disturbed about once in eight
        // frames and the manager has time to release and refill in between.
        switch (eng::Random::Range(0, 40)) {
            case 0:
                // Full health puts the unit over the 90 percent limit, so the engage is not
                // refused for its wounds.
                SetHpPercent(*u, 100);
                cover.TryEngage(*u);
                break;
            case 1:
                // Only a unit whose record holds no point is sent back; one still in cover has
                // nothing to retreat to.
                if (!cover.assignments[std::size_t(pick)].point) cover.TakeRetreatPoint(*u);
                break;
            case 2:
                Kill(*u);
                break;
            case 3:
                scene.Destroy(&u->object());
                break;
            case 4:
                // Hurt while watching: the unit's own brain decides what to do.
                SetHpPercent(*u, eng::Random::Range(20, 100));
                u->targetTmp = &hero;
                break;
            default:
                break;
        }
    }
    // Deaths and removals free enough points for the manager to reach its limit of thirty, so the
    // run covers refilling as well.
    EXPECT_EQ(cover.spawnCount, 30);
}

// ------------------------------------------------------------------------------ point spawner

TEST_F(CoverPointTest, ThePointSpawnerPutsOutFiveAndNeverMore) {
    // A level at which the cover manager would send fresh units, to show that this spawner does
    // not.
    PlayerData::GetInstance()->gameMode = 5;
    eng::Assets::AddTemplate("FtPerches", eng::Data::Parse(R"({"name": "Perches",
        "components": [{"type": "PointSpawner", "spawnOffset": [0, -1, 0]}],
        "children": [{"name": "P0", "position": [-30, 1, 0]}, {"name": "P1", "position": [-10, 1, 0]},
                     {"name": "P2", "position": [10, 1, 0]}, {"name": "P3", "position": [30, 1, 0]},
                     {"name": "P4", "position": [50, 1, 0]}, {"name": "P5", "position": [70, 1, 0]}]})",
                                                           "cover_point_test"));
    PointSpawner& spawner = *scene.Instantiate("FtPerches")->GetComponent<PointSpawner>();
    Frames(1);
    ASSERT_TRUE(spawner.started);
    ASSERT_EQ(spawner.assignments.size(), 5u);
    EXPECT_EQ(spawner.freePoints.size(), 1u);
    for (const CoverSlot& s : spawner.assignments) {
        Unit* u = UnitOf(s);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->attributes->name, "DaoKe");
        // The points are at height 1 and the offset is -1, so these units come in right at ground
        // level.
        EXPECT_EQ(u->transform().position(), s.point->transform().position() + spawner.spawnOffset);
    }
    ExpectEveryPointOnce(spawner.freePoints, spawner.assignments, "after the spawn");
    Kill(*UnitOf(spawner.assignments[0]));
    Kill(*UnitOf(spawner.assignments[1]));
    Frames(70);
    // Two of the five records go and their points join the one left over: 5 - 2 = 3 held and 1 + 2
    // = 3 free.
    EXPECT_EQ(spawner.assignments.size(), 3u);
    EXPECT_EQ(spawner.freePoints.size(), 3u);
    ExpectEveryPointOnce(spawner.freePoints, spawner.assignments, "after two fell");
    // Five more seconds with free points at hand bring nobody new.
    Frames(300);
    EXPECT_EQ(spawner.assignments.size(), 3u);
    EXPECT_EQ(battle.unitTr->children().size(), 5u);  // the fallen lie where they fell
}

}  // namespace
