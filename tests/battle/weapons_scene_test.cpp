// The weapons scene as shipped: every armed fighter is bound to its weapon, and in a few
// seconds of battle the sword flies out and strikes, the shield bashes, the fan throws and the
// zone slows.
#include <gtest/gtest.h>

#include "battle_fixture.hpp"
#include "combat/throws/throw.hpp"
#include "combat/weapons/csb_trigger.hpp"
#include "combat/weapons/weapon_csb.hpp"
#include "combat/weapons/weapon_shield.hpp"
#include "core/unit.hpp"
#include "engine/core/time.hpp"

namespace {

class WeaponsSceneTest : public battle_testing::BattleTest {};

}  // namespace

TEST_F(WeaponsSceneTest, ArmedFightersBindTheirWeaponsAndEveryKindFights) {
    scene.Load("weapons");
    Frames(1);
    BattleController& battle = *BattleController::instance;
    int armed = 0;
    for (eng::Object* o : battle.unitTr->children())
        if (Unit* u = o->GetComponent<Unit>(); u && u->weapon) {
            ++armed;
            // The link must hold both ways: the weapon knows its bearer, and the bearer has that
            // same weapon in use.
            EXPECT_EQ(u->weapon->mUnit.get(), u) << o->name();
            EXPECT_EQ(u->currentWeapon.get(), u->weapon.get()) << o->name();
        }
    EXPECT_EQ(armed, 6);
    Unit& hero = *battle.btlUnit.get();
    ASSERT_TRUE(hero.weapon);
    // The speed is raised only after the binding checks; the fight below then runs for 900 frames,
    // 15 real seconds.
    eng::Time::timeScale = BalanceConfig::gameSpeed;
    // Each flag stays set once its event was seen in a frame, since a strike or a throw may be
    // over long before the loop ends.
    bool swordOut = false, shieldBashed = false, thrown = false, slowed = false;
    for (int i = 0; i < 900; ++i) {
        Frames(1);
        for (eng::Object* o : battle.unitTr->children()) {
            Unit* u = o->GetComponent<Unit>();
            if (!u) continue;
            Weapon* w = u->weapon.get();
            // A sword is told by exclusion: neither a shield nor a WeaponCSB, and without a prefab
            // to throw. It counts as out when its holder is more than 1.5 away from the mount
            // point along x.
            if (w && !dynamic_cast<WeaponShield*>(w) && !dynamic_cast<WeaponCSB*>(w) &&
                !w->throwPrefab && w->holder && u->mountPos &&
                std::fabs(w->holder->transform().position().x -
                          u->mountPos->transform().position().x) > 1.5f)
                swordOut = true;
            if (dynamic_cast<WeaponShield*>(w) && w->currentAction == ActionType::Attack3)
                shieldBashed = true;
            if (w && w->throwEntity) thrown = true;
            // The slowing effect is looked for on every unit, armed or not, as it sits on the one
            // affected.
            if (u->effectDir.count(CSBTrigger::kEffectKey)) slowed = true;
        }
    }
    EXPECT_TRUE(swordOut);
    EXPECT_TRUE(shieldBashed);
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(slowed);
}
