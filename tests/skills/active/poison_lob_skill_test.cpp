// The poison lob: no free enemy in reach no cast, the pot landing near the middle of the
// target's place, the circle it leaves for 8 s, and a caster gone before the landing.
#include "skills/active/poison_lob_skill.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "combat/fight_fixture.hpp"
#include "combat/throws/throw.hpp"
#include "core/balance_config.hpp"
#include "core/template_library.hpp"
#include "effects/entities/poisonous_circle.hpp"
#include "engine/core/time.hpp"

namespace {

// These tests drive the lob by hand: BeginCast picks the target's place, OnSpellStart throws the
// pot, and frames then carry it to the landing. Pots and circles are found by scanning the scene's
// roots. The game clock is scaled for the whole fixture, so waits are given in game seconds
// through FramesOf.
class PoisonLobTest : public fight_testing::FightTest {
  protected:
    PoisonLobTest() {
        AddPlace({{-40, 0}, {40, 0}});
        BuildPlaces();
        auto& shelf = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        shelf.throws.assign(PoisonLobSkill::kPotSlot + 1, eng::TemplateRef());
        shelf.throws[PoisonLobSkill::kPotSlot] = "throw_poison_pot";
        shelf.skEntitys.assign(SkillEntity::kHorn + 1, eng::TemplateRef());
        shelf.skEntitys[SkillEntity::kPoisonousCircle] = "sk_poisonous_circle";
        TemplateLibrary::instance = &shelf;
        eng::Time::timeScale = BalanceConfig::gameSpeed;
    }
    // timeScale is static and outlives the fixture; left scaled, it would change the pace of later
    // tests in the same run.
    ~PoisonLobTest() override { eng::Time::timeScale = 1; }
    Unit& Still(eng::Vec2 at, int side) {
        Unit& u = Walker(at, side);
        Ai(u).SetEnabled(false);
        return u;
    }
    std::shared_ptr<PoisonLobSkill> Lob(Unit& caster) {
        auto s = std::make_shared<PoisonLobSkill>();
        s->Bind(caster);
        return s;
    }
    // Objects already marked for destruction can still be listed among the roots, so they are
    // skipped. Children are not searched.
    template <class T>
    int Count() {
        int n = 0;
        for (eng::Object* o : scene.roots())
            if (o->GetComponent<T>() && !o->IsDestroying()) ++n;
        return n;
    }
    template <class T>
    T* First() {
        for (eng::Object* o : scene.roots())
            if (T* t = o->GetComponent<T>(); t && !o->IsDestroying()) return t;
        return nullptr;
    }
    // Converts game seconds to 60-per-second frames; the added one makes up for truncation. At a
    // gameSpeed of 2, 1.5 s would be 45 + 1 = 46 frames.
    static int FramesOf(float gameSeconds) {
        return static_cast<int>(gameSeconds * 60 / BalanceConfig::gameSpeed) + 1;
    }
};

}  // namespace

TEST_F(PoisonLobTest, NoFreeEnemyWithinThirtyRefuses) {
    Unit& caster = Still({-35, 0}, 0);
    Still({0, 0}, 1);  // 35 away
    Frames(2);
    auto s = Lob(caster);
    EXPECT_FALSE(s->BeginCast(nullptr));
    EXPECT_EQ(s->targetPlace, nullptr);
}

TEST_F(PoisonLobTest, ThePotLandsNearThePlacesMiddleAndLeavesACircleForEightSeconds) {
    Unit& caster = Still({-20, 0}, 0);
    Still({5, 0}, 1);
    Still({-10, 0}, 1);
    Frames(2);
    auto s = Lob(caster);
    ASSERT_TRUE(s->BeginCast(nullptr));
    ASSERT_NE(s->targetPlace, nullptr);
    s->OnSpellStart();
    ASSERT_EQ(Count<Throw>(), 1);
    // In flight: no circle yet (the start and the apex do nothing).
    Frames(FramesOf(1.5f));
    EXPECT_EQ(Count<PoisonousCircle>(), 0);
    // About 2.1 s after the throw, the pot must have landed and gone.
    Frames(FramesOf(0.6f));
    EXPECT_EQ(Count<Throw>(), 0);
    PoisonousCircle* c = First<PoisonousCircle>();
    ASSERT_NE(c, nullptr);
    // The place runs from -40 to 40: between 0.4 and 0.6 of the way is -8 to 8.
    EXPECT_GE(c->transform().position().x, -8.01f);
    EXPECT_LE(c->transform().position().x, 8.01f);
    // The handle turns false once the circle is destroyed, where the raw pointer would dangle.
    eng::Handle<PoisonousCircle> circle = c;
    // The two waits bracket the eight seconds: still there after 7.8, gone after 8.2.
    Frames(FramesOf(7.8f));
    EXPECT_TRUE(circle);
    Frames(FramesOf(0.4f));
    EXPECT_FALSE(circle);
}

TEST_F(PoisonLobTest, ACasterGoneInFlightLeavesNoCircleAndThePotGoes) {
    Unit& caster = Still({-20, 0}, 0);
    Still({5, 0}, 1);
    Frames(2);
    auto s = Lob(caster);
    ASSERT_TRUE(s->BeginCast(nullptr));
    s->OnSpellStart();
    Frames(10);
    scene.Destroy(&caster.object());
    // Longer than the roughly 2.1 s within which the pot lands above, so a late circle would show.
    Frames(FramesOf(2.5f));
    EXPECT_EQ(Count<Throw>(), 0);
    EXPECT_EQ(Count<PoisonousCircle>(), 0);
}
