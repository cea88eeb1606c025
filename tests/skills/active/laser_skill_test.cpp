// The laser skill: no target no cast, the beam aimed where the target stood when the cast
// began, its ticks in real time at the battle's speeds, and a cast that ends before firing.
#include "skills/active/laser_skill.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "combat/fight_fixture.hpp"
#include "core/balance_config.hpp"
#include "core/template_library.hpp"
#include "core/unit_attributes.hpp"
#include "engine/core/time.hpp"

namespace {

// These tests call BeginCast, OnSpellStart and EndCast on the skill directly, with no state
// machine or Spell clip between, so each test decides when the beam fires and when the cast stops.
// The fixture lays one flat ground line and puts a template library in the shared instance for the
// skill to spawn its beam from. Game speed and time scale are global too, so the destructor puts
// them back for the tests that follow.
class LaserSkillTest : public fight_testing::FightTest {
  protected:
    LaserSkillTest() {
        AddPlace({{-60, 0}, {60, 0}});
        BuildPlaces();
        auto& shelf = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        // Slots up to kHorn exist but stay blank; the laser's is the only one these tests fill.
        shelf.skEntitys.assign(SkillEntity::kHorn + 1, eng::TemplateRef());
        shelf.skEntitys[SkillEntity::kLaser] = "sk_laser";
        TemplateLibrary::instance = &shelf;
    }
    ~LaserSkillTest() override {
        BalanceConfig::gameSpeed = keptSpeed_;
        eng::Time::timeScale = 1;
    }
    // Read before the constructor body and the test run, so it holds the speed from before the
    // timing test changes it.
    const float keptSpeed_ = BalanceConfig::gameSpeed;
    Unit& Still(eng::Vec2 at, int side) {
        Unit& u = Walker(at, side);
        Ai(u).SetEnabled(false);
        u.attributes->crtBase = 0;
        return u;
    }
    std::shared_ptr<LaserSkill> Skill(Unit& caster) {
        auto s = std::make_shared<LaserSkill>();
        s->Bind(caster);
        return s;
    }
    // Looks at scene roots only and skips objects already marked for destruction, so a beam counts
    // as gone as soon as its removal is asked for.
    int Lasers() {
        int n = 0;
        for (eng::Object* o : scene.roots())
            if (o->GetComponent<Laser>() && !o->IsDestroying()) ++n;
        return n;
    }
    static int Hp(Unit& u) { return u.attributes->GetHp(); }
};

}  // namespace

TEST_F(LaserSkillTest, NoTargetNoCastAndNoBeam) {
    Unit& caster = Still({0, 0}, 0);
    auto s = Skill(caster);
    EXPECT_FALSE(s->BeginCast(nullptr));
    EXPECT_TRUE(s->isReady);
    EXPECT_EQ(Lasers(), 0);
}

TEST_F(LaserSkillTest, AimsWhereTheTargetStoodAtTheCast) {
    Unit& caster = Still({0, 0}, 0);
    caster.faceX = 1;
    Unit& foe = Still({10, 5}, 1);
    // Without gravity the foe keeps its height of 5, which gives the beam a slope to aim along.
    foe.rb->SetGravityScale(0);
    Frames(1);
    const eng::Vec3 stood = foe.transform().position();
    auto s = Skill(caster);
    ASSERT_TRUE(s->BeginCast(&foe));
    EXPECT_FALSE(s->isReady);
    ASSERT_TRUE(s->laser);
    EXPECT_FALSE(s->laser->aimed);
    // Moved after the cast began: the old spot lies about 27 degrees up from the caster, the new
    // one about 63, so a beam that followed the foe would fail below.
    foe.transform().SetPosition({10, 20, 0});
    Frames(5);
    s->OnSpellStart();
    ASSERT_TRUE(s->laser);
    EXPECT_TRUE(s->laser->aimed);
    EXPECT_NEAR(s->laser->aimPoint.x, stood.x, 1e-4f);
    EXPECT_NEAR(s->laser->aimPoint.y, stood.y, 1e-4f);
    // The caster stands at the origin, so the foe's position is also the direction to it; 57.29578
    // turns radians into degrees.
    const float want = std::atan2(stood.y, stood.x) * 57.29578f;
    EXPECT_NEAR(s->laser->transform().rotation(), want, 1e-2f);
    // Steady again where the cast began.
    EXPECT_NEAR(caster.transform().position().x, 0, 1e-4f);
    // A fired beam outlives the cast.
    s->EndCast();
    Frames(1);
    EXPECT_EQ(Lasers(), 1);
}

TEST_F(LaserSkillTest, ACastEndedBeforeItsSpellStartLeavesNoLaser) {
    Unit& caster = Still({0, 0}, 0);
    Unit& foe = Still({10, 0}, 1);
    Frames(1);
    auto s = Skill(caster);
    ASSERT_TRUE(s->BeginCast(&foe));
    Frames(3);
    EXPECT_EQ(Lasers(), 1);
    s->EndCast();
    Frames(1);
    EXPECT_EQ(Lasers(), 0);
}

TEST_F(LaserSkillTest, TicksEveryPointTwoRealSecondsAtTheBattlesSpeeds) {
    for (float speed : {1.8f, 3.6f}) {
        BalanceConfig::gameSpeed = speed;
        eng::Time::timeScale = speed;
        Unit& caster = Still({-20, 0}, 0);
        caster.faceX = 1;
        Unit& foe = Still({-17, 0}, 1);
        // Hit points enough to outlast the whole beam, since ticks are counted by their drops.
        foe.attributes->SetBaseStats(100000, 1, 0, 0, 0, 0, 100);
        foe.attributes->AddHp(100000);
        Frames(1);
        auto s = Skill(caster);
        ASSERT_TRUE(s->BeginCast(&foe));
        s->OnSpellStart();
        eng::Handle<Laser> beam = s->laser;
        int ticks = 0, lastTick = 0, lastHp = Hp(foe);
        // Both start at the opposite of what is expected, so a beam that stops before its 18th or
        // 19th tick fails.
        bool fadingAt18 = true, fadingAt19 = false;
        // The handle turns false once the beam is gone; the frame limit ends the loop if it never
        // goes.
        for (int f = 1; f <= 2000 && beam; ++f) {
            Frames(1);
            if (Hp(foe) >= lastHp) continue;
            ++ticks;
            lastHp = Hp(foe);
            // 0.2 real seconds are twelve frames whatever the speed.
            if (ticks > 1) {
                // A timer in game time would give about 7 frames at 1.8 and 3 at 3.6 instead of
                // 12.
                EXPECT_NEAR(f - lastTick, 12, 1) << speed;
            }
            lastTick = f;
            if (ticks == 18) fadingAt18 = beam->fading;
            if (ticks == 19) fadingAt19 = beam->fading;
        }
        EXPECT_FALSE(fadingAt18) << speed;
        EXPECT_TRUE(fadingAt19) << speed;
        EXPECT_GE(ticks, 19) << speed;
        scene.Destroy(&caster.object());
        scene.Destroy(&foe.object());
        Frames(1);
    }
}
