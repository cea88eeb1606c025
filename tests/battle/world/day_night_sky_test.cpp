// The sky's day: when the time of day turns, what it announces, what it tints and heals.
#include "battle/world/day_night_sky.hpp"

#include <gtest/gtest.h>

#include "core/balance_config.hpp"
#include "core/game_util.hpp"
#include "skills/perks/perk_system.hpp"
#include "world_fixture.hpp"

namespace {

// Drives the sky's cycle by calling Step by hand and watching phase, progress and skyRealStatus.
// The status turns to 1 (evening) during phase 0, to 2 (night) during phase 1 and to 0 (morning)
// during phase 2, after which phase 0 starts again from progress 0. The fixture holds the time
// scale at 0, so the sky does not step by itself. Tests that need a later time of day must finish
// the phases before it in order.
class DayNightSkyTest : public world_testing::WorldTest {
  protected:
    // All the sky's fields are wired before the first frame, because that is when it gathers its
    // tint targets from the places.
    DayNightSkyTest() {
        hero = &Body(0, 100, 100, "hero");
        MakeHero(*hero);
        eng::Object* o = scene.CreateObject("Sky");
        sky = &o->AddComponent<DayNightSky>();
        sky->sky = &scene.CreateObject("band", o)->AddComponent<eng::SpriteRenderer>();
        sky->sun1 = scene.CreateObject("sun1", o);
        sky->sun2 = scene.CreateObject("sun2", o);
        sky->moon = scene.CreateObject("moon", o);
        places = scene.CreateObject("Places");
        eng::Object* place = scene.CreateObject("Place0", places);
        ground = &scene.CreateObject("Earth_0", place)->AddComponent<eng::SpriteRenderer>();
        both = &scene.CreateObject("earth_grass_1", place)->AddComponent<eng::SpriteRenderer>();
        other = &scene.CreateObject("lantern", place)->AddComponent<eng::SpriteRenderer>();
        sky->placeTr = places;
        eng::Time::timeScale = 0;  // the steps are driven by hand unless a test says else
        Frames(1);
    }
    // Steps until the time of day changes; the number of steps it took within the phase.
    int StepsToStatus(int status) {
        // A positive result means the status turned inside the phase; a negative one means the
        // phase changed on the same step. Zero means it did not turn within 99 steps, so a test
        // expecting a positive count fails in both other cases.
        for (int n = 1; n < 100; ++n) {
            const int phase = sky->phase;
            sky->Step();
            if (sky->skyRealStatus == status) return phase == sky->phase ? n : -n;
        }
        return 0;
    }
    // Steps until the phase ends.
    void FinishPhase() {
        // Leaves the sky at the start of the next phase, with the step that ended the old one
        // already taken.
        const int phase = sky->phase;
        while (sky->phase == phase) sky->Step();
    }
    DayNightSky* sky = nullptr;
    eng::Object* places = nullptr;
    eng::SpriteRenderer *ground = nullptr, *both = nullptr, *other = nullptr;
    Unit* hero = nullptr;
};

TEST_F(DayNightSkyTest, TheBattleOpensAtDuskAndTheFirstEveningIsSilent) {
    EXPECT_EQ(sky->progress, 0.6f);
    sky->Step();
    EXPECT_EQ(sky->skyRealStatus, 1);
    EXPECT_TRUE(mainToast->text().empty());
    EXPECT_FALSE(sky->sun1->activeSelf());
    EXPECT_TRUE(sky->sun2->activeSelf());
    EXPECT_EQ(sky->sky->color(), GameUtil::ColorFromBytes(255, 210, 196, 1));
    // Starts at 1 for the step already taken above. The phase opens at 0.6 and takes 21 steps,
    // against 51 from progress 0, so the late start skips 30.
    int steps = 1;
    while (sky->phase == 0) {
        sky->Step();
        ++steps;
    }
    EXPECT_EQ(steps, 21);
}

TEST_F(DayNightSkyTest, TheTimeOfDayTurnsAtTheCountedSteps) {
    FinishPhase();
    EXPECT_EQ(StepsToStatus(2), 16);
    EXPECT_NE(mainToast->text().find("Deep night"), std::string::npos) << mainToast->text();
    EXPECT_TRUE(sky->moon->activeSelf());
    EXPECT_FALSE(sky->sun2->activeSelf());
    FinishPhase();
    EXPECT_EQ(StepsToStatus(0), 16);
    EXPECT_NE(mainToast->text().find("Dawn"), std::string::npos) << mainToast->text();
    EXPECT_TRUE(sky->sun1->activeSelf());
    FinishPhase();
    EXPECT_EQ(sky->progress, 0.0f);
    // Clears the dawn text, so the check below can only pass on a newly announced evening.
    mainToast->SetText("");
    // From progress 0 the evening comes on step 31, at the 0.6 where the battle's first phase
    // opens.
    EXPECT_EQ(StepsToStatus(1), 31);
    EXPECT_EQ(mainToast->text(), "Night falls") << "every later evening is announced";
    int steps = 31;
    while (sky->phase == 0) {
        sky->Step();
        ++steps;
    }
    EXPECT_EQ(steps, 51);
    EXPECT_EQ(mainToast->color(), GameUtil::ColorFromBytes(153, 235, 255, 1));
}

TEST_F(DayNightSkyTest, StepsComeEveryTwoRealSecondsAndAPauseFreezesThem) {
    BalanceConfig::gameSpeed = 1.8f;
    eng::Time::timeScale = 1.8f;
    Frames(1);
    EXPECT_EQ(sky->skyRealStatus, 1) << "the first step comes at the first update";
    const float progress = sky->progress;
    // Together with the first frame this makes 120, so the next step is just about due. Counted in
    // game time at 1.8 it would have come after about 67 frames.
    Frames(119);
    EXPECT_EQ(sky->progress, progress);
    Frames(3);
    EXPECT_GT(sky->progress, progress);
    eng::Time::timeScale = 0;
    const float paused = sky->progress;
    Frames(2000);
    EXPECT_EQ(sky->progress, paused);
}

// The heal is a quarter of the maximum: 50 + 100 / 4 = 75. At full health the next morning adds
// nothing above 100.
TEST_F(DayNightSkyTest, EveryMorningHealsAQuarter) {
    hero->attributes->maxHpBase = 100;
    hero->attributes->hp = 50;
    FinishPhase();
    FinishPhase();
    StepsToStatus(0);
    EXPECT_EQ(hero->attributes->GetHp(), 75);
    hero->attributes->hp = 100;
    // Three phases this time, since the sky is still in the morning phase and has to pass through
    // evening and night again.
    FinishPhase();
    FinishPhase();
    FinishPhase();
    StepsToStatus(0);
    EXPECT_EQ(hero->attributes->GetHp(), 100);
}

// Bit 1 shortens the external tick from the evening on and bit 2 the inner tick from the night on,
// each to 0.6 * 1.8 = 1.08. The inner tick is therefore still 1.8 after the first step, whatever
// the mask.
TEST_F(DayNightSkyTest, TickLengthsByPerkBit) {
    struct Case {
        int worldMask;
        float external, inner;
    };
    const float fast = 0.6f * 1.8f;
    const Case cases[] = {{0, 1.8f, 1.8f}, {1, fast, 1.8f}, {2, 1.8f, fast}, {3, fast, fast}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.worldMask);
        // The ticks are static, so they are reset for each mask, and the sky is put back to its
        // opening state.
        BalanceConfig::ResetToDefaults();
        sky->phase = 0;
        sky->progress = 0.6f;
        sky->skyRealStatus = 0;
        PerkSystem::GetInstance().worldMask = c.worldMask;
        sky->Step();
        EXPECT_EQ(BalanceConfig::externalTick, c.external);
        EXPECT_EQ(BalanceConfig::innerTick, 1.8f);
        FinishPhase();
        StepsToStatus(2);
        EXPECT_EQ(BalanceConfig::innerTick, c.inner);
        FinishPhase();
        StepsToStatus(0);
        EXPECT_EQ(BalanceConfig::externalTick, c.external) << "a morning does not give them back";
        EXPECT_EQ(BalanceConfig::innerTick, c.inner);
    }
}

// The second sky has no places of its own, and finding the same three targets shows it took the
// battle's.
TEST_F(DayNightSkyTest, WithoutItsOwnPlacesItTintsTheBattlesPlaces) {
    battle->placeTr = places;
    auto& second = scene.CreateObject("second sky")->AddComponent<DayNightSky>();
    Frames(1);
    EXPECT_EQ(second.tintTargets.size(), 3u);
}

// The sprite listed twice must still end with the same colour as the one listed once, so a tint
// must not build up when it is applied again.
TEST_F(DayNightSkyTest, GroundNamesAreTintedAndOneMatchingBothPrefixesTwice) {
    ASSERT_EQ(sky->tintTargets.size(), 3u);
    EXPECT_EQ(sky->tintTargets[0].get(), ground);
    EXPECT_EQ(sky->tintTargets[1].get(), both);
    EXPECT_EQ(sky->tintTargets[2].get(), both);
    sky->Step();
    const eng::Color tint = GameUtil::ColorFromBytes(255, 222, 205, 1);
    EXPECT_EQ(ground->color(), tint);
    EXPECT_EQ(both->color(), tint);
    EXPECT_EQ(other->color(), eng::Color::White());
}

TEST_F(DayNightSkyTest, AColouredGroundKeepsItsColourUnderTheTint) {
    eng::Object* place = places->Child(0);
    auto* earth = &scene.CreateObject("Earth_brown", place)->AddComponent<eng::SpriteRenderer>();
    earth->SetColor({0.5f, 0.4f, 0.2f, 1});
    // A new sky is needed because the fixture's sky gathered its targets before this sprite
    // existed.
    auto& second = scene.CreateObject("second sky")->AddComponent<DayNightSky>();
    second.placeTr = places;
    Frames(1);
    second.SetTint({0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(earth->color(), (eng::Color{0.25f, 0.2f, 0.1f, 1}));
    // A white tint brings the first colour back, so tints multiply the remembered colour (0.4 *
    // 0.5 = 0.2) and not the one currently shown.
    second.SetTint(eng::Color::White());
    EXPECT_EQ(earth->color(), (eng::Color{0.5f, 0.4f, 0.2f, 1}));
}

}  // namespace
