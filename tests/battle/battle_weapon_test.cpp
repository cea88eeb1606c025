// The hero's two weapons: the candidates of the worn items' kinds are equipped at the start at
// the items' quality, E swaps them, the reserve hides, and the ready markers follow the
// weapons' active skills.
#include <gtest/gtest.h>

#include <memory>

#include "combat/weapons/weapon.hpp"
#include "core/balance_config.hpp"
#include "core/equipment_item.hpp"
#include "core/player_data.hpp"
#include "engine/core/time.hpp"
#include "hero_battle_fixture.hpp"
#include "skills/active_skill.hpp"

namespace {

class WeaponChangeTest : public battle_testing::HeroBattleTest {
  protected:
    void Wear(EquipmentKind main, int mainQuality, bool second = false,
              EquipmentKind secondKind = EquipmentKind::dun, int secondQuality = 1) {
        auto data = PlayerData::GetInstance();
        data->mainWeapon = data->CreateItem(mainQuality, main);
        data->secondWeapon = second ? data->CreateItem(secondQuality, secondKind) : nullptr;
    }
    void Start(std::vector<std::string> weapons = {"wp_jian", "wp_dun"}) {
        Build({.weapons = std::move(weapons)});  // the weapons come with the battle start
        eng::Time::timeScale = BalanceConfig::gameSpeed;
        Frames(1);
        bc->canControl = true;
    }
    Weapon* Candidate(int list, int i) {
        return BattleController::WeaponOf((list ? bc->wpobjs2 : bc->wpobjs)[std::size_t(i)].get());
    }
    bool Active(int list, int i) {
        return (list ? bc->wpobjs2 : bc->wpobjs)[std::size_t(i)]->activeSelf();
    }
};

TEST_F(WeaponChangeTest, TheStartEquipsTheWornKindsAtTheirQuality) {
    Wear(EquipmentKind::jian, 3, true, EquipmentKind::dun, 2);
    Start();
    Weapon* sword = Candidate(0, 0);
    Weapon* shield = Candidate(1, 1);
    EXPECT_EQ(bc->mainWeapon.get(), sword);
    EXPECT_EQ(sword->lv, 3);
    EXPECT_EQ(hero().currentWeapon.get(), sword);
    EXPECT_EQ(sword->mUnit.get(), &hero());
    EXPECT_TRUE(sword->visible);
    EXPECT_EQ(hero().weapon2.get(), shield);
    EXPECT_EQ(shield->lv, 2);
    EXPECT_FALSE(shield->visible);  // in reserve
    // The other kinds' candidates stay out of the battle.
    EXPECT_FALSE(Active(0, 1));
    EXPECT_FALSE(Active(1, 0));
}

TEST_F(WeaponChangeTest, ChangingSwapsTheTwoAndHidesTheReserve) {
    Wear(EquipmentKind::jian, 1, true, EquipmentKind::dun, 1);
    Start();
    Weapon* sword = Candidate(0, 0);
    Weapon* shield = Candidate(1, 1);
    bc->RequestWeaponChange();
    EXPECT_EQ(bc->mainWeapon.get(), shield);
    EXPECT_EQ(hero().currentWeapon.get(), shield);
    EXPECT_EQ(hero().weapon2.get(), sword);
    EXPECT_TRUE(shield->visible);
    EXPECT_FALSE(sword->visible);
    bc->RequestWeaponChange();  // within the lock-out: nothing
    EXPECT_EQ(bc->mainWeapon.get(), shield);
    Frames(70);  // past 2 game seconds
    bc->RequestWeaponChange();
    EXPECT_EQ(bc->mainWeapon.get(), sword);
    EXPECT_TRUE(sword->visible);
}

TEST_F(WeaponChangeTest, WithoutASecondWeaponAChangeKeepsTheWeaponInHand) {
    Wear(EquipmentKind::jian, 1);
    Start();
    Weapon* sword = Candidate(0, 0);
    bc->RequestWeaponChange();
    EXPECT_EQ(bc->mainWeapon.get(), sword);
    EXPECT_EQ(hero().weapon2.get(), nullptr);
    EXPECT_TRUE(sword->visible);
}

TEST_F(WeaponChangeTest, AMainWeaponOfAKindWithNoCandidateIsAnErrorNotACrash) {
    Wear(EquipmentKind::shan, 1);
    Start();  // only a sword and a shield to choose from
    EXPECT_EQ(bc->mainWeapon.get(), nullptr);
    EXPECT_EQ(hero().currentWeapon.get(), nullptr);
    EXPECT_FALSE(Active(0, 0));
    EXPECT_FALSE(Active(0, 1));
    bc->RequestWeaponChange();  // still nothing to change, and nothing breaks
    Frames(5);
    EXPECT_EQ(bc->mainWeapon.get(), nullptr);
}

TEST_F(WeaponChangeTest, TheReadyMarkersFollowTheActiveSkillsEnergy) {
    Wear(EquipmentKind::jian, 1, true, EquipmentKind::dun, 1);
    Start();
    auto charged = [](Weapon* w, float ratio) {
        auto skill = std::make_shared<ActiveSkill>();
        skill->energy = ratio * float(skill->energyNeeded);
        w->actSk = skill;
    };
    Weapon* sword = Candidate(0, 0);
    Weapon* shield = Candidate(1, 1);
    eng::Object* mark = scene.CreateObject("Mark", canvas);
    eng::Object* mark2 = scene.CreateObject("Mark2", canvas);
    bc->skOpObj = mark;
    bc->skOpObj2 = mark2;
    struct Case {
        float held, reserve;
        bool markShown, mark2Shown;
    } const cases[] = {{1, 0.5f, true, false}, {0.99f, 1, false, true}, {2, 3, true, true}};
    for (const Case& c : cases) {
        charged(sword, c.held);
        charged(shield, c.reserve);
        Frames(1);
        EXPECT_EQ(mark->activeSelf(), c.markShown) << c.held;
        EXPECT_EQ(mark2->activeSelf(), c.mark2Shown) << c.reserve;
    }
    // A weapon without an active skill hides its marker.
    shield->actSk = nullptr;
    Frames(1);
    EXPECT_FALSE(mark2->activeSelf());
    // Without a second weapon its marker is left as it was.
    mark2->SetActive(true);
    hero().weapon2 = nullptr;
    Frames(1);
    EXPECT_TRUE(mark2->activeSelf());
    EXPECT_TRUE(mark->activeSelf());
}

}  // namespace
