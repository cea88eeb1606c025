// The swallow: the maw grows tenfold over the charge time and ends by itself, pulls by the
// unit's size level, swallows without a death, drops and restores whoever it still holds, ends
// once, and a computer-controlled caster lets go at the full charge.
#include "skills/active/swallow_skill.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "combat/fight_fixture.hpp"
#include "combat/states/drop_state.hpp"
#include "combat/states/skill_state.hpp"
#include "core/message_bus.hpp"
#include "core/template_library.hpp"
#include "core/unit_attributes.hpp"
#include "engine/physics/rigidbody.hpp"

namespace {

// Follows the maw that SwallowSkill opens from growth to shrink, together with the units it
// catches. BeginCast creates it; from then on the maw runs on its own timer, which the skill can
// only cut short through EndCast. Units caught are kept in the maw's pulled list and in their own
// VortexState until they are swallowed or dropped. Since the maw and a swallowed unit are
// destroyed during a test, both are watched through handles, and a listener on the message bus
// counts death notices.
struct DeathCounter {
    int notices = 0;
    void OnMessage(MessageKind kind, const std::any&) {
        if (kind == MessageKind::EntityDead) ++notices;
    }
};

class SwallowTest : public fight_testing::FightTest {
  protected:
    SwallowTest() {
        AddPlace({{-40, 0}, {40, 0}});
        BuildPlaces();
        auto& shelf = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        shelf.skEntitys.assign(SkillEntity::kHorn + 1, eng::TemplateRef());
        shelf.skEntitys[SkillEntity::kSwallow] = "sk_swallow";
        TemplateLibrary::instance = &shelf;
        // Casters with a casting pose.
        AddWalkerTemplate("SwWalker", R"(, "actions": ["units/fight_bandit_idle",
            "units/fight_bandit_idle", "units/fight_bandit_stun"])", "");
        MessageBus::GetInstance().AddListener(
            MessageDelegate::Of<&DeathCounter::OnMessage>(&deaths));
    }
    Unit& Still(eng::Vec2 at, int side) {
        Unit& u = Walker(at, side, 100, false, "SwWalker");
        Ai(u).SetEnabled(false);
        return u;
    }
    std::shared_ptr<SwallowSkill> Skill(Unit& caster) {
        auto s = std::make_shared<SwallowSkill>();
        s->Bind(caster);
        return s;
    }
    static bool OnSide(Unit& u, int side) {
        // The side's own unit list is searched, since a unit can be held by a maw and still belong
        // to its side.
        auto& list =
            PlayerRegistry::GetInstance().GetPlayers()[static_cast<std::size_t>(side)]->GetUnits();
        return std::find(list.begin(), list.end(), &u) != list.end();
    }
    static bool Pulled(Swallow& maw, Unit& u) {
        return std::find(maw.pulled.begin(), maw.pulled.end(), &u) != maw.pulled.end();
    }
    // Steps until the growing maw reaches the unit; whether it did within two seconds.
    bool UntilPulled(eng::Handle<Swallow> maw, Unit& u) {
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            // The handle is tested first because the maw may be gone by the time a frame ends.
            if (maw && Pulled(*maw, u)) return true;
        }
        return false;
    }
    DeathCounter deaths;
};

}  // namespace

TEST_F(SwallowTest, GrowsTenfoldOverTheChargeTimeAndEndsByItself) {
    Unit& caster = Still({0, 0}, 0);
    Frames(2);
    auto s = Skill(caster);
    ASSERT_TRUE(s->BeginCast(nullptr));
    EXPECT_FALSE(s->isReady);
    EXPECT_EQ(caster.poseIndex, SwallowSkill::kCastPose);
    ASSERT_TRUE(s->swallow);
    eng::Handle<Swallow> maw = s->swallow;
    EXPECT_FLOAT_EQ(maw->growTime, 5);
    // Ten further along z than the caster, which sets its depth and not its place on the field.
    EXPECT_FLOAT_EQ(maw->transform().position().z, caster.transform().position().z + 10);
    Frames(150);
    EXPECT_GT(maw->transform().localScale().x, 1.5f);
    EXPECT_LT(maw->transform().localScale().x, 9.5f);
    Frames(149);  // just short of 5 s
    ASSERT_TRUE(maw);
    // Frame 299 of 300: growing evenly from 1 to 10, the scale would be 9.97, inside the
    // tolerance.
    EXPECT_NEAR(maw->transform().localScale().x, 10, 0.05f);
    EXPECT_FALSE(maw->finishing);
    Frames(3);
    ASSERT_TRUE(maw);
    EXPECT_TRUE(maw->finishing);  // the skill never ended it
    // Halfway through a shrink of about one second; 32 frames more see the maw gone.
    Frames(30);
    EXPECT_LT(maw->transform().localScale().x, 9);
    Frames(32);
    EXPECT_FALSE(maw);
}

TEST_F(SwallowTest, ThePullSlowsWithTheSizeLevel) {
    // The force is 20 divided by the weight in whole numbers: 3 gives 6, 20 gives 1, and from 21
    // up nothing is left.
    struct Case {
        int weight, force;
    } cases[] = {{1, 20}, {2, 10}, {3, 6}, {20, 1}, {21, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        Unit& caster = Still({0, 0}, 0);
        Unit& foe = Still({1.6f, 0}, 1);
        foe.attributes->weight = c.weight;
        Frames(2);
        auto s = Skill(caster);
        ASSERT_TRUE(s->BeginCast(nullptr));
        // The foe is just outside the maw at first, so the force can be read only once growth has
        // reached it.
        ASSERT_TRUE(UntilPulled(s->swallow, foe));
        ASSERT_TRUE(Fsm(foe).mVortexState && Fsm(foe).mVortexState->driver);
        EXPECT_EQ(Fsm(foe).mVortexState->driver->force, static_cast<float>(c.force));
        // The maw would outlast its caster by seconds, so it is removed by hand before the next
        // weight is tried.
        s->swallow->scene().Destroy(&s->swallow->object());
        scene.Destroy(&caster.object());
        scene.Destroy(&foe.object());
        Frames(2);
    }
}

TEST_F(SwallowTest, ASwallowedUnitLeavesItsSideAndTheSceneWithoutDying) {
    Unit& caster = Still({0, 0}, 0);
    Unit& foe = Still({1.5f, 0}, 1);
    Frames(2);
    // Shares ownership of the attributes, so the health can still be read after the unit itself is
    // destroyed.
    std::shared_ptr<UnitAttributes> record = foe.attributes;
    const int hp = record->GetHp();
    ASSERT_TRUE(OnSide(foe, 1));
    auto s = Skill(caster);
    ASSERT_TRUE(s->BeginCast(nullptr));
    eng::Handle<Swallow> maw = s->swallow;
    eng::Handle<Unit> swallowed = &foe;
    ASSERT_TRUE(UntilPulled(maw, foe));
    // Being caught does not yet take a unit off its side.
    EXPECT_TRUE(OnSide(foe, 1));
    // Pulled in at 20 a second: in within a few frames.
    Frames(10);
    EXPECT_FALSE(swallowed);
    EXPECT_EQ(record->GetHp(), hp);
    EXPECT_EQ(deaths.notices, 0);
    ASSERT_TRUE(maw);
    // The swallowed unit must be off the list, or the maw's end would try to drop a unit that no
    // longer exists.
    EXPECT_TRUE(maw->pulled.empty());
    // The end drops nobody and raises nothing.
    Frames(400);
    EXPECT_FALSE(maw);
    EXPECT_EQ(deaths.notices, 0);
}

TEST_F(SwallowTest, AUnitThatEnteredAndLeftIsDroppedAtTheEndAndRestored) {
    Unit& caster = Still({0, 0}, 0);
    // Too heavy to be pulled nearer.
    Unit& foe = Still({1.6f, 0}, 1);
    // 20 / 30 is 0 in whole numbers, so the foe is held without moving and cannot be swallowed.
    foe.attributes->weight = 30;
    Frames(2);
    auto s = Skill(caster);
    ASSERT_TRUE(s->BeginCast(nullptr));
    eng::Handle<Swallow> maw = s->swallow;
    ASSERT_TRUE(UntilPulled(maw, foe));
    EXPECT_TRUE(foe.isIgnore);
    // Carried off out of its reach: still held.
    foe.transform().SetPosition({25, 3, 0});
    Frames(30);
    ASSERT_TRUE(maw && Pulled(*maw, foe));
    EXPECT_TRUE(Fsm(foe).HasActiveState<VortexState>());
    Frames(400);  // the maw's 5 s and its shrink
    EXPECT_FALSE(maw);
    EXPECT_FALSE(foe.isDestroy);
    EXPECT_FALSE(Fsm(foe).HasActiveState<VortexState>());
    // From here on, everything that being held can change must be back to normal: protection, the
    // ignore flag, body type, scale and rotation.
    EXPECT_LE(foe.invincibleTime, 0);
    EXPECT_FALSE(foe.isIgnore);
    EXPECT_EQ(foe.rb->bodyType(), eng::Rigidbody::BodyType::Dynamic);
    EXPECT_FLOAT_EQ(foe.transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(foe.transform().localScale().y, 1);
    EXPECT_FLOAT_EQ(foe.transform().localRotation(), 0);
    EXPECT_EQ(deaths.notices, 0);
}

TEST_F(SwallowTest, TheSkillsEndShrinksTheMawOnceAndSteadiesTheCaster) {
    Unit& caster = Still({0, 0}, 0);
    Frames(2);
    // Kept from before the cast, so that any shift of the caster during the charge shows once
    // EndCast has run.
    const eng::Vec3 stood = caster.transform().position();
    auto s = Skill(caster);
    ASSERT_TRUE(s->BeginCast(nullptr));
    eng::Handle<Swallow> maw = s->swallow;
    // One second into the five, so the finish seen below comes from EndCast and not from the maw's
    // timer.
    Frames(60);
    s->EndCast();
    EXPECT_TRUE(s->isReady);
    EXPECT_EQ(caster.poseIndex, 0);
    EXPECT_NEAR(caster.transform().position().x, stood.x, 1e-4f);
    EXPECT_NEAR(caster.transform().position().y, stood.y, 1e-4f);
    ASSERT_TRUE(maw && maw->finishing);
    Frames(30);
    // A second finish (the maw's own timer, the skill again) changes nothing.
    maw->FinishWithShrink();
    s->EndCast();
    // Frame 58 of the shrink, still visible, and gone by 63. Had the second finish restarted it,
    // the maw would have lasted until about frame 90.
    Frames(28);
    EXPECT_TRUE(maw);
    Frames(5);
    EXPECT_FALSE(maw);
}

TEST_F(SwallowTest, AComputerControlledCastReleasesItselfAtTheFullCharge) {
    Unit& caster = Still({0, 0}, 0);
    Frames(2);
    auto s = Skill(caster);
    // The skill is paid for with energy, so TryCastSkill needs the full amount first; the tests
    // that call BeginCast directly skip this.
    s->AddEnergy(static_cast<float>(s->energyNeeded));
    ASSERT_TRUE(Fsm(caster).TryCastSkill(s, nullptr));
    EXPECT_TRUE(Fsm(caster).IsInSkillState());
    eng::Handle<Swallow> maw = s->swallow;
    // Just short of the 300 frames of a full charge; the 15 that follow carry the cast past it.
    Frames(290);
    EXPECT_TRUE(Fsm(caster).IsInSkillState());
    EXPECT_EQ(caster.poseIndex, SwallowSkill::kCastPose);
    Frames(15);
    EXPECT_FALSE(Fsm(caster).IsInSkillState());
    EXPECT_EQ(caster.poseIndex, 0);
    EXPECT_TRUE(s->isReady);
    // The release only starts the shrink, so the maw is still there.
    ASSERT_TRUE(maw);
    EXPECT_TRUE(maw->finishing);
}

TEST_F(SwallowTest, ACancelledCastKeepsItsPoseAndTheMawRunsOut) {
    Unit& caster = Still({0, 0}, 0);
    Frames(2);
    auto s = Skill(caster);
    s->AddEnergy(static_cast<float>(s->energyNeeded));
    ASSERT_TRUE(Fsm(caster).TryCastSkill(s, nullptr));
    eng::Handle<Swallow> maw = s->swallow;
    Frames(30);
    // Clearing the states does not go through EndCast, which would have reset the pose and set the
    // maw shrinking.
    Fsm(caster).ClearStates();
    EXPECT_FALSE(Fsm(caster).IsInSkillState());
    EXPECT_EQ(caster.poseIndex, SwallowSkill::kCastPose);
    ASSERT_TRUE(maw);
    EXPECT_FALSE(maw->finishing);
    // Frame 310 since the cast: the maw has passed its five seconds and finishes on its own timer,
    // with no skill state behind it.
    Frames(280);
    ASSERT_TRUE(maw);
    EXPECT_TRUE(maw->finishing);
    Frames(65);
    EXPECT_FALSE(maw);
}
