// Thrown objects: the arc and its miss, a hit on the way, traits that dispel or knock an
// object back, the bullet that strikes everything it meets for five seconds, and the pot that
// bursts on everything touching it.
#include "combat/throws/throw.hpp"

#include <string>

#include "combat/throws/bullet.hpp"
#include "combat/throws/throw_obj.hpp"
#include "core/damage_flags.hpp"
#include "fsm_fixture.hpp"

using namespace fsm_testing;

namespace {

// Answers thrown objects the way the deflecting traits do: dispel (0) or knock back (1).
class ThrowAnswer : public PassiveSkill {
  public:
    explicit ThrowAnswer(int how) : how_(how) {}
    void Tick() override {}
    int OnThrowHit(Throw& t) override {
        if (how_ == 0)
            t.Dispel();
        else
            t.Back();
        return 1;
    }

  private:
    int how_;
};

int CountNamed(const eng::Scene& scene, const std::string& name) {
    int n = 0;
    for (eng::Object* o : scene.roots())
        if (o->name() == name && !o->IsDestroying()) ++n;
    return n;
}

}  // namespace

class ThrowTest : public FsmTest {
  protected:
    // The thrower stands at the origin; its arc peaks about 6.6 up half-way to x = 10.
    Throw* Launch(const char* templateName, Unit& thrower, Unit& target) {
        Throw* t = scene.Instantiate(templateName)->GetComponent<Throw>();
        t->Launch(&thrower, nullptr, &target, true);
        return t;
    }
    static constexpr eng::Vec3 kMidArc{5, 6.6f, 0};
};

TEST_F(ThrowTest, AnArcThatTouchesNobodyLandsAtItsTimeAndEndsThere) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    Fighter foe = MakeFighter(1, {10, 0, 0}, "foe");
    eng::Handle<Throw> knife = Launch("throw_fsm_knife", *hero.unit, *foe.unit);
    // The arc starts at 0.8 of the thrower's height and keeps the aim point it took at launch.
    EXPECT_NEAR(knife->transform().position().y, 3.2f, 1e-4f);
    foe.unit->transform().SetPosition({10, 40, 0});
    Frames(54);
    ASSERT_TRUE(knife);
    EXPECT_EQ(CountNamed(scene, "throw_fsm_spark"), 0);
    Frames(10);
    EXPECT_FALSE(knife);
    ASSERT_EQ(CountNamed(scene, "throw_fsm_spark"), 1);
    eng::Vec3 at = scene.Find("throw_fsm_spark")->transform().position();
    EXPECT_NEAR(at.x, 10, 1e-3f);
    EXPECT_NEAR(at.y, 0, 1e-3f);
    EXPECT_TRUE(foe.log->hits.empty());
    // The spark goes half a second after the landing.
    Frames(35);
    EXPECT_EQ(CountNamed(scene, "throw_fsm_spark"), 0);
}

TEST_F(ThrowTest, AHitOnTheWayDealsTheThrowersInnerPowerOnceAndTheObjectIsGone) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    Fighter foe = MakeFighter(1, {10, 0, 0}, "foe");
    Fighter blocker = MakeFighter(1, kMidArc, "blocker");
    eng::Handle<Throw> knife = Launch("throw_fsm_knife", *hero.unit, *foe.unit);
    for (int i = 0; i < 60 && blocker.log->hits.empty(); ++i) Frames(1);
    // The spark shows where the object was; the object is gone with the frame.
    EXPECT_EQ(CountNamed(scene, "throw_fsm_spark"), 1);
    Frames(1);
    EXPECT_FALSE(knife);
    Frames(90);
    ASSERT_EQ(blocker.log->hits.size(), 1u);
    EXPECT_EQ(blocker.log->hits[0].amount, 9);
    EXPECT_EQ(blocker.log->hits[0].flags, DamageFlags::NeiGong);
    EXPECT_EQ(blocker.log->hits[0].distance, AttackDistance::Far);
    EXPECT_EQ(Hp(blocker), 91);
    EXPECT_LT(blocker.log->hits[0].time, 0.6f);
    EXPECT_TRUE(foe.log->hits.empty());
}

TEST_F(ThrowTest, AnAllyOnTheWayIsPassedThrough) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    Fighter foe = MakeFighter(1, {10, 0, 0}, "foe");
    Fighter mate = MakeFighter(0, kMidArc, "mate");
    Launch("throw_fsm_knife", *hero.unit, *foe.unit);
    Frames(90);
    EXPECT_TRUE(mate.log->hits.empty());
    // The aim point was the foe's feet, so the landing itself finds it there.
    EXPECT_EQ(foe.log->hits.size(), 1u);
}

TEST_F(ThrowTest, DispelledOrKnockedBackObjectsStrikeNothingMore) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    Fighter foe = MakeFighter(1, {10, 0, 0}, "foe");

    // Dispelled in flight: the unit on its way takes nothing.
    {
        Fighter blocker = MakeFighter(1, kMidArc, "blocker");
        eng::Handle<Throw> knife = Launch("throw_fsm_knife", *hero.unit, *foe.unit);
        Frames(10);
        knife->Dispel();
        Frames(80);
        EXPECT_FALSE(knife);
        EXPECT_TRUE(blocker.log->hits.empty());
        scene.Destroy(&blocker.unit->object());
        Frames(1);
    }
    // Dispelled by the struck unit's trait: that blow still lands, nothing after it.
    {
        Fighter blocker = MakeFighter(1, kMidArc, "blocker");
        blocker.unit->psvSkills.push_back(std::make_shared<ThrowAnswer>(0));
        eng::Handle<Throw> orb = Launch("throw_fsm_orb", *hero.unit, *foe.unit);
        Frames(90);
        EXPECT_FALSE(orb);
        EXPECT_EQ(blocker.log->hits.size(), 1u);
        EXPECT_EQ(CountNamed(scene, "throw_fsm_spark"), 0);
        scene.Destroy(&blocker.unit->object());
        Frames(1);
    }
    // Knocked back: the blow lands, the object spins off up and away and goes 4 s later.
    {
        Fighter blocker = MakeFighter(1, kMidArc, "blocker");
        blocker.unit->psvSkills.push_back(std::make_shared<ThrowAnswer>(1));
        eng::Handle<Throw> knife = Launch("throw_fsm_knife", *hero.unit, *foe.unit);
        for (int i = 0; i < 60 && blocker.log->hits.empty(); ++i) Frames(1);
        ASSERT_EQ(blocker.log->hits.size(), 1u);
        ASSERT_TRUE(knife);
        EXPECT_TRUE(knife->isBack);
        const float hitY = knife->transform().position().y;
        knife->Back();  // a second knock changes nothing
        Frames(12);
        EXPECT_GT(knife->transform().position().y, hitY);
        Frames(120);
        EXPECT_TRUE(knife);
        Frames(130);
        EXPECT_FALSE(knife);
        EXPECT_EQ(blocker.log->hits.size(), 1u);
    }
    EXPECT_TRUE(foe.log->hits.empty());
}

TEST_F(ThrowTest, AStraightFlightGoesTheWayItsOwnerFacesForItsDistance) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    hero.unit->SetFaceLeft(true);
    Throw* t = scene.Instantiate("throw_fsm_knife", eng::Vec3{0, 10, 0})->GetComponent<Throw>();
    eng::Handle<Throw> knife = t;
    t->LaunchStraight(hero.unit, 40, 15);
    Frames(60);
    ASSERT_TRUE(knife);
    EXPECT_NEAR(knife->transform().position().x, -15, 0.01f);
    // 40 units at 15 a second: gone on the first frame after about 2.67 s.
    Frames(97);
    EXPECT_TRUE(knife);
    Frames(5);
    EXPECT_FALSE(knife);
}

TEST_F(ThrowTest, ABulletStrikesEveryEnemyItTouchesForFiveSeconds) {
    Fighter hero = MakeFighter(0, {0, 20, 0}, "hero");
    Fighter first = MakeFighter(1, {3, 0, 0}, "first");
    Fighter mate = MakeFighter(0, {6, 0, 0}, "mate");
    Fighter second = MakeFighter(1, {9, 0, 0}, "second");
    Fighter late = MakeFighter(1, {27, 0, 0}, "late");
    Fighter tooLate = MakeFighter(1, {36, 0, 0}, "tooLate");
    // The template moves the bullet at 6 a second to the right.
    Bullet* b = scene.Instantiate("bullet_fsm_shot", eng::Vec3{0, 0, 0})->GetComponent<Bullet>();
    eng::Handle<Bullet> bullet = b;
    b->SetOwner(hero.unit);
    Frames(60 * 2);
    EXPECT_EQ(first.log->hits.size(), 1u);
    EXPECT_EQ(second.log->hits.size(), 1u);
    EXPECT_TRUE(mate.log->hits.empty());
    EXPECT_EQ(CountNamed(scene, "throw_fsm_spark"), 2);
    ASSERT_EQ(first.log->hits.size(), 1u);
    EXPECT_EQ(first.log->hits[0].amount, 7);
    EXPECT_EQ(first.log->hits[0].flags, DamageFlags::WaiGong);
    EXPECT_EQ(first.log->hits[0].distance, AttackDistance::Far);
    Frames(60 * 3 + 5);
    EXPECT_FALSE(bullet);
    EXPECT_EQ(late.log->hits.size(), 1u);
    Frames(60 * 2);
    EXPECT_TRUE(tooLate.log->hits.empty());
}

TEST_F(ThrowTest, ABurstStrikesExactlyTheEnemiesTouchingInItsFrame) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    Fighter aim = MakeFighter(1, {10, 0, 0}, "aim");
    Fighter a = MakeFighter(1, kMidArc, "a");
    Fighter b = MakeFighter(1, kMidArc, "b");
    Fighter leaver = MakeFighter(1, kMidArc, "leaver");
    Fighter mate = MakeFighter(0, kMidArc, "mate");
    ThrowObj* pot = static_cast<ThrowObj*>(Launch("throw_fsm_pot", *hero.unit, *aim.unit));
    eng::Handle<ThrowObj> handle = pot;
    int frames = 0;
    while (!pot->burstStarted && frames < 60) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(pot->burstStarted);
    EXPECT_TRUE(a.log->hits.empty());
    // Gone before the burst frame: spared.
    leaver.unit->transform().SetPosition({50, 50, 0});
    Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(a.log->hits.size(), 1u);
    EXPECT_EQ(b.log->hits.size(), 1u);
    EXPECT_TRUE(leaver.log->hits.empty());
    EXPECT_TRUE(mate.log->hits.empty());
    EXPECT_TRUE(aim.log->hits.empty());
    ASSERT_FALSE(a.log->hits.empty());
    EXPECT_EQ(a.log->hits[0].amount, 7);
    EXPECT_EQ(a.log->hits[0].flags, DamageFlags::WaiGong);
    EXPECT_EQ(a.log->hits[0].distance, AttackDistance::Far);
    Frames(60);
    EXPECT_TRUE(aim.log->hits.empty());
}

// The pot's first enemy contact comes one frame before its arc ends, so the burst falls on the
// landing frame: the pot acts once, as the burst the contact called for.
TEST_F(ThrowTest, APotWhoseArcEndsOnItsBurstFrameActsOnce) {
    Fighter hero = MakeFighter(0, {0, 0, 0}, "hero");
    Fighter aim = MakeFighter(1, {10, 0, 0}, "aim");
    Fighter struck = MakeFighter(1, {-40, 0, 0}, "struck");
    // When a pot that touches nobody lands.
    int landing = 0;
    {
        eng::Handle<Throw> pot = Launch("throw_fsm_pot", *hero.unit, *aim.unit);
        aim.unit->transform().SetPosition({10, 40, 0});
        while (pot && landing < 120) {
            Frames(1);
            ++landing;
        }
        ASSERT_FALSE(pot);
        ASSERT_EQ(CountNamed(scene, "throw_fsm_spark"), 1);
        Frames(60);
        ASSERT_EQ(CountNamed(scene, "throw_fsm_spark"), 0);
    }
    // Contacts on the frames just before that landing: one of them puts the burst on the
    // landing frame itself. (The struck unit is far away, so the physics adds nothing.)
    for (int before = 4; before >= 1; --before) {
        SCOPED_TRACE(before);
        struck.log->hits.clear();
        aim.unit->transform().SetPosition({10, 0, 0});
        ThrowObj* pot = static_cast<ThrowObj*>(Launch("throw_fsm_pot", *hero.unit, *aim.unit));
        eng::Handle<ThrowObj> handle = pot;
        aim.unit->transform().SetPosition({10, 40, 0});
        for (int i = 0; i < landing - before && handle; ++i) Frames(1);
        if (!handle) continue;
        pot->OnTriggerEnter(struck.unit->GetComponent<eng::BoxCollider>());
        ASSERT_TRUE(pot->burstStarted);
        Frames(1);
        EXPECT_FALSE(handle);
        EXPECT_EQ(CountNamed(scene, "throw_fsm_spark"), 1);
        EXPECT_EQ(struck.log->hits.size(), 1u);
        Frames(150);
        EXPECT_EQ(struck.log->hits.size(), 1u);
        EXPECT_EQ(CountNamed(scene, "throw_fsm_spark"), 0);
    }
    EXPECT_TRUE(aim.log->hits.empty());
}
