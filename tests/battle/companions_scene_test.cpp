// The companions scene as shipped: every companion is bound to its fighter, five bandits come
// from each camp, and in a few seconds of battle the staff's bolts leap, the cauldron swallows
// and refines, the mirror fires, the gourd opens its zone, and a blade sent at a bandit flies.
#include <gtest/gtest.h>

#include "battle_fixture.hpp"
#include "combat/weapons/weapon_bgd.hpp"
#include "combat/weapons/weapon_fly.hpp"
#include "combat/weapons/weapon_hhl.hpp"
#include "combat/weapons/weapon_tlz.hpp"
#include "combat/weapons/weapon_xgj.hpp"
#include "core/player.hpp"
#include "core/player_registry.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/core/time.hpp"

namespace {

class CompanionsSceneTest : public battle_testing::BattleTest {};

}  // namespace

TEST_F(CompanionsSceneTest, EveryCompanionFightsAgainstTheBanditsOfBothCamps) {
    scene.Load("companions");
    Frames(2);
    BattleController& battle = *BattleController::instance;
    WeaponBGD* cauldron = nullptr;
    WeaponTLZ* staff = nullptr;
    WeaponXGJ* mirror = nullptr;
    WeaponHHL* gourd = nullptr;
    WeaponFly* blade = nullptr;
    int bandits = 0;
    for (eng::Object* o : battle.unitTr->children()) {
        Unit* u = o->GetComponent<Unit>();
        if (!u) continue;
        if (u->GetPlayer() != battle.btlUnit->GetPlayer()) {
            ++bandits;
            ASSERT_TRUE(u->attributes);
            EXPECT_EQ(u->attributes->category, UnitCategory::Normal);
            continue;
        }
        Weapon* w = u->weapon.get();
        ASSERT_NE(w, nullptr) << o->name();
        EXPECT_EQ(w->mUnit.get(), u) << o->name();
        if (auto* k = dynamic_cast<WeaponBGD*>(w)) cauldron = k;
        if (auto* k = dynamic_cast<WeaponTLZ*>(w)) staff = k;
        if (auto* k = dynamic_cast<WeaponXGJ*>(w)) mirror = k;
        if (auto* k = dynamic_cast<WeaponHHL*>(w)) gourd = k;
        if (auto* k = dynamic_cast<WeaponFly*>(w)) blade = k;
    }
    EXPECT_EQ(bandits, 10);
    ASSERT_TRUE(cauldron && staff && mirror && gourd && blade);
    EXPECT_EQ(battle.btlUnit->weapon.get(), staff);
    // Each stands for the equipment kind it describes.
    EXPECT_EQ(cauldron->bwType, EquipmentKind::ding);
    EXPECT_EQ(staff->bwType, EquipmentKind::zhang);
    EXPECT_EQ(mirror->bwType, EquipmentKind::jing);
    EXPECT_EQ(gourd->bwType, EquipmentKind::hulu);
    eng::Time::timeScale = BalanceConfig::gameSpeed;
    bool bolt = false, swallowed = false, fired = false, opened = false;
    for (int i = 0; i < 900; ++i) {
        if (i == 120) {
            // Sent at a bandit's point, as a launcher would.
            std::vector<eng::Handle<Unit>>* foes =
                PlayerRegistry::GetInstance().GetEnemyUnits(*blade->mUnit);
            ASSERT_TRUE(foes && !foes->empty() && foes->front());
            Unit* first = foes->front().get();
            const eng::Vec3 p = first->transform().position();
            blade->BeginFlight({p.x, p.y + 1});
        }
        Frames(1);
        bolt = bolt || scene.Find("FxBolt") != nullptr;
        swallowed = swallowed || cauldron->captureState == WeaponBGD::Refining;
        fired = fired || mirror->lastLaser;
        opened = opened || gourd->zoneState == WeaponHHL::Open;
    }
    EXPECT_TRUE(bolt);
    EXPECT_TRUE(swallowed);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(blade->isOver);
    EXPECT_EQ(blade->shootCount, 0);
}
