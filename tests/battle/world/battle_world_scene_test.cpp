// The shipped battle scene holds the world: its pickups answer the hero's touch through the
// trigger pass, and its river pit takes a unit that lands in it.
#include <gtest/gtest.h>

#include "battle/battle_fixture.hpp"
#include "battle/ui/building_message_panel.hpp"
#include "battle/ui/guide_panel.hpp"
#include "battle/world/day_night_sky.hpp"
#include "battle/world/drop_area.hpp"
#include "battle/world/hazard_zone.hpp"
#include "battle/world/recover_item.hpp"
#include "battle/world/tavern.hpp"
#include "core/unit.hpp"
#include "effects/entities/lightning_tjf.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"

namespace {

class BattleWorldSceneTest : public battle_testing::BattleTest {
  protected:
    BattleWorldSceneTest() { battle_testing::FirstGuideSeen(); }
};

TEST_F(BattleWorldSceneTest, ThePickupsAndThePitWorkInTheShippedBattle) {
    scene.Load("battle");
    Frames(2);
    BattleController& bc = *BattleController::instance;
    Unit* hero = bc.btlUnit.get();
    ASSERT_TRUE(hero);
    ASSERT_TRUE(scene.Find("World/Sky")->GetComponent<DayNightSky>());
    auto* panel = scene.Find("World/BuildingPanel/Line")->GetComponent<BuildingMessagePanel>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->panelObject.get());
    auto* tavern = scene.Find("World/Tavern")->GetComponent<Tavern>();
    MessageBus::GetInstance().Broadcast(MessageKind::BesideEntity,
                                        static_cast<BaseEntity*>(tavern));
    EXPECT_EQ(panel->building.get(), tavern);
    EXPECT_FALSE(panel->label->text().empty());

    auto* item = scene.Find("World/TaoZi0")->GetComponent<RecoverItem>();
    ASSERT_TRUE(item);
    item->sprite->object().SetActive(true);
    const int gauge = bc.hksVal;
    hero->transform().SetPosition(item->transform().position() + eng::Vec3{0, 0.05f, 0});
    for (int i = 0; i < 600 && bc.hksVal == gauge; ++i) Frames(1);
    EXPECT_EQ(bc.hksVal, gauge + item->hksVal);
    // The battle's first pickup explains the gauge and holds the game until it is dismissed.
    ASSERT_TRUE(bc.guidePanel);
    EXPECT_TRUE(bc.guidePanel->shown());
    EXPECT_EQ(eng::Time::timeScale, 0);
    Frames(1);
    bc.guidePanel->btnXWR->Click();
    EXPECT_FALSE(bc.guidePanel->shown());
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);

    Unit* bandit = nullptr;
    for (eng::Object* o : bc.unitTr->children())
        if (auto* u = o->GetComponent<Unit>(); u && u != hero && !u->IsDead()) bandit = u;
    ASSERT_TRUE(bandit);
    const int hp = bandit->attributes->GetHp();
    bandit->transform().SetPosition(scene.Find("World/River")->transform().position());
    for (int i = 0; i < 10 && bandit->object().activeSelf(); ++i) Frames(1);
    EXPECT_FALSE(bandit->object().activeSelf());
    EXPECT_LT(bandit->attributes->GetHp(), hp);
}

}  // namespace

// The storm ridge over the eastern field: while the hero stands in it, its cloud shows and
// lightning strikes drop at its points; once the hero leaves, the cloud goes.
TEST_F(BattleWorldSceneTest, TheStormRidgeDropsStrikesWhileTheHeroStandsInIt) {
    scene.Load("battle");
    Frames(2);
    BattleController& bc = *BattleController::instance;
    Unit* hero = bc.btlUnit.get();
    ASSERT_TRUE(hero);
    eng::Object* ridge = scene.Find("World/雷暴山岗");
    ASSERT_TRUE(ridge);
    auto* zone = ridge->GetComponent<HazardZone>();
    ASSERT_TRUE(zone);
    EXPECT_FALSE(zone->IsActive());
    auto strikes = [&] {
        int n = 0;
        for (eng::Object* o : scene.roots())
            if (o->GetComponent<LightningTJF>() && !o->IsDestroying()) ++n;
        return n;
    };
    hero->transform().SetPosition(ridge->transform().position() + eng::Vec3{0, 0.05f, 0});
    int seen = 0;
    for (int i = 0; i < 900 && seen == 0; ++i) {
        Frames(1);
        seen = strikes();
    }
    EXPECT_TRUE(zone->IsActive());
    EXPECT_GT(seen, 0);
    hero->transform().SetPosition({-27, 0.05f, 0});
    Frames(3);
    EXPECT_FALSE(zone->IsActive());
}
