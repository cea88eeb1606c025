// The shipped battle scene holds the world: its pickups answer the hero's touch through the
// trigger pass, and its river pit takes a unit that lands in it.
#include <gtest/gtest.h>

#include "battle/battle_fixture.hpp"
#include "battle/ui/building_message_panel.hpp"
#include "battle/world/day_night_sky.hpp"
#include "battle/world/drop_area.hpp"
#include "battle/world/recover_item.hpp"
#include "battle/world/tavern.hpp"
#include "core/unit.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/ui_text.hpp"

namespace {

class BattleWorldSceneTest : public battle_testing::BattleTest {};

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
