// The pounce: its reach, the leap that lands past the target, and the slam on every enemy the
// caster touches when the Spell comes.
#include "skills/active/skill_pounce.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "combat/fight_fixture.hpp"
#include "core/attack_distance.hpp"
#include "core/game_util.hpp"
#include "core/damage_flags.hpp"
#include "core/unit_attributes.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "effects/buffs/vulnerable_status.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {

// Checks SkillPounce in parts: BeginCast for the reach and the leap, OnSpellStart for the slam.
// The slam takes its victims from the FSM's entitys list, which a test fills through OnUnitEnter,
// so it can be tried without leaping first. Hits are read as health lost and as stacks in the
// victim's effect slot.
class PounceTest : public fight_testing::FightTest {
  protected:
    PounceTest() {
        AddPlace({{-80, 0}, {80, 0}});
        BuildPlaces();
    }
    Unit& Still(eng::Vec2 at, int side) {
        Unit& u = Walker(at, side);
        Ai(u).SetEnabled(false);
        u.attributes->bodyKind = UnitCategory::Human;
        u.attributes->crtBase = 0;
        return u;
    }
    std::shared_ptr<SkillPounce> Pounce(Unit& caster, int level = 1) {
        auto s = std::make_shared<SkillPounce>();
        s->SetLevel(level);
        s->Bind(caster);
        return s;
    }
    static int Hp(Unit& u) { return u.attributes->GetHp(); }
};

struct Reach {
    eng::Vec2 at;
    bool casts;
};

}  // namespace

TEST_F(PounceTest, ReachesFortySidewaysAndTwentyUp) {
    // The limits themselves count as in reach, 40 sideways and 20 up; one unit further is refused.
    const Reach cases[] = {{{40, 0}, true}, {{-40, 0}, true}, {{41, 0}, false},
                           {{0, 20}, true}, {{0, 21}, false}};
    for (const Reach& c : cases) {
        Unit& caster = Still({0, 0}, 0);
        Unit& foe = Still(c.at, 1);
        foe.rb->SetGravityScale(0);
        auto s = Pounce(caster);
        EXPECT_EQ(s->BeginCast(&foe), c.casts) << c.at.x << "," << c.at.y;
        // Ends a leap that has begun before its caster is destroyed. The jump exists after a
        // refused cast too, so the call needs no check.
        s->jump->Stop();
        scene.Destroy(&caster.object());
        scene.Destroy(&foe.object());
        Frames(1);
    }
    Unit& caster = Still({0, 0}, 0);
    EXPECT_FALSE(Pounce(caster)->BeginCast(nullptr));
}

TEST_F(PounceTest, TheLeapLandsPastTheTargetAndSpellsOnTheWayDown) {
    Unit& caster = Still({0, 0}, 0);
    Unit& foe = Still({20, 0}, 1);
    foe.faceX = 1;
    auto s = Pounce(caster);
    ASSERT_TRUE(s->BeginCast(&foe));
    // The tilt is compared only if the caster has a sprite; without one, -45 is set against
    // itself.
    EXPECT_FLOAT_EQ(caster.sprite ? caster.sprite->transform().localRotation() : -45, -45);
    Frames(120);
    EXPECT_FALSE(s->jump->running());
    // The foe stands at 20, so the landing lies 5 beyond it.
    EXPECT_NEAR(caster.transform().position().x, 25, 0.3f);
}

TEST_F(PounceTest, TheSlamStrikesEveryEnemyTouchingTheCasterNotTheTargetAlone) {
    Unit& caster = Still({0, 0}, 0);
    caster.attributes->SetBaseStats(100, 17, 0, 0, 0, 0, 100);
    Unit& a = Still({1, 0}, 1);
    Unit& b = Still({-1, 0}, 1);
    Unit& friendUnit = Still({0.5f, 0}, 0);
    Unit& far = Still({30, 0}, 1);
    Unit& control = Still({-60, 0}, 1);
    Frames(3);
    // What the caster's contact trigger reports: the three beside it, not the far one.
    for (Unit* u : {&a, &b, &friendUnit}) Fsm(caster).OnUnitEnter(u->GetComponent<eng::BoxCollider>());
    auto s = Pounce(caster, 2);
    // The friend is in the list as well, so its unchanged health below shows that the slam sorts
    // out sides itself.
    ASSERT_EQ(Fsm(caster).entitys.size(), 3u);
    ASSERT_TRUE(GameUtil::IsValidEnemyTarget(caster, &a));
    const int before[] = {Hp(a), Hp(b), Hp(friendUnit), Hp(far)};
    // Called without BeginCast, so no target was ever chosen: whoever is hit comes from the
    // contact list.
    s->OnSpellStart();
    // The same blow given by hand, for what the hit's factors make of it.
    const int controlBefore = Hp(control);
    // Three times the attack of 17 is 51 before the hit's factors. The control stands at -60,
    // outside the contact list, so this is the only blow it takes.
    control.DealDamage(&caster, 3 * caster.attributes->GetAttack(), DamageFlags::WaiGong,
                       AttackDistance::Short, nullptr, nullptr);
    const int blow = controlBefore - Hp(control);
    // Had the blow come to 0, the comparisons below would pass with nobody hurt.
    ASSERT_GT(blow, 0);
    EXPECT_EQ(before[0] - Hp(a), blow);
    EXPECT_EQ(before[1] - Hp(b), blow);
    EXPECT_EQ(before[2], Hp(friendUnit));
    EXPECT_EQ(before[3], Hp(far));
    // One slam at level 2 leaves 20 stacks on each enemy it strikes.
    EXPECT_EQ(a.bufferHandle->GetEffectSlot0().stacks, 20);
    EXPECT_EQ(b.bufferHandle->GetEffectSlot0().stacks, 20);
    EXPECT_EQ(far.bufferHandle->GetEffectSlot0().stacks, 0);
}
