// The storm ridge: it wakes when the hero enters, drops on its own timer, and keeps the timer.
#include "battle/world/hazard_zone.hpp"

#include <gtest/gtest.h>

#include "effects/entities/skill_entity.hpp"
#include "world_fixture.hpp"

namespace {

// Drives one HazardZone through its trigger callbacks, its public dropTimer and, where waiting
// would take too long, direct calls of Update. The constructor builds a zone with five drop points
// and two inactive effects, and Body steps a frame, so the zone is past its first frame when a
// test begins. Tests then overwrite dropTimer with a known value and count the dropped objects
// among the scene's roots.
class HazardZoneTest : public world_testing::WorldTest {
  protected:
    static constexpr const char* kBolt = "WorldTestBolt";

    HazardZoneTest() {
        eng::Assets::AddTemplate(
            kBolt,
            eng::Data::Parse(
                R"({"name": "WorldTestBolt", "components": [{"type": "SkillEntity"}]})", "test"));
        eng::Object* o = scene.CreateObject("雷暴山岗");
        zone = &o->AddComponent<HazardZone>();
        // Has to be set before Body steps a frame below: a zone without its template throws on its
        // first frame.
        zone->skPreb = kBolt;
        points = scene.CreateObject("points", o);
        // The points differ in x and share y = 9, so a bolt's height shows that it came from a
        // point and its x tells which one.
        for (float x : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f})
            scene.CreateObject("p", points)->transform().SetPosition({x, 9, 0});
        zone->posTr = points;
        zone->effect1 = scene.CreateObject("cloud", o);
        zone->effect2 = scene.CreateObject("sparks", o);
        zone->effect1->SetActive(false);
        zone->effect2->SetActive(false);
        hero = &Body(0, 100, 100, "hero");
        MakeHero(*hero);
    }
    // Relies on a dropped object being a root that carries the template's name. Objects marked for
    // destruction can still be listed, so they are left out.
    int Bolts() const {
        int n = 0;
        for (eng::Object* o : scene.roots())
            if (o->name() == kBolt && !o->IsDestroying()) ++n;
        return n;
    }
    HazardZone* zone = nullptr;
    eng::Object* points = nullptr;
    Unit* hero = nullptr;
};

TEST_F(HazardZoneTest, TheFirstTimerIsFourToSevenWholeSeconds) {
    for (int i = 0; i < 40; ++i) {
        eng::Object* o = scene.CreateObject("z");
        auto& z = o->AddComponent<HazardZone>();
        z.skPreb = kBolt;
        Frames(1);
        EXPECT_GE(z.dropTimer, 4.0f);
        EXPECT_LE(z.dropTimer, 7.0f);
        // The cast cuts off a fraction: 5.0 stays 5 and passes, 5.4 would become 5 and fail.
        EXPECT_EQ(z.dropTimer, static_cast<float>(static_cast<int>(z.dropTimer)));
    }
}

TEST_F(HazardZoneTest, EnteringWakesItAndATimerOfHalfASecondDropsHalfASecondLater) {
    Frames(1);
    zone->dropTimer = 0.5f;
    zone->OnTriggerEnter(ColliderOf(*hero));
    EXPECT_TRUE(zone->effect1->activeSelf());
    EXPECT_TRUE(zone->effect2->activeSelf());
    EXPECT_NE(toast->text().find("Storm Ridge"), std::string::npos) << toast->text();
    EXPECT_NE(toast->text().find("Entering"), std::string::npos) << toast->text();
    // 29 frames are about 0.483 s, short of the timer; the two that follow bring it to about 0.517
    // s.
    Frames(29);
    EXPECT_EQ(Bolts(), 0);
    Frames(2);  // half a second of frames, give or take the rounding of the sums
    EXPECT_GE(Bolts(), 1);
    ASSERT_TRUE(zone->sk.get());
    EXPECT_EQ(zone->sk->transform().position().y, 9.0f);
    // The drop rolls a new timer of at least 4 s; 3.9 leaves room for frames already taken off it.
    EXPECT_GE(zone->dropTimer, 3.9f);
}

TEST_F(HazardZoneTest, TheTimerWaitsWhileTheHeroIsAway) {
    Frames(1);
    zone->dropTimer = 3.0f;
    zone->OnTriggerEnter(ColliderOf(*hero));
    Frames(60);
    zone->OnTriggerExit(ColliderOf(*hero));
    EXPECT_FALSE(zone->effect1->activeSelf());
    EXPECT_NE(toast->text().find("Leaving"), std::string::npos) << toast->text();
    const float kept = zone->dropTimer;
    EXPECT_NEAR(kept, 2.0f, 0.02f);
    Frames(600);
    EXPECT_EQ(zone->dropTimer, kept);
    EXPECT_EQ(Bolts(), 0);
    zone->OnTriggerEnter(ColliderOf(*hero));
    // 121 frames are just over the 2 s that were kept. A timer rolled anew on entering would need
    // 4 s or more.
    Frames(121);
    EXPECT_GE(Bolts(), 1) << "the first drop after coming back came sooner than 4 s";
}

TEST_F(HazardZoneTest, OtherUnitsChangeNothing) {
    Frames(1);
    Unit& other = Body(1, 100, 100, "bandit");
    const std::string before = toast->text();
    zone->OnTriggerEnter(ColliderOf(other));
    EXPECT_FALSE(zone->effect1->activeSelf());
    zone->OnTriggerEnter(ColliderOf(*hero));
    zone->OnTriggerExit(ColliderOf(other));
    EXPECT_TRUE(zone->effect1->activeSelf());
}

TEST_F(HazardZoneTest, AboutFortyNinePerCentOfTheDropsBringASecondOne) {
    Frames(1);
    zone->OnTriggerEnter(ColliderOf(*hero));
    eng::Random::Seed(2026);
    int doubles = 0;
    for (int i = 0; i < 2000; ++i) {
        const int before = Bolts();
        zone->dropTimer = -0.001f;
        zone->Update();
        const int dropped = Bolts() - before;
        ASSERT_TRUE(dropped == 1 || dropped == 2);
        doubles += dropped == 2;
        if (i % 100 == 99) Frames(1);  // lets the scene take the new objects in now and then
    }
    // 49 % of 2000 is 980; the bounds lie 100 to either side, over four standard deviations (about
    // 22 each).
    EXPECT_GE(doubles, 880);
    EXPECT_LE(doubles, 1080);
}

TEST_F(HazardZoneTest, ASingleDropPointTakesEveryDropAndNoneSkips) {
    Frames(1);
    zone->OnTriggerEnter(ColliderOf(*hero));
    while (points->children().size() > 1) {
        eng::Object* last = points->children().back();
        // Unparenting shortens children() at once, so the loop can end without waiting for the
        // destruction.
        last->SetParent(nullptr);
        scene.Destroy(last);
    }
    for (int i = 0; i < 20; ++i) {
        zone->dropTimer = -1;
        zone->Update();
        EXPECT_EQ(zone->sk->transform().position().x, 1.0f);
    }
    scene.Destroy(points->children().front());
    points->children().front()->SetParent(nullptr);
    // Without points the Update drops nothing but still rolls a new timer, so an empty zone waits
    // its usual time before the next try.
    const int before = Bolts();
    zone->dropTimer = -1;
    zone->Update();
    EXPECT_EQ(Bolts(), before);
    EXPECT_GE(zone->dropTimer, 4.0f);
}

TEST_F(HazardZoneTest, AZoneWithoutItsTemplateIsAnErrorNamingIt) {
    eng::Object* o = scene.CreateObject("Bare Ridge");
    o->AddComponent<HazardZone>();
    try {
        Frames(1);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Bare Ridge"), std::string::npos) << e.what();
    }
}

}  // namespace
