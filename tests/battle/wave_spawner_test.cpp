// The spawn zones: near points registering through the physics, the hero's visit with its
// greeting, its announced first fighter and its own pace, and the side's arrival counter.
#include "battle/world/wave_spawner.hpp"

#include <gtest/gtest.h>

#include "battle/world/ship_timer.hpp"
#include "core/player_registry.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/physics/box_collider.hpp"
#include "waves_fixture.hpp"

namespace {

// A zone is driven through its trigger handlers while time is played forward, and the toasts, the
// fighters at the scene's root and the controller's night point are read back. Entering picks the
// night point at once, two seconds later the greeting appears and the zone's own clock starts, and
// leaving stops it. Most tests call the handlers directly, and one lets the physics find the
// markers. The arrival counter is tested apart, in a bare scene.
class WaveSpawnerTest : public battle_testing::WavesTest {
  protected:
    WaveSpawnerTest() {
        Battle();
        zone = &Zone("渡口", 1, true);
        Frames(1);
    }
    // A near-point marker at x: its collider is the point, the marker its parent.
    eng::Object* Point(float x) {
        // The point goes straight into the zone's list, so these tests need neither colliders nor
        // a physics step for it.
        eng::Object* point = scene.CreateObject("point");
        point->transform().SetPosition({x, 1, 0});
        zone->nearPoints.emplace_back(point);
        return point;
    }
    eng::Collider* HeroCollider() { return hero().entityCollider.get(); }
    // Hands the zone the hero's collider without moving the hero, so the moment of entry is exact.
    void Enter() { zone->OnTriggerEnter(HeroCollider()); }
    void Leave() { zone->OnTriggerExit(HeroCollider()); }
    // The zone's own fighters: units outside the unit container.
    int ZoneFighters() const {
        // The battle's own units sit under the unit container, so a unit at the scene's root came
        // from the zone. Those being destroyed are left out.
        int n = 0;
        for (eng::Object* o : scene.roots())
            if (o->GetComponent<Unit>() && !o->IsDestroying()) ++n;
        return n;
    }
    // Game seconds as frames at the game speed.
    void Play(float gameSeconds) {
        // One frame is gameSpeed / 60 game seconds, and adding 0.5 before the cut rounds to the
        // nearest frame. At a speed of 1.5 a frame is 0.025, so 2 game seconds are 80 frames.
        Frames(int(gameSeconds / (BalanceConfig::gameSpeed / 60.0f) + 0.5f));
    }
    WaveSpawner* zone = nullptr;
};

TEST_F(WaveSpawnerTest, EveryBattleStartsEachZoneWithEighty) {
    WaveSpawner& other = Zone("东野", 0, false);
    // Set before the zone's first frame, so the 80 below shows that the start overwrites whatever
    // was there.
    other.count = 3;
    Frames(1);
    EXPECT_EQ(other.count, 80);
    EXPECT_EQ(zone->count, 80);
}

TEST_F(WaveSpawnerTest, MarkersInsideTheZoneRegisterThroughThePhysicsAndVanish) {
    eng::Object* o = &zone->object();
    o->SetLayer(eng::Layers::FromName("Trigger"));
    auto& area = o->AddComponent<eng::BoxCollider>();
    // Centred on x = 100, the box reaches from 90 to 110: the point at 103 is inside and the one
    // at 150 outside.
    area.SetSize({20, 10});
    area.SetTrigger(true);
    o->transform().SetPosition({100, 0, 0});
    eng::Object* marker = scene.CreateObject(WaveSpawner::kNearPointMarker);
    eng::Object* point = scene.CreateObject("A", marker);
    point->SetLayer(eng::Layers::FromName("Unit"));
    point->AddComponent<eng::BoxCollider>().SetSize({0.2f, 0.2f});
    point->transform().SetPosition({103, 1, 0});
    // A marker outside stays where it is.
    eng::Object* far = scene.CreateObject(WaveSpawner::kNearPointMarker);
    eng::Object* farPoint = scene.CreateObject("B", far);
    farPoint->SetLayer(eng::Layers::FromName("Unit"));
    farPoint->AddComponent<eng::BoxCollider>().SetSize({0.2f, 0.2f});
    farPoint->transform().SetPosition({150, 1, 0});
    Frames(3);
    ASSERT_EQ(zone->nearPoints.size(), 1u);
    // The list holds the child with the collider, while the parent marker is what gets switched
    // off.
    EXPECT_EQ(zone->nearPoints[0].get(), point);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_TRUE(far->activeSelf());
}

TEST_F(WaveSpawnerTest, LeavingWithinTwoSecondsShowsNothingSpawnsNothingAndKeepsTheNightPoint) {
    eng::Object* a = Point(1);
    Enter();
    EXPECT_EQ(bc->nearPosTr.get(), a);
    Play(1.9f);
    Leave();
    // Long enough for a greeting and a first fighter, had leaving not called them off.
    Play(10);
    EXPECT_EQ(toast->text(), "");
    EXPECT_EQ(ZoneFighters(), 0);
    // The night point was chosen on entry, and leaving early does not take it back.
    EXPECT_EQ(bc->nearPosTr.get(), a);
    EXPECT_FALSE(zone->awake);
}

TEST_F(WaveSpawnerTest, AnIntervalOfEightSendsAtFiveEightAndSixteenSecondsAfterTheGreeting) {
    Point(1);
    zone->intervalTmp = 8;
    Enter();
    Play(2.0f);
    EXPECT_NE(toast->text().find("Entering: The Ford"), std::string::npos) << toast->text();
    std::vector<float> at;  // game seconds after the greeting when a fighter came
    int seen = 0;
    const float frame = BalanceConfig::gameSpeed / 60.0f;
    // Starts right after the greeting, so n * frame is the time since then. Stopping at 20 leaves
    // out the next interval fighter, due at 24.
    for (int n = 1; n * frame <= 20; ++n) {
        Frames(1);
        if (ZoneFighters() != seen) {
            seen = ZoneFighters();
            at.push_back(float(n) * frame);
            if (seen == 1) {
                EXPECT_NE(toast->text().find("Thug appears!"), std::string::npos) << toast->text();
            }
        }
    }
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 5, 0.1f);
    // The announced fighter at 5 does not restart the interval: the next comes at 8 and not at 5 +
    // 8 = 13.
    EXPECT_NEAR(at[1], 8, 0.1f);
    EXPECT_NEAR(at[2], 16, 0.1f);
    Leave();
    EXPECT_NE(toast->text().find("Leaving: The Ford"), std::string::npos) << toast->text();
    EXPECT_FALSE(zone->awake);
    EXPECT_EQ(zone->timer, 0);
}

TEST_F(WaveSpawnerTest, AnIntervalOfFiveOrLessNeverReachesTheAnnouncedFighter) {
    Point(1);
    zone->intervalTmp = 5;
    Enter();
    Play(2.05f);
    Play(16);
    // The fighters of the interval come at 5, 10 and 15. The first is there no later than the
    // announced one would be, so that one is never sent.
    EXPECT_EQ(ZoneFighters(), 3);
    EXPECT_FALSE(zone->announced);
    EXPECT_EQ(toast->text().find("appears"), std::string::npos) << toast->text();
}

TEST_F(WaveSpawnerTest, OfMarkersABAndCOnlyAAndBAreUsed) {
    eng::Object* a = Point(1);
    eng::Object* b = Point(2);
    Point(3);
    std::set<float> xs;
    // The pick varies from call to call, so many calls are made to see both usable points and to
    // show that the last one, at x = 3, never comes up.
    for (int i = 0; i < 40; ++i) {
        Unit* u = zone->SpawnEnemy();
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->object().parent(), nullptr);  // not under the unit container: uncounted
        xs.insert(u->transform().position().x);
    }
    EXPECT_EQ(xs, (std::set<float>{1, 2}));
    EXPECT_EQ(zone->SpawnEnemy()->attributes->name, "BaoTu");
    std::set<eng::Object*> night;
    // The night point follows the same rule: it is picked anew on each entry, and the last marker
    // is left out.
    for (int i = 0; i < 30; ++i) {
        Enter();
        night.insert(bc->nearPosTr.get());
        Leave();
    }
    EXPECT_EQ(night, (std::set<eng::Object*>{a, b}));
}

TEST_F(WaveSpawnerTest, WithoutNearPointsTheZoneSpawnsNothingAndKeepsTheNightPoint) {
    eng::Object* kept = scene.CreateObject("kept");
    // Set beforehand, so a zone that overwrote the night point with nothing would be noticed.
    bc->nearPosTr = kept;
    EXPECT_EQ(zone->SpawnEnemy(), nullptr);
    Enter();
    Play(12);
    EXPECT_EQ(bc->nearPosTr.get(), kept);
    EXPECT_EQ(ZoneFighters(), 0);
    EXPECT_NE(toast->text().find("Entering"), std::string::npos);
}

TEST_F(WaveSpawnerTest, ATemplateTheLibraryDoesNotHoldSendsNoOne) {
    Point(1);
    Point(2);
    zone->enemyIndex = 9;
    // A position missing from the library gives null here and no exception, so the running zone
    // simply goes on without a fighter.
    EXPECT_EQ(zone->SpawnEnemy(), nullptr);
    Enter();
    Play(20);
    EXPECT_EQ(ZoneFighters(), 0);
}

TEST_F(WaveSpawnerTest, WithItsFlagOffTheZoneGreetsAndTakesLeaveButSendsNoOne) {
    eng::Object* a = Point(1);
    Point(2);
    // The flag stops only the fighters. The night point, the greeting and the farewell do not
    // depend on it.
    zone->hasEm = false;
    Enter();
    EXPECT_EQ(bc->nearPosTr.get(), a);
    Play(2.05f);
    EXPECT_NE(toast->text().find("Entering: The Ford"), std::string::npos);
    Play(20);
    EXPECT_EQ(ZoneFighters(), 0);
    Leave();
    EXPECT_NE(toast->text().find("Leaving: The Ford"), std::string::npos);
}

TEST_F(WaveSpawnerTest, OtherUnitsNeitherGreetNorWake) {
    Point(1);
    Unit* bandit = bc->SpawnEnemy(0, false);
    // The bandit gets a real entity collider, so the zone has to tell it from the hero by its unit
    // and not by a missing collider.
    bandit->entityCollider = &bandit->object().AddComponent<eng::BoxCollider>();
    zone->OnTriggerEnter(bandit->entityCollider.get());
    Play(3);
    EXPECT_EQ(toast->text(), "");
    EXPECT_FALSE(zone->awake);
}

TEST(ShipTimerTest, TheFirstArrivalAfterTenSecondsThenEveryFortyFive) {
    // There is no fixture here, so the registry and the clock are reset by hand to drop what
    // earlier tests left.
    PlayerRegistry::ResetInstance();
    eng::Time::Reset();
    eng::Scene scene;
    auto& timer = scene.CreateObject("ship")->AddComponent<ShipTimer>();
    timer.playerId = 1;
    std::vector<int> at;
    // 110 seconds hold the arrivals at 10, 55 and 100 and end before the one at 145.
    for (int frame = 1; frame <= 60 * 110; ++frame) {
        scene.Step(1.0f / 60);
        // The list grows by one whenever the counter is ahead of it, so each entry is the frame of
        // one arrival.
        if (timer.arrivals > int(at.size())) at.push_back(frame);
    }
    EXPECT_EQ(timer.side.get(), PlayerRegistry::GetInstance().GetPlayers()[1].get());
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0] / 60.0, 10, 0.05);
    EXPECT_NEAR((at[1] - at[0]) / 60.0, 45, 0.05);
    EXPECT_NEAR((at[2] - at[1]) / 60.0, 45, 0.05);
}

}  // namespace
