// The battle's enemies: the wave routine's opening batch and zone turns under the unit cap, the
// pace by time of day and difficulty, the spawn points, and the boss countdown.
#include <gtest/gtest.h>

#include <set>

#include "battle/ui/base_layout.hpp"
#include "battle/ui/progress_display.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/core/routine.hpp"
#include "waves_fixture.hpp"

namespace {

using battle_testing::WavesTest;

// Frames of 1/60 real s at the game speed needed for this many game seconds.
int FramesFor(float gameSeconds) {
    // Rounding down and adding one makes the frames together last slightly longer than the time
    // asked for, even when it divides evenly, so an event due at that time has happened by the
    // end.
    return int(gameSeconds / (BalanceConfig::gameSpeed / 60.0f)) + 1;
}

TEST_F(WavesTest, TheOpeningBatchIsFortyBandits) {
    Battle();
    Frames(1);
    const int before = UnitCount();
    bc->StartWaves();
    // Two frames short of the mark nothing may have come yet, and two frames later the whole batch
    // must be there. Together the checks pin the opening wait to two game seconds.
    Frames(FramesFor(2.0f) - 2);
    EXPECT_EQ(UnitCount(), before);
    Frames(2);
    EXPECT_EQ(UnitCount(), before + BattleController::kOpeningWave);
    // A new unit goes to the end of the container, so the last child is the newest. LouLuo is the
    // configured name of the unit made from the library's first template, unit_bandit.
    Unit* last = bc->unitTr->children().back()->GetComponent<Unit>();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->attributes->name, "LouLuo");
}

// The unit cap, the zones and the spawn points.
TEST_F(WavesTest, CapTable) {
    // The batch is 40 units and the cap is 100: from 70 it would reach 110 and is cut at 100, from
    // 100 it adds nothing, and from 10 it ends at 50.
    struct Case {
        const char* what;
        int filledTo;  // children of the unit container before the batch
        int expected;  // after the batch
    };
    for (const Case c :
         {Case{"the batch stops at the cap", 70, 100},
          Case{"a full container takes none", 100, 100}, Case{"room for all forty", 10, 50}}) {
        SCOPED_TRACE(c.what);
        // The battle is built for the first case and shared by the later ones, so each case has to
        // empty the container before filling it again.
        if (!bc) Battle();
        // Everyone but the hero goes.
        for (eng::Object* o : std::vector<eng::Object*>(bc->unitTr->children()))
            if (o != heroObject) {
                // Detaching takes the unit out of the container's count. It also changes the child
                // list, which is why the loop walks a copy.
                o->SetParent(nullptr);
                scene.Destroy(o);
            }
        Frames(1);
        // The hero is still in the container and counts towards the total, so one filler fewer is
        // made.
        FillUnitsTo(c.filledTo);
        bc->StartWaves();
        Frames(FramesFor(2.0f) + 1);
        EXPECT_EQ(UnitCount(), c.expected);
    }
}

TEST_F(WavesTest, AtTheCapWaveTurnsSpawnNothingAndKeepTheZonesCountButBossesStillCome) {
    Battle();
    WaveSpawner& zone = Zone("渡口", 1, true);
    Frames(1);
    bc->ems = {&zone};
    FillUnitsTo(BattleController::kUnitCap);
    bc->StartWaves();
    // Covers the opening wait and five wave turns. A turn that finds the container full must not
    // use up one of the zone's fighters.
    Frames(FramesFor(2.0f + 5 * bc->WaveInterval()));
    EXPECT_EQ(UnitCount(), BattleController::kUnitCap);
    EXPECT_EQ(zone.count, WaveSpawner::kBattleCount);
    // The second argument marks a boss, which is let in past the cap and brings the count to 101.
    // The same call for an ordinary enemy is then refused with null.
    Unit* boss = bc->SpawnEnemy(0, true);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(UnitCount(), BattleController::kUnitCap + 1);
    EXPECT_EQ(bc->SpawnEnemy(0, false), nullptr);
}

TEST_F(WavesTest, ZoneTurnsDrawFromEachZoneInTurnAndTheRoutineEndsWithTheLast) {
    Battle();
    WaveSpawner& first = Zone("渡口", 1, true);
    WaveSpawner& second = Zone("东野", 0, true);
    Frames(1);
    bc->ems = {&first, &second};
    first.count = 2;
    second.count = 1;
    // Filling to 100 - 40 - 10 = 50 lets the batch bring the count to 90, so the three zone turns
    // are not held back by the cap.
    FillUnitsTo(BattleController::kUnitCap - BattleController::kOpeningWave - 10);
    eng::RoutineHandle waves = bc->StartWaves();
    Frames(FramesFor(2.0f) + 1);
    const int afterBatch = UnitCount();
    Frames(FramesFor(3 * bc->WaveInterval()));
    EXPECT_EQ(UnitCount(), afterBatch + 3);
    EXPECT_EQ(first.count, 0);
    EXPECT_EQ(second.count, 0);
    const auto& units = bc->unitTr->children();
    // The first zone sends template 1 (BaoTu) and the second template 0 (LouLuo). With counts of 2
    // and 1, a LouLuo in last place shows that the first zone is emptied before the second gets a
    // turn; strict alternation would end on BaoTu.
    EXPECT_EQ(units[units.size() - 3]->GetComponent<Unit>()->attributes->name, "BaoTu");
    EXPECT_EQ(units.back()->GetComponent<Unit>()->attributes->name, "LouLuo");
    EXPECT_FALSE(scene.routines().IsRunning(waves));
}

TEST_F(WavesTest, AZoneWhoseFlagIsOffWaitsItsTurnAndNoZoneEndsTheRoutine) {
    Battle();
    WaveSpawner& zone = Zone("渡口", 1, false);
    Frames(1);
    bc->ems = {&zone};
    eng::RoutineHandle waves = bc->StartWaves();
    Frames(FramesFor(2.0f) + 1);
    const int afterBatch = UnitCount();
    // Three turns pass over the zone while its flag is off: it loses no fighters, and the routine
    // keeps waiting instead of ending. Once the flag is on, the same routine sends one at the next
    // turn.
    Frames(FramesFor(3 * bc->WaveInterval()));
    EXPECT_EQ(UnitCount(), afterBatch);
    EXPECT_EQ(zone.count, WaveSpawner::kBattleCount);
    EXPECT_TRUE(scene.routines().IsRunning(waves));
    zone.hasEm = true;
    Frames(FramesFor(bc->WaveInterval()));
    EXPECT_EQ(UnitCount(), afterBatch + 1);

    // An empty zone list: the batch, then the end.
    bc->ems.clear();
    // The position in the zone list lives on the controller and not in the routine, so it is put
    // back to the start for the second run.
    bc->nextZoneIndex = 0;
    eng::RoutineHandle bare = bc->StartWaves();
    Frames(FramesFor(2.0f) + 1);
    EXPECT_FALSE(scene.routines().IsRunning(bare));
}

TEST_F(WavesTest, TheLevelOneZonesJoinTheWavesInChildOrder) {
    PlayerData::GetInstance()->gameMode = 1;
    root = scene.CreateObject("Battle");
    // The root stays inactive until the zones are in place, because the controller collects them
    // when it is switched on.
    root->SetActive(false);
    bc = &root->AddComponent<BattleController>();
    bc->unitTr = scene.CreateObject("Units", root);
    bc->enemyArea = scene.CreateObject("EnemyArea", root);
    WaveSpawner* zones[5];
    const char* names[5] = {"西野", BattleController::kLevelOneZones[0], "石桥",
                            BattleController::kLevelOneZones[1],
                            BattleController::kLevelOneZones[2]};
    for (int i = 0; i < 5; ++i) {
        zones[i] = &scene.CreateObject(names[i], bc->enemyArea.get())->AddComponent<WaveSpawner>();
        // Only zone 2 starts with its flag on. Level one adds zones 1, 3 and 4 by name, which
        // gives four entries in child order and leaves zone 0 out.
        zones[i]->hasEm = i == 2;
    }
    root->SetActive(true);
    ASSERT_EQ(bc->ems.size(), 4u);
    EXPECT_EQ(bc->ems[0].get(), zones[1]);
    EXPECT_EQ(bc->ems[1].get(), zones[2]);
    EXPECT_EQ(bc->ems[2].get(), zones[3]);
    EXPECT_EQ(bc->ems[3].get(), zones[4]);
    EXPECT_FALSE(zones[0]->hasEm);
}

TEST_F(WavesTest, EnemiesNeverDropAtTheLastPointAndComeToTheNightPointAfterDark) {
    Battle();
    Frames(1);
    std::set<float> xs;
    // The result is used without a null check, so these spawns must stay below the unit cap. Sixty
    // of them give both allowed points ample chance to come up, while the last point, at x 20,
    // must stay unused.
    for (int i = 0; i < 60; ++i) xs.insert(bc->SpawnEnemy(0, false)->transform().position().x);
    EXPECT_EQ(xs, (std::set<float>{0, 10}));
    eng::Object* near = scene.CreateObject("near");
    // A height of 7 lets the checks below show that the whole position is taken over and not just
    // x.
    near->transform().SetPosition({-30, 7, 0});
    bc->nearPosTr = near;
    DayNightSky& sky = Sky(1);
    EXPECT_NE(bc->SpawnEnemy(0, false)->transform().position().x, -30);  // evening: drop points
    sky.skyRealStatus = 2;
    EXPECT_EQ(bc->SpawnEnemy(0, false)->transform().position(), (eng::Vec3{-30, 7, 0}));
    EXPECT_EQ(bc->SpawnEnemy(1, true)->transform().position(), (eng::Vec3{-30, 7, 0}));
    bc->nearPosTr = nullptr;  // night without a near point: the drop points
    EXPECT_NE(bc->SpawnEnemy(0, false)->transform().position().x, -30);
}

TEST_F(WavesTest, ASingleDropPointIsUsedAndNoneLeavesTheUnitWhereItsTemplatePutsIt) {
    Battle();
    Frames(1);
    // Points are removed from the back, which leaves the one at x 0. As the only point it is used,
    // although it is also the last.
    while (bc->dropPointsTr->children().size() > 1)
        bc->dropPointsTr->children().back()->SetParent(nullptr);
    EXPECT_EQ(bc->SpawnEnemy(0, false)->transform().position().x, 0);
    bc->dropPointsTr = nullptr;
    EXPECT_NE(bc->SpawnEnemy(0, false), nullptr);
}

TEST_F(WavesTest, ATemplateTheLibraryDoesNotHoldSendsNoOne) {
    Battle(2);
    library->boss.clear();
    const int before = UnitCount();
    // The unit list holds two templates, so 7 and -1 fall outside it on either side.
    EXPECT_EQ(bc->SpawnEnemy(7, false), nullptr);
    EXPECT_EQ(bc->SpawnEnemy(-1, false), nullptr);
    EXPECT_EQ(bc->SpawnEnemy(0, true), nullptr);
    // The countdown goes on without the boss.
    Frames(2);
    // At this level the first boss is due on the second frame. The index moves on although no unit
    // could be made, so a missing template does not stall the sequence.
    EXPECT_EQ(bc->bossIndex, 1);
    EXPECT_EQ(UnitCount(), before);
}

// Real seconds between two wave turns: k (day 2, evening 1, night 0.5) times f (1.8 at
// difficulty 1, else 1.2).
TEST_F(WavesTest, IntervalTable) {
    Battle();
    DayNightSky& sky = Sky(0);
    // Rows are difficulties and columns times of day: day at difficulty 1 gives 2 * 1.8 = 3.6,
    // night at difficulty 0 gives 0.5 * 1.2 = 0.6.
    const float expected[3][3] = {{2.4f, 1.2f, 0.6f}, {3.6f, 1.8f, 0.9f}, {2.4f, 1.2f, 0.6f}};
    for (int level = 0; level < 3; ++level)
        for (int time = 0; time < 3; ++time) {
            SCOPED_TRACE("level " + std::to_string(level) + ", time of day " +
                         std::to_string(time));
            PlayerData::GetInstance()->gameMode = level;
            sky.skyRealStatus = time;
            // The interval is in game seconds, so dividing by the game speed gives real ones. It
            // follows the difficulty and the sky at each call, without a new battle.
            EXPECT_NEAR(bc->WaveInterval() / BalanceConfig::gameSpeed, expected[level][time], 1e-5);
        }
}

TEST_F(WavesTest, NightHalvesTheWaveIntervalOfTheEvening) {
    Battle();
    DayNightSky& sky = Sky(1);
    WaveSpawner& zone = Zone("渡口", 0, true);
    Frames(1);
    bc->ems = {&zone};
    bc->StartWaves();
    Frames(FramesFor(2.0f) + 1);
    // Real seconds between spawns, as the player sees them.
    auto gap = [&] {
        // The first loop runs up to a spawn so that the count starts on one; the second counts the
        // frames to the next. The limit of 1000 keeps a stopped routine from hanging the test.
        int frames = 0;
        for (int n = UnitCount(); UnitCount() == n && frames < 1000; ++frames) Frames(1);
        int start = UnitCount(), between = 0;
        for (; UnitCount() == start && between < 1000; ++between) Frames(1);
        return float(between) / 60.0f;
    };
    const float evening = gap();
    sky.skyRealStatus = 2;
    gap();  // the wait already begun was measured in the evening
    const float night = gap();
    sky.skyRealStatus = 0;
    gap();
    const float day = gap();
    // At difficulty 0 the gaps are 72 frames in the evening, 36 at night and 144 by day. The
    // tolerance is slightly more than one frame.
    EXPECT_NEAR(evening, 1.2f, 0.02f);
    EXPECT_NEAR(night, evening / 2, 0.02f);
    EXPECT_NEAR(day, evening * 2, 0.02f);
}

// ---------------------------------------------------------------- bosses

class BossCountdownTest : public WavesTest {
  protected:
    // Real seconds (frames of 1/60 s) until the next boss arrives.
    float SecondsToNextBoss(int limit = 200 * 60) {
        // Arrival is read from the boss index, which also moves when no unit is made. A result of
        // -1 means that the limit ran out first.
        const int before = bc->bossIndex;
        for (int n = 1; n <= limit; ++n) {
            Frames(1);
            if (bc->bossIndex != before) return float(n) / 60.0f;
        }
        return -1;
    }
    std::string NewestUnitName() const {
        return bc->unitTr->children().back()->GetComponent<Unit>()->attributes->name;
    }
    ProgressDisplay& Tracker() {
        auto& tracker = scene.CreateObject("Tracker", canvas)->AddComponent<ProgressDisplay>();
        bc->progressDisplay = &tracker;
        return tracker;
    }
};

TEST_F(BossCountdownTest, LevelZeroBringsTemplatesZeroOneTwoNinetySecondsApartAfterRests) {
    Battle(0);
    ProgressDisplay& tracker = Tracker();
    // The extra sixtieth allows for the frame that sets the countdown up before it starts to run.
    EXPECT_NEAR(SecondsToNextBoss(), 90.0f + 1 / 60.0f, 0.02f);
    EXPECT_EQ(NewestUnitName(), kBosses[0]);
    EXPECT_EQ(tracker.units.size(), 1u);
    EXPECT_NE(toast->text().find("Boss Giant has come!"), std::string::npos) << toast->text();
    EXPECT_NE(toast->text().find("#ff"), std::string::npos) << "red: " << toast->text();
    EXPECT_EQ(bc->textMsg->text(), "Boss 1 in 0 s");
    Frames(1);
    EXPECT_EQ(bc->textMsg->text(), "");  // the rest shows nothing
    // From the second boss on, a rest of 20 s comes before each countdown of 90 s.
    EXPECT_NEAR(SecondsToNextBoss(), 20.0f + 90.0f, 0.05f);
    EXPECT_EQ(NewestUnitName(), kBosses[1]);
    EXPECT_NEAR(SecondsToNextBoss(), 20.0f + 90.0f, 0.05f);
    EXPECT_EQ(NewestUnitName(), kBosses[2]);
    EXPECT_EQ(tracker.units.size(), 3u);
    // No fourth: the message stays blank.
    const int units = UnitCount();
    // A rest and a countdown take 110 s together, so 200 s without an arrival show that the
    // sequence is over.
    EXPECT_LT(SecondsToNextBoss(200 * 60), 0);
    EXPECT_EQ(UnitCount(), units);
    EXPECT_EQ(bc->textMsg->text(), "");
}

TEST_F(BossCountdownTest, TheCountdownShowsTheBossNumberAndWholeSecondsLeft) {
    Battle(0);
    Frames(2);
    // After two frames 90 - 1/60 = 89.98 s are left, and the label drops the fraction.
    EXPECT_EQ(bc->textMsg->text(), "Boss 1 in 89 s");
    Frames(60);
    EXPECT_EQ(bc->textMsg->text(), "Boss 1 in 88 s");
    TextTable::languageIndex = 0;
    Frames(1);
    EXPECT_EQ(bc->textMsg->text(), "第1位首领88秒后到来");
    // The language index is static and outlives this test, so it is set back.
    TextTable::languageIndex = 1;
}

TEST_F(BossCountdownTest, LevelOneBringsTemplateTwoAfterOneHundredThirtySeconds) {
    Battle(1);
    EXPECT_NEAR(SecondsToNextBoss(), 130.0f + 1 / 60.0f, 0.02f);
    EXPECT_EQ(NewestUnitName(), kBosses[2]);
}

TEST_F(BossCountdownTest, LevelTwoBringsTemplateZeroOnTheSecondControlFrame) {
    Battle(2);
    Frames(1);
    EXPECT_EQ(bc->bossIndex, 0);
    Frames(1);
    EXPECT_EQ(bc->bossIndex, 1);
    EXPECT_EQ(NewestUnitName(), kBosses[0]);
    // The next after a rest of 20 s, template 0 again.
    EXPECT_NEAR(SecondsToNextBoss(), 20.0f + 1 / 60.0f, 0.05f);
    EXPECT_EQ(NewestUnitName(), kBosses[0]);
}

TEST_F(BossCountdownTest, TheCountdownRunsOnlyWithControlAndStandsStillUnderALayout) {
    Battle(0, false);
    Frames(30);
    // Without control the countdown has not even been given its starting value.
    EXPECT_EQ(bc->bossCountdown, 0);
    bc->canControl = true;
    Frames(10);
    const float left = bc->bossCountdown;
    EXPECT_GT(left, 89.0f);
    bc->lvUpLayout->Open(true);
    Frames(120);
    // Exact equality is meant: under an open layout nothing at all is taken off.
    EXPECT_EQ(bc->bossCountdown, left);
    bc->lvUpLayout->Close();
    Frames(2);
    EXPECT_LT(bc->bossCountdown, left);
}

TEST_F(BossCountdownTest, WithTheFlagSetTheFirstBossSwitchesDamageOff) {
    Battle(2);
    // The flag alone changes nothing: hjc stays 1 until the boss arrives on the second frame, and
    // from then on a hit of 500 leaves the health as it was.
    bc->hjcBl = true;
    Frames(1);
    EXPECT_EQ(bc->hjc, 1);
    Frames(1);
    EXPECT_EQ(bc->hjc, 0);
    Unit* boss = bc->unitTr->children().back()->GetComponent<Unit>();
    const int hp = boss->attributes->GetHp();
    boss->ChangeHp(-500, nullptr, nullptr, false, 0, AttackDistance{});
    EXPECT_EQ(boss->attributes->GetHp(), hp);
}

TEST_F(BossCountdownTest, WithoutTheFlagBossesLeaveDamageOn) {
    Battle(2);
    Frames(2);
    // Makes sure that a boss did arrive; otherwise the next check would hold for the wrong reason.
    EXPECT_EQ(bc->bossIndex, 1);
    EXPECT_EQ(bc->hjc, 1);
}

}  // namespace
