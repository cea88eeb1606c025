// The death of a unit: what happens at once, what 3 s later, the hero's own case and its
// death save.
#include <gtest/gtest.h>

#include <any>

#include "core/damage_flags.hpp"
#include "core/message_bus.hpp"
#include "core/unit_fight_fixture.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "effects/buffs/vulnerable_status.hpp"
#include "engine/physics/fracture.hpp"

namespace {

using fight_testing::FightTest;

constexpr int kWai = DamageFlags::WaiGong;

// Hears the death notices; notes whether the unit could still be read when its notice came.
struct DeathWatch {
    std::vector<const BaseEntity*> dead;
    eng::Handle<Unit> watched;
    bool readableAtNotice = false;

    void OnMessage(MessageKind kind, const std::any& obj) {
        if (kind != MessageKind::EntityDead) return;
        dead.push_back(std::any_cast<BaseEntity*>(obj));
        readableAtNotice = static_cast<bool>(watched);
    }
};

class DeathTest : public FightTest {
  protected:
    DeathTest() {
        MessageBus::GetInstance().AddListener(MessageDelegate::Of<&DeathWatch::OnMessage>(&watch));
    }
    static bool Listed(Unit& u) {
        for (const auto& h : u.GetPlayer()->GetUnits())
            if (h.get() == &u) return true;
        return false;
    }
    // Frames until the first death notice, up to a limit; the number of frames it took.
    int FramesUntilNotice(int limit) {
        for (int f = 1; f <= limit; ++f) {
            Frames(1);
            if (!watch.dead.empty()) return f;
        }
        return -1;
    }
    DeathWatch watch;
};

TEST_F(DeathTest, DeathRunsAtOnceThenTheNoticeAfterThreeSeconds) {
    Unit& killer = Fighter(0, 100, "killer");
    Unit& victim = Fighter(1, 50, "victim");
    eng::Object* shadow = scene.CreateObject("Shadow", &victim.object());
    victim.shadow = shadow;
    victim.bufferHandle->ApplySlot0Effect(3, true);
    ASSERT_EQ(victim.bufferHandle->GetEffectSlot0().stacks, 3);
    watch.watched = &victim;

    victim.DealDamage(&killer, 80, kWai, AttackDistance::Short, nullptr, nullptr);

    // At once: the death effect, the killer's reward, states and buffs cleared, no shadow, the
    // death action.
    EXPECT_TRUE(victim.IsDead());
    EXPECT_FLOAT_EQ(killer.exp, 12);
    EXPECT_EQ(victim.bufferHandle->GetEffectSlot0().stacks, 0);
    EXPECT_FALSE(shadow->activeSelf());
    EXPECT_EQ(victim.currentAction, ActionType::Death);
    ASSERT_EQ(victim.trackedEffects.size(), 1u);
    EXPECT_EQ(victim.trackedEffects[0].object->name(), kPuff);
    EXPECT_TRUE(Listed(victim));
    // A dead unit takes no further change.
    victim.ChangeHp(30, nullptr, nullptr, true, kWai, AttackDistance::None);
    EXPECT_EQ(victim.attributes->hp, 0);

    // The notice comes with the end of the 3 s turn (180 frames), not before.
    const int frames = FramesUntilNotice(200);
    EXPECT_GE(frames, 179);
    EXPECT_LE(frames, 182);
    ASSERT_EQ(watch.dead.size(), 1u);
    EXPECT_EQ(watch.dead[0], static_cast<BaseEntity*>(&victim));
    EXPECT_TRUE(watch.readableAtNotice) << "the object goes only at the end of that frame";
    // ... and by the end of that frame it left its side and its object is gone.
    EXPECT_FALSE(watch.watched);
    EXPECT_TRUE(PlayerRegistry::GetInstance().GetPlayers()[1]->GetUnits().empty());
    Frames(200);
    EXPECT_EQ(watch.dead.size(), 1u) << "the death runs once";
}

TEST_F(DeathTest, ShatteringUnitBreaksAtOnceAndClearsItsPiecesWithTheNotice) {
    Unit& victim = Fighter(1, 50, "victim");
    auto& fracture = victim.sprite->object().AddComponent<eng::Fracture>();
    fracture.SetOutline({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
    fracture.SetLifetime(0);  // the pieces stay until the unit clears them
    fracture.Prepare();
    watch.watched = &victim;

    victim.DealDamage(nullptr, 80, kWai, AttackDistance::Short, nullptr, nullptr);
    EXPECT_TRUE(fracture.shattered());
    std::vector<eng::Handle<eng::Object>> pieces;
    for (eng::Object* piece : fracture.fragments()) pieces.emplace_back(piece);
    EXPECT_FALSE(pieces.empty());
    EXPECT_NE(victim.currentAction, ActionType::Death) << "a shattered unit plays no death action";

    Frames(170);
    for (const auto& piece : pieces) EXPECT_TRUE(piece) << "the pieces stay while it turns";
    EXPECT_GE(FramesUntilNotice(30), 9);
    EXPECT_FALSE(watch.watched);
    for (const auto& piece : pieces) EXPECT_FALSE(piece);
}

TEST_F(DeathTest, AUnitKilledWhileAnActionIsHeldStillFalls) {
    Unit& killer = Fighter(0, 100, "killer");
    Unit& victim = Fighter(1, 50, "victim");
    victim.SetAction(ActionType::Dash);
    victim.DealDamage(&killer, 80, kWai, AttackDistance::Short, nullptr, nullptr);
    EXPECT_EQ(victim.currentAction, ActionType::Death);
    EXPECT_EQ(victim.heldAction, ActionType::None);
}

TEST_F(DeathTest, HeroWithoutPiecesStaysAndSendsNoNotice) {
    Unit& hero = Fighter(0, 50, "hero");
    MakeHero(hero);
    Unit& enemy = Fighter(1, 100, "enemy");
    watch.watched = &hero;
    hero.DealDamage(&enemy, 80, kWai, AttackDistance::Short, nullptr, nullptr);
    EXPECT_TRUE(hero.IsDead());
    EXPECT_EQ(FramesUntilNotice(400), -1);
    EXPECT_TRUE(watch.watched);
    EXPECT_TRUE(Listed(hero));
    EXPECT_NE(hero.currentAction, ActionType::Death);
}

TEST_F(DeathTest, DeathSaveTurnsTheFatalBlowOnce) {
    Unit& hero = Fighter(0, 100, "hero");
    MakeHero(hero);
    PerkSystem::GetInstance().combatMask = 4;
    Unit& enemy = Fighter(1, 100, "enemy");

    EXPECT_EQ(hero.DealDamage(&enemy, 150, kWai, AttackDistance::Short, nullptr, nullptr), 150);
    EXPECT_EQ(hero.attributes->GetHp(), 100);
    EXPECT_TRUE(hero.deathSaveUsed);
    EXPECT_FLOAT_EQ(hero.invincibleTime, 8);
    EXPECT_FLOAT_EQ(hero.drainTime, 8 * BalanceConfig::gameSpeed);
    const auto shown = Texts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, FloatingTextType::Hit);
    EXPECT_EQ(shown[0].number, 0);

    // Invincible meanwhile; once that is over the next fatal blow kills.
    hero.DealDamage(&enemy, 150, kWai, AttackDistance::Short, nullptr, nullptr);
    EXPECT_EQ(hero.attributes->GetHp(), 100);
    hero.invincibleTime = 0;
    hero.DealDamage(&enemy, 150, kWai, AttackDistance::Short, nullptr, nullptr);
    EXPECT_TRUE(hero.IsDead());
}

TEST_F(DeathTest, OnlyTheHeroHasADeathSave) {
    Unit& hero = Fighter(0, 100, "hero");
    MakeHero(hero);
    PerkSystem::GetInstance().combatMask = 4;
    Unit& other = Fighter(0, 100, "ally");
    other.DealDamage(nullptr, 150, kWai, AttackDistance::Short, nullptr, nullptr);
    EXPECT_TRUE(other.IsDead());
    EXPECT_FALSE(other.deathSaveUsed);
}

TEST_F(DeathTest, UnitGoneBeforeItsTurnEndsSendsNothing) {
    Unit& victim = Fighter(1, 50, "victim");
    victim.DealDamage(nullptr, 80, kWai, AttackDistance::Short, nullptr, nullptr);
    Frames(60);
    scene.Destroy(&victim.object());
    EXPECT_EQ(FramesUntilNotice(200), -1);
}

}  // namespace
