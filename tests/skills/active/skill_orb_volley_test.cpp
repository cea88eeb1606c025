// The orb volley: the three orbs riding on the caster's mount, their damage from inner power,
// one launch a second at the nearest enemy within reach, the refused cast while an orb waits,
// and the rhythm over many casts.
#include "skills/active/skill_orb_volley.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "combat/fight_fixture.hpp"
#include "combat/throws/throw_hhuo.hpp"
#include "core/template_library.hpp"
#include "core/unit_attributes.hpp"
#include "engine/core/time.hpp"

namespace {

// Casts the volley through the caster's FSM and steps real frames, then reads the outcome in two
// places: waitingOrbs for orbs not yet launched, and the scene's root objects for those in flight.
// A launch therefore shows as one orb leaving the first and turning up in the second. Units stand
// still with their AI off, so casts come from the test's own calls. The template library must be
// in place before a cast, since the orb's template is looked up there by slot.
class OrbVolleyTest : public fight_testing::FightTest {
  protected:
    OrbVolleyTest() {
        AddPlace({{-100, 0}, {100, 0}});
        BuildPlaces();
        auto& shelf = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        shelf.effects.assign(26, eng::TemplateRef());
        shelf.effects[TemplateLibrary::kHitEffect] = "FxHit";
        shelf.effects[TemplateLibrary::kDeathEffect] = "FxDeath";
        shelf.throws.assign(13, eng::TemplateRef());
        shelf.throws[SkillOrbVolley::kOrbSlot] = "throw_hhuo";
        TemplateLibrary::instance = &shelf;
    }
    Unit& Still(eng::Vec2 at, int side) {
        Unit& u = Walker(at, side);
        Ai(u).SetEnabled(false);
        u.rb->SetGravityScale(0);
        u.attributes->crtBase = 0;
        return u;
    }
    std::shared_ptr<SkillOrbVolley> Volley(Unit& caster) {
        auto s = std::make_shared<SkillOrbVolley>();
        s->Bind(caster);
        // Zeroed after Bind, so that the first TryCastSkill is not held back by a cooldown.
        s->cooldownLeft = 0;
        return s;
    }
    // The orbs in flight.
    std::vector<ThrowHHuo*> Flying() {
        std::vector<ThrowHHuo*> out;
        // Roots are enough: a waiting orb hangs under the caster, while a launched one has no
        // parent.
        for (eng::Object* o : scene.roots())
            if (auto* t = o->GetComponent<ThrowHHuo>(); t && t->isFlying && !o->IsDestroying())
                out.push_back(t);
        return out;
    }
    static int Listed(Unit& caster, const SkillOrbVolley& s) {
        // Compared by address, so another skill in the same list does not count. The result also
        // shows a skill entered twice.
        return static_cast<int>(std::count_if(Fsm(caster).ssks.begin(), Fsm(caster).ssks.end(),
                                              [&](const auto& k) { return k.get() == &s; }));
    }
};

}  // namespace

TEST_F(OrbVolleyTest, ThreeOrbsRideOnTheMountWithDamageFromInnerPower) {
    for (int power : {100, 101}) {
        SCOPED_TRACE(power);
        Unit& caster = Still({0, 0}, 1);
        caster.attributes->SetBaseStats(1000, 10, 0, 0, 0, power, 100);
        caster.actions = {"units/fx_stars", "units/fx_stars", "units/fx_stars"};
        eng::Object* mount = scene.CreateObject(SkillOrbVolley::kMountChild, &caster.object());
        auto s = Volley(caster);
        ASSERT_TRUE(Fsm(caster).TryCastSkill(s, nullptr));
        // The cast succeeds without holding the caster in the skill state; the volley runs on from
        // the FSM's ssks list while orbs wait.
        EXPECT_FALSE(Fsm(caster).IsInSkillState());
        EXPECT_FLOAT_EQ(s->cooldownLeft, 15);
        ASSERT_EQ(s->waitingOrbs.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            ThrowHHuo* orb = s->waitingOrbs[i].get();
            EXPECT_EQ(orb->object().parent(), mount);
            // Both figures fit 1.4 times the inner power: 100 gives 140, and 101 gives 141.4, held
            // as the whole number 141.
            EXPECT_EQ(orb->damage, power == 100 ? 140 : 141);
            EXPECT_EQ(orb->owner.get(), &caster);
            // Rising one above the other.
            EXPECT_NEAR(orb->transform().position().y, caster.GetHeight() * 0.3f * (i + 1), 1e-4f);
        }
        EXPECT_EQ(caster.poseIndex, 2);
        EXPECT_EQ(Listed(caster, *s), 1);
        // They move with the caster.
        const float before = s->waitingOrbs[0]->transform().position().x;
        // No frame runs between the move and the check, so the orbs must follow as children of the
        // mount, not through an update.
        caster.transform().SetPosition({3, 0, 0});
        EXPECT_NEAR(s->waitingOrbs[0]->transform().position().x, before + 3, 1e-4f);
        scene.Destroy(&caster.object());
        Frames(1);
    }
}

TEST_F(OrbVolleyTest, OneASecondAtTheNearestWithinFiftyAndACastWhileOneWaitsIsRefused) {
    Unit& caster = Still({0, 0}, 1);
    Unit& at30 = Still({30, 0}, 0);
    Unit& at45 = Still({-45, 0}, 0);
    Still({50, 0}, 0);
    auto s = Volley(caster);
    ASSERT_TRUE(Fsm(caster).TryCastSkill(s, nullptr));
    // The launch needs slightly more than a second: nothing flies after 60 frames, and one orb
    // does by frame 62.
    Frames(60);
    EXPECT_TRUE(Flying().empty());
    Frames(2);
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_EQ(Flying()[0]->homingTarget.get(), &at30);
    EXPECT_EQ(Flying()[0]->object().parent(), nullptr);
    EXPECT_EQ(s->waitingOrbs.size(), 2u);
    // Refused while an orb waits: nothing spent, nothing restarted.
    s->cooldownLeft = 0;
    EXPECT_FALSE(Fsm(caster).TryCastSkill(s, nullptr));
    EXPECT_FLOAT_EQ(s->cooldownLeft, 0);
    EXPECT_EQ(s->waitingOrbs.size(), 2u);
    // The first foe dies: the next orb goes to the other one.
    scene.Destroy(&at30.object());
    Frames(61);
    std::vector<ThrowHHuo*> flying = Flying();
    ASSERT_FALSE(flying.empty());
    // The first orb may still be in flight, so the number flying is not fixed; the last one found
    // is taken as the newest launch.
    EXPECT_EQ(flying.back()->homingTarget.get(), &at45);
    // It was set to 0 above, so it has been put back to the full 15 while the volley was still
    // running.
    EXPECT_FLOAT_EQ(s->cooldownLeft, 15);
    EXPECT_EQ(s->waitingOrbs.size(), 1u);
}

TEST_F(OrbVolleyTest, NoEnemyInReachKeepsTheOrbsWaitingAndAGoneOrbLeavesTheList) {
    Unit& caster = Still({0, 0}, 1);
    Unit& foe = Still({50, 0}, 0);
    auto s = Volley(caster);
    ASSERT_TRUE(Fsm(caster).TryCastSkill(s, nullptr));
    // Over three seconds, time enough for all three orbs, yet a foe at exactly 50 draws none: the
    // reach excludes its limit.
    Frames(200);
    EXPECT_EQ(s->waitingOrbs.size(), 3u);
    EXPECT_TRUE(Flying().empty());
    // Two orbs are taken away (a trait dispelled them); the last one flies when a foe comes.
    s->waitingOrbs[0]->Dispel();
    s->waitingOrbs[1]->Dispel();
    Frames(1);
    EXPECT_EQ(s->waitingOrbs.size(), 1u);
    foe.transform().SetPosition({20, 0, 0});
    // One full launch interval, whatever time had already built up. With the last orb gone the
    // skill must also leave the FSM's list.
    Frames(62);
    EXPECT_TRUE(s->waitingOrbs.empty());
    EXPECT_EQ(Listed(caster, *s), 0);
}

TEST_F(OrbVolleyTest, OverManyCastsTheLaunchesStayASecondApartAndTheSkillIsListedOnce) {
    Unit& caster = Still({0, 0}, 1);
    Unit& foe = Still({40, 0}, 0);
    // Enough health to outlive every orb, so the volleys never lack a target.
    foe.attributes->SetBaseStats(1000000, 10, 0, 0, 0, 0, 100);
    auto s = Volley(caster);
    std::vector<double> launches;
    int casts = 0;
    std::size_t waitingBefore = 0;
    // The 3600 frames are a ceiling: ten casts of three launches a second apart need about half of
    // them.
    for (int frame = 0; frame < 60 * 60 && casts < 10; ++frame) {
        // The brain tries every frame; a cast succeeds when the cooldown and the orbs allow.
        s->cooldownLeft = 0;
        if (s->waitingOrbs.empty() && Fsm(caster).TryCastSkill(s, nullptr)) ++casts;
        EXPECT_LE(Listed(caster, *s), 1);
        waitingBefore = s->waitingOrbs.size();
        Frames(1);
        // Counted after the cast and again after the frame, so a drop means that this frame
        // launched an orb.
        if (s->waitingOrbs.size() < waitingBefore) launches.push_back(eng::Time::time);
    }
    EXPECT_EQ(casts, 10);
    // The loop ends one frame after the tenth cast, before its orbs fly: nine full volleys of
    // three make 27.
    ASSERT_GE(launches.size(), 27u);
    for (std::size_t i = 1; i < launches.size(); ++i) {
        const double gap = launches[i] - launches[i - 1];
        EXPECT_GT(gap, 1.0);
        EXPECT_LT(gap, 1.0 + 2.5 / 60);
    }
}
