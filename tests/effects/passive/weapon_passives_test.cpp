// The weapon passives on their weapon's strikes: only hits credited to themselves, with the
// draws scripted where a table of cases needs them (the attacker's critical roll comes first,
// then the passive's own).
#include <gtest/gtest.h>

#include <cmath>

#include "combat/states/dizzy_state.hpp"
#include "combat/states/fly_by_hit_state.hpp"
#include "combat/throws/throw.hpp"
#include "combat/weapons/weapon_fixture.hpp"
#include "core/damage_flags.hpp"
#include "core/template_library.hpp"
#include "effects/passive/skill_bbfj.hpp"
#include "effects/passive/skill_dun_chong.hpp"
#include "effects/passive/skill_fan.hpp"
#include "effects/passive/skill_lightning_chain.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/physics/rigidbody.hpp"

namespace {

// Notes every hit the unit is offered, before its defence.
class Seen : public PassiveSkill {
  public:
    // The amount is what reaches the target's own hook, so whatever the attacker's passives have
    // already added is in it: the shove's strike of 10 is noted as 30.
    struct Hit {
        int amount, flags;
        AttackDistance distance;
    };
    // Kept in order of arrival at OnHit, which is not the order of the strikes. A gust dealt while
    // its strike is still being worked out is noted ahead of that strike.
    std::vector<Hit> hits;
    // Returns the amount unchanged, so watching a target does not alter the damage it takes.
    int OnHit(Unit*, int amount, int flags, AttackDistance distance, Skill*) override {
        hits.push_back({amount, flags, distance});
        return amount;
    }
};

// Builds the library of effects, throws and sounds that the passives look up by index, and one
// weapon template for each mix of passives. A test places an Armed owner and a Target, makes it
// strike, then reads the result through HitsOn, Dizzy or the target's state machine.
class WeaponPassiveTest : public weapon_testing::WeaponTest {
  protected:
    static constexpr const char* kGust = "WpTestGust";
    static constexpr const char* kBlade = "WpTestBlade";

    // The templates are registered before the library slots name them. Each list is resized to its
    // highest index plus one, so the death, gust and 15 slots must not lie above kHitEffect: the
    // writes below do not grow the list.
    WeaponPassiveTest() {
        eng::Assets::AddTemplate(kGust, eng::Data::Parse(R"({"name": "WpTestGust"})", "test"));
        eng::Assets::AddTemplate(kBlade, eng::Data::Parse(R"({"name": "WpTestBlade",
            "components": [{"type": "Throw"}]})",
                                                          "test"));
        library = &scene.CreateObject("library")->AddComponent<TemplateLibrary>();
        library->effects.resize(TemplateLibrary::kHitEffect + 1);
        library->effects[TemplateLibrary::kDeathEffect] = kGust;
        library->effects[TemplateLibrary::kHitEffect] = kGust;
        library->effects[SkillFan::kGustEffect] = kGust;
        library->effects[15] = kGust;  // the dazed stars
        library->throws.resize(SkillBBFJ::kBladeThrow + 1);
        library->throws[SkillBBFJ::kBladeThrow] = kBlade;
        library->audios.resize(TemplateLibrary::kHurtAudio + 1);
        library->audios[TemplateLibrary::kHurtAudio] =
            &scene.CreateObject("hurt")->AddComponent<eng::AudioSource>();
        // The skTypes numbers choose the passives: 24 gives SkillLightningChain, 25 SkillFan, 31
        // SkillBBFJ and 33 SkillDunChong. Their order counts here, since this weapon lists the fan
        // before the chain and its test depends on which comes first.
        AddOwnerTemplate("WpFanChain", "Weapon", "wp_jian_attack", R"(, "skTypes": [25, 24])");
        AddOwnerTemplate("WpChain", "Weapon", "wp_jian_attack", R"(, "skTypes": [24])");
        AddOwnerTemplate("WpFan", "Weapon", "wp_jian_attack", R"(, "skTypes": [25])");
        AddOwnerTemplate("WpDun", "Weapon", "wp_jian_attack", R"(, "skTypes": [33])");
        AddOwnerTemplate("WpBlade", "Weapon", "wp_jian_attack", R"(, "skTypes": [31])");
    }
    // Scripted draws are static and would outlive the fixture, so any left over are dropped before
    // the next test starts.
    ~WeaponPassiveTest() override { eng::Random::ClearScript(); }

    // A target that notes its hits, with no critical hits and no dodge of its own.
    Unit& Target(eng::Vec2 at, int stability = 0, int side = 1) {
        Unit& u = Place("WtTarget", at, side);
        u.attributes->stability = stability;
        auto seen = std::make_shared<Seen>();
        // Binding sets the recorder's owner, which HitsOn compares to find the right list.
        seen->Bind(u);
        seen_.push_back(seen);
        return u;
    }
    Unit& Armed(const char* templ, eng::Vec2 at = {0, 0}, int side = 0) {
        Unit& u = Place(templ, at, side);
        // With no base chance, a first draw of 99 is not critical. Tests that want a critical hit
        // raise this to 100 and script a 0.
        u.attributes->crtBase = 0;
        return u;
    }
    // The reference points into the recorder that the fixture holds, so hits that arrive later
    // show through it. A unit without a recorder gets a shared empty list.
    const std::vector<Seen::Hit>& HitsOn(Unit& u) {
        for (const auto& s : seen_)
            if (s->owner.get() == &u) return s->hits;
        static const std::vector<Seen::Hit> none;
        return none;
    }
    // Matches by dynamic type in the order the unit holds its passives, and gives null when there
    // is none, so callers assert the result before using it.
    template <class T>
    static T* First(Unit& owner) {
        for (const auto& p : owner.psvSkills)
            if (auto* t = dynamic_cast<T*>(p.get())) return t;
        return nullptr;
    }
    // Searches the whole state list, so a stun is found even when another state sits beside it.
    // Null means that no stun was given.
    static DizzyState* Dizzy(Unit& u) {
        for (UnitState* s : u.GetFSM()->stateList)
            if (auto* d = dynamic_cast<DizzyState*>(s)) return d;
        return nullptr;
    }
    // One hit of 10 on the damage road, credited to the skill, with the draws scripted.
    static void Strike(Unit& owner, Unit& target, Skill* skill, std::deque<double> draws,
                       int flags = DamageFlags::WaiGong) {
        // The script is used up in the order the draws are made. NoDodge is added to whatever
        // flags come in, and the scripts hold no entry for a dodge.
        eng::Random::Script(std::move(draws));
        target.DealDamage(&owner, 10, flags | DamageFlags::NoDodge, AttackDistance::Short, skill,
                          &owner);
        // A passive that stops early leaves draws unused, as in the cases without credit; clearing
        // keeps them out of the next strike.
        eng::Random::ClearScript();
    }

    TemplateLibrary* library = nullptr;

  private:
    std::vector<std::shared_ptr<Seen>> seen_;
};

// The weapon fights by itself here with unscripted draws, so the counts are checked against bounds
// and not exact numbers.
TEST_F(WeaponPassiveTest, AWeaponWhoseFirstSkillIsTheFanNeverStunsWithItsSecond) {
    Unit& owner = Armed("WpFanChain");
    owner.attributes->SetBaseStats(1000, 20, 0, 0, 100, 50, 100);
    ASSERT_EQ(WeaponOf(owner).weaponSkills.size(), 2u);
    Unit& target = Target({2.5f, 0}, 0);
    target.attributes->SetBaseStats(100000, 0, 0, 0, 0, 0, 0);
    int strikes = 0, gusts = 0;
    for (int i = 0; i < 1200; ++i) {
        Frames(1);
        // Checked on every frame, since a stun that ran out before the loop ended would go
        // unnoticed afterwards.
        ASSERT_FALSE(target.GetFSM()->HasState<DizzyState>()) << "frame " << i;
        // The thrown target comes back to be struck again.
        if (target.GetFSM()->HasState<FlyByHitState>()) MoveTo(target, {2.5f, 0});
    }
    // Strikes arrive as Short and gusts as Continue, so the distance alone tells the two apart.
    // Each comparison adds 0 or 1 to its count.
    for (const auto& h : HitsOn(target)) {
        strikes += h.distance == AttackDistance::Short;
        gusts += h.distance == AttackDistance::Continue;
    }
    EXPECT_GT(strikes, 5);
    // The fan itself acts on about half of them.
    EXPECT_GT(gusts, 0);
    EXPECT_LT(gusts, strikes);
}

TEST_F(WeaponPassiveTest, TheStunNeedsItsOwnHitAGoodRollAndADrawAboveStability) {
    Unit& owner = Armed("WpChain");
    auto* chain = First<SkillLightningChain>(owner);
    ASSERT_NE(chain, nullptr);
    struct Case {
        int stability;
        bool credited;
        double roll, c;
        float stun;  // 0: none
    };
    // Both limits are strict. A roll of 51 passes and 50 does not; then the second draw has to
    // exceed the stability, so 61 against 60 stuns for 4 while 60 against 60 does nothing. The row
    // without credit has winning draws, which leaves the missing credit as the reason for no stun.
    const Case cases[] = {
        {124, true, 99, 124, 0}, {0, true, 51, 0, 0},    {0, true, 51, 1, 4},
        {0, true, 50, 124, 0},   {0, false, 99, 124, 0}, {60, true, 80, 61, 4},
        {60, true, 80, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.stability << " " << c.credited << " " << c.roll << " " << c.c);
        // A fresh target for each case, because a stun from an earlier one would still be in its
        // state list. No frame runs in this test, so the remaining time is read whole.
        Unit& target = Target({30, 0}, c.stability);
        Strike(owner, target, c.credited ? chain : nullptr, {99, c.roll, c.c});
        DizzyState* d = Dizzy(target);
        if (c.stun == 0) {
            EXPECT_EQ(d, nullptr);
        } else {
            ASSERT_NE(d, nullptr);
            EXPECT_FLOAT_EQ(d->remaining, c.stun);
        }
    }
    // A boss body shakes it off in half the time; a configured boss keeps a human body.
    Unit& boss = Target({30, 0}, 0);
    // The body kind is what halves the time: 99 and 124 win both draws against stability 0, and 4
    // becomes 2.
    boss.attributes->bodyKind = UnitCategory::Boss;
    Strike(owner, boss, chain, {99, 99, 124});
    ASSERT_NE(Dizzy(boss), nullptr);
    EXPECT_FLOAT_EQ(Dizzy(boss)->remaining, 2);
}

TEST_F(WeaponPassiveTest, TheGustHitsWithInnerPowerAndThrowsOnlyWhenTheDrawBeatsStability) {
    Unit& owner = Armed("WpFan");
    owner.attributes->SetBaseStats(1000, 20, 0, 0, 100, 51, 100);
    owner.attributes->crtBase = 0;
    auto* fan = First<SkillFan>(owner);
    ASSERT_NE(fan, nullptr);
    struct Case {
        bool building;
        double roll, d;
        bool gust, thrown;
    };
    // The fan needs a roll above 50, and the throw a draw above the target's stability of 30: 31
    // throws, 30 does not. The building gets no gust even with 99 on both.
    const Case cases[] = {{false, 51, 31, true, true},
                          {false, 51, 30, true, false},
                          {false, 50, 99, false, false},
                          {true, 99, 99, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.building << " " << c.roll << " " << c.d);
        Unit& target = Target({30, 0}, 30);
        if (c.building) target.attributes->category = UnitCategory::Build;
        // Critical roll, the fan's roll, the gust's own critical roll, the throw's draw.
        Strike(owner, target, fan, {99, c.roll, 99, c.d});
        const auto& hits = HitsOn(target);
        // The gust is dealt while the strike is still under way, so it stands at index 0 and the
        // strike that caused it at index 1.
        ASSERT_EQ(hits.size(), c.gust ? 2u : 1u);
        if (c.gust) {
            // The second hit runs the road by itself: 0.8 × 51, truncated.
            EXPECT_EQ(hits[0].amount, 40);
            EXPECT_EQ(hits[0].flags & DamageFlags::NeiGong, DamageFlags::NeiGong);
            EXPECT_EQ(hits[0].distance, AttackDistance::Continue);
        }
        EXPECT_EQ(target.GetFSM()->HasState<FlyByHitState>(), c.thrown);
    }
    // Hits of other sources pass the fan by.
    Unit& other = Target({30, 0}, 0);
    // Rolls of 99 against stability 0 would pass both limits, so the missing credit alone keeps
    // this at one hit.
    Strike(owner, other, nullptr, {99, 99, 99, 99});
    EXPECT_EQ(HitsOn(other).size(), 1u);
}

TEST_F(WeaponPassiveTest, TheShoveAddsHalfTheDefenceAndPushesAwayButNotABuilding) {
    Unit& owner = Armed("WpDun", {0, 0});
    auto* shove = First<SkillDunChong>(owner);
    ASSERT_NE(shove, nullptr);
    // The owner stands at the origin, so a target on either side shows that the push follows the
    // direction to the target.
    for (float x : {3.0f, -3.0f}) {
        for (bool building : {false, true}) {
            SCOPED_TRACE(testing::Message() << x << " " << building);
            Unit& target = Target({x, 0});
            target.attributes->SetBaseStats(1000, 0, 41, 0, 0, 0, 0);
            if (building) target.attributes->category = UnitCategory::Build;
            // A dynamic body can be pushed, and without gravity the velocity read a frame later
            // holds no fall.
            target.rb->SetBodyType(eng::Rigidbody::BodyType::Dynamic);
            target.rb->SetGravityScale(0);
            Strike(owner, target, shove, {99});
            ASSERT_EQ(HitsOn(target).size(), 1u);
            // Half of the defence of 41 is 20 after truncation, added to the strike's 10. A
            // building takes this bonus as well; it is spared the push alone.
            EXPECT_EQ(HitsOn(target)[0].amount, 10 + 20);
            Frames(1);
            const eng::Vec2 v = target.rb->velocity();
            if (building) {
                EXPECT_FLOAT_EQ(v.x, 0);
                EXPECT_FLOAT_EQ(v.y, 0);
            } else {
                EXPECT_GT(v.x * x, 0);  // away from the owner
                // The push rises 15 for every 25 sideways, a ratio of 0.6. The absolute value lets
                // the same check serve a push to the left.
                EXPECT_NEAR(v.y / std::fabs(v.x), 15.0f / 25.0f, 0.02f);
            }
            // Hits of other sources pass it by.
            Strike(owner, target, nullptr, {99});
            EXPECT_EQ(HitsOn(target).back().amount, 10);
            // Removed before the next round, which places another target on the same spot or
            // across from it.
            scene.Destroy(&target.object());
            Frames(1);
        }
    }
}

TEST_F(WeaponPassiveTest, TheBladeFindsFreeEnemiesStrictlyInsideItsBox) {
    Unit& owner = Armed("WpBlade", {0, 0});
    auto* blade = First<SkillBBFJ>(owner);
    ASSERT_NE(blade, nullptr);
    // The units sit on both sides of the limits: 79.9 across is in and 80 is out, 39.5 up is in
    // and 40 is out.
    Unit& inside = Target({79.9f, 0});
    Target({80, 0});
    Target({0, 40});
    Unit& up = Target({-10, 39.5f});
    Unit& dazed = Target({5, 0});
    dazed.GetFSM()->EnterDizzyState(10);
    Target({5, 0}, 0, 0);  // a friend
    Frames(1);
    blade->CollectTargets(SkillBBFJ::kRangeX, SkillBBFJ::kRangeY, true);
    ASSERT_EQ(blade->targets.size(), 2u);
    EXPECT_EQ(blade->targets[0].get(), &inside);
    EXPECT_EQ(blade->targets[1].get(), &up);
    // Without the last flag the dazed enemy counts too. The list is rebuilt on each call, giving 3
    // and not 2 + 3.
    blade->CollectTargets(SkillBBFJ::kRangeX, SkillBBFJ::kRangeY, false);
    EXPECT_EQ(blade->targets.size(), 3u);
}

TEST_F(WeaponPassiveTest, TheBladeFliesOnlyOnCriticalHitsOfItsOwn) {
    Unit& owner = Armed("WpBlade", {0, 0});
    owner.attributes->SetBaseStats(1000, 33, 0, 0, 100, 0, 100);
    owner.attributes->crtBase = 100;
    auto* blade = First<SkillBBFJ>(owner);
    Unit& target = Target({3, 0});
    // Counts launched blades by their object name among the scene roots, leaving out those already
    // being destroyed.
    auto blades = [&] {
        int n = 0;
        for (eng::Object* o : scene.roots())
            if (o->name() == kBlade && !o->IsDestroying()) ++n;
        return n;
    };
    // Not critical, or not its own: nothing.
    owner.attributes->crtBase = 0;
    Strike(owner, target, blade, {99, 0});
    owner.attributes->crtBase = 100;
    // A critical hit this time, with a first draw of 0 against a chance of 100, but credited to no
    // skill.
    Strike(owner, target, nullptr, {0, 0});
    EXPECT_EQ(blades(), 0);
    // Critical and its own: one blade, 10 above the owner, for the owner's attack.
    Strike(owner, target, blade, {0, 0});
    ASSERT_EQ(blades(), 1);
    for (eng::Object* o : scene.roots())
        if (o->name() == kBlade) {
            // The blade carries the owner's attack, not the 10 of the strike that set it off.
            EXPECT_EQ(o->GetComponent<Throw>()->damage, owner.attributes->GetAttack());
            EXPECT_EQ(o->GetComponent<Throw>()->owner.get(), &owner);
        }
}

TEST_F(WeaponPassiveTest, AnOwnerOnTheThirdSideFindsNoTargetsAndLaunchesNothing) {
    Unit& owner = Armed("WpBlade", {0, 0}, 2);
    auto* blade = First<SkillBBFJ>(owner);
    ASSERT_NE(blade, nullptr);
    Target({3, 0}, 0, 0);
    Target({3, 0}, 0, 1);
    Frames(1);
    // Passing false lets dazed units in as well, so the widest search still comes back empty for
    // side 2, with units of sides 0 and 1 well within range.
    blade->CollectTargets(SkillBBFJ::kRangeX, SkillBBFJ::kRangeY, false);
    EXPECT_TRUE(blade->targets.empty());
}

}  // namespace
