// The shipped battle's enemies and skill buttons: nine spawn zones with their near points and
// fighters, the middle difficulty's three zones, the countdown label, the tracker's rows and
// the two buttons in their place.
#include <gtest/gtest.h>

#include <set>

#include "battle/ui/charge_button.hpp"
#include "battle/ui/progress_display.hpp"
#include "battle/ui/skill_button.hpp"
#include "battle/world/day_night_sky.hpp"
#include "battle/world/wave_spawner.hpp"
#include "battle_fixture.hpp"
#include "core/player_data.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "skills/config_factory.hpp"

namespace {

class WavesSceneTest : public battle_testing::BattleTest {
  protected:
    std::vector<WaveSpawner*> Zones(BattleController& bc) {
        std::vector<WaveSpawner*> out;
        for (eng::Object* o : bc.enemyArea->children())
            if (auto* z = o->GetComponent<WaveSpawner>()) out.push_back(z);
        return out;
    }
};

TEST_F(WavesSceneTest, NineZonesWithNearPointsAndFightersOfTheirOwn) {
    scene.Load("battle");
    BattleController* bc = BattleController::instance;
    ASSERT_NE(bc, nullptr);
    ASSERT_TRUE(bc->enemyArea);
    std::vector<WaveSpawner*> zones = Zones(*bc);
    ASSERT_EQ(zones.size(), 9u);
    Frames(3);
    std::set<std::string> kinds;
    for (WaveSpawner* z : zones) {
        SCOPED_TRACE(z->name());
        EXPECT_EQ(z->count, WaveSpawner::kBattleCount);
        EXPECT_GE(z->nearPoints.size(), 2u);  // two at least, so the last is not the only one
        EXPECT_TRUE(TextTable::HasTranslation(z->name()));
        // Its fighter is a template of the library with a configured unit.
        Unit* fighter = z->SpawnEnemy();
        ASSERT_NE(fighter, nullptr);
        kinds.insert(fighter->attributes->name);
        EXPECT_TRUE(TextTable::HasKey("unit_name_" + fighter->attributes->name));
        scene.Destroy(&fighter->object());
    }
    EXPECT_GE(kinds.size(), 5u);
    for (eng::Object* marker : scene.Find("Battle/NearPoints")->children())
        EXPECT_FALSE(marker->activeSelf());
    // Level 0 sends the scene's own wave zones.
    EXPECT_FALSE(bc->ems.empty());
    // The waves keep time by the world's sky.
    ASSERT_NE(scene.Find("World/Sky"), nullptr);
    EXPECT_EQ(bc->dayNightSky.get(), scene.Find("World/Sky")->GetComponent<DayNightSky>());
}

TEST_F(WavesSceneTest, TheMiddleDifficultySwitchesOnItsThreeZones) {
    PlayerData::GetInstance()->gameMode = 1;
    scene.Load("battle");
    BattleController* bc = BattleController::instance;
    for (const char* name : BattleController::kLevelOneZones) {
        eng::Object* zone = bc->enemyArea->FindChild(name);
        ASSERT_NE(zone, nullptr) << name;
        EXPECT_TRUE(zone->GetComponent<WaveSpawner>()->hasEm);
    }
    std::size_t on = 0;
    for (WaveSpawner* z : Zones(*bc)) on += z->hasEm;
    EXPECT_EQ(bc->ems.size(), on);
}

TEST_F(WavesSceneTest, TheHudHasTheCountdownTheTrackerAndTheButtons) {
    scene.Load("battle");
    BattleController* bc = BattleController::instance;
    ASSERT_TRUE(bc->textMsg);
    EXPECT_EQ(bc->textMsg->fontSize(), 24);
    ProgressDisplay* tracker = bc->progressDisplay.get();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->progress.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(tracker->progress[i] && tracker->progress2[i] && tracker->head[i] &&
                    tracker->textNames[i] && tracker->textDiss[i]);
        EXPECT_EQ(tracker->progress[i]->object().parent(),
                  tracker->progress2[i]->object().parent());
    }
    ASSERT_TRUE(bc->btnSkillBtn);
    ASSERT_TRUE(bc->btnChargeBtn);
    ASSERT_TRUE(bc->btnChargeBtn->fillImage);
    for (eng::Object* button : {&bc->btnSkillBtn->object(), &bc->btnChargeBtn->object()}) {
        EXPECT_TRUE(button->FindChild(SkillButton::kIconOnName));
        EXPECT_TRUE(button->FindChild(SkillButton::kIconOffName));
    }
    Frames(2);
    // No boss yet: every row hidden; the charge button waits for a charge skill.
    for (const auto& bar : tracker->progress) EXPECT_FALSE(bar->object().parent()->activeSelf());
    EXPECT_FALSE(bc->btnChargeBtn->fillImage->object().activeSelf());
    for (const char* key : {WaveSpawner::kAnnounceKey, BattleController::kCountdownKey,
                            BattleController::kBossToastKey, ChargeButton::kTooShortKey,
                            ProgressDisplay::kDistanceKey})
        EXPECT_TRUE(TextTable::HasKey(key)) << key;
    // The bosses' names are known to the tables.
    for (const char* boss : {"ShanJun", "BaWang", "DaoWang", "XuanNv", "MoZun"})
        EXPECT_TRUE(TextTable::HasKey(std::string("unit_name_") + boss)) << boss;
}

}  // namespace
