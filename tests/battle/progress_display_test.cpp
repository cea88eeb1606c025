// The boss tracker: one row per tracked boss, the trailing bar's pace, and a fallen boss's row.
#include "battle/ui/progress_display.hpp"

#include <gtest/gtest.h>

#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "waves_fixture.hpp"

namespace {

// Builds a tracker with three rows by hand inside a running battle.
class ProgressDisplayTest : public battle_testing::WavesTest {
  protected:
    ProgressDisplayTest() {
        Battle();
        eng::Object* block = scene.CreateObject("Tracker", canvas);
        block->SetActive(false);  // lists first, as the scene sets them
        tracker = &block->AddComponent<ProgressDisplay>();
        for (int i = 0; i < 3; ++i) {
            eng::Object* row = scene.CreateObject("Row" + std::to_string(i), block);
            row->AddComponent<eng::UiRect>();
            rows.push_back(row);
            // The five lists run in parallel: entry i of each belongs to row i, so each pass must
            // add exactly one entry to every list.
            tracker->head.emplace_back(&Image("Head", row));
            tracker->progress2.emplace_back(&Image("Trail", row));
            tracker->progress.emplace_back(&Image("Bar", row));
            tracker->textNames.emplace_back(&Label("Name", row));
            tracker->textDiss.emplace_back(&Label("Distance", row));
        }
        block->SetActive(true);
    }
    // The type is set to Filled because the tests read the bars through their fill amount.
    eng::UiImage& Image(const char* name, eng::Object* row) {
        eng::Object* o = scene.CreateObject(name, row);
        o->AddComponent<eng::UiRect>();
        auto& image = o->AddComponent<eng::UiImage>();
        image.SetType(eng::UiImage::Type::Filled);
        return image;
    }
    // Spawns a boss, moves it and then hands it to the tracker. Rows are filled in the order of
    // these calls, and the index decides the name: 0 is Giant, 1 Assassin, 2 Iron Barrel.
    Unit& Boss(int index, eng::Vec3 at) {
        Unit* boss = bc->SpawnEnemy(index, true);
        boss->transform().SetPosition(at);
        tracker->AddUnit(boss);
        return *boss;
    }
    ProgressDisplay* tracker = nullptr;
    std::vector<eng::Object*> rows;
};

TEST_F(ProgressDisplayTest, OneBossFillsTheFirstRowAndHidesTheOthers) {
    heroObject->transform().SetPosition({0, 0, 0});
    // With the hero at the origin this is a 3-4-5 triangle: 30 across and 40 up make a distance of
    // 50.
    Unit& boss = Boss(0, {30, 40, 0});
    boss.attributes->portrait = "white";
    Frames(1);
    EXPECT_TRUE(rows[0]->activeSelf());
    EXPECT_FALSE(rows[1]->activeSelf());
    EXPECT_FALSE(rows[2]->activeSelf());
    EXPECT_EQ(tracker->textNames[0]->text(), "Giant");
    EXPECT_EQ(tracker->textDiss[0]->text().substr(0, 9), "Distance ");
    // The prefix "Distance " is 9 characters long, so the number starts at position 9.
    const int shown = std::stoi(tracker->textDiss[0]->text().substr(9));
    EXPECT_NEAR(shown, 50, 1);  // the unit may have moved a little
    EXPECT_EQ(tracker->progress[0]->fillAmount(), 1.0f);
    EXPECT_EQ(tracker->head[0]->sprite(), "white");
}

TEST_F(ProgressDisplayTest, TheTrailingBarFollowsAtFivePercentOfTheBarPerGameSecond) {
    Unit& boss = Boss(0, {30, 0, 0});
    // One frame at full health, so that the trailing bar starts from a full bar before the health
    // drops.
    Frames(1);
    // Health is a whole number, so the cast may round down a little; the check below allows 0.001
    // of the bar for it.
    boss.attributes->hp = int(boss.attributes->GetMaxHp() * 0.6f);
    Frames(1);
    EXPECT_NEAR(tracker->progress[0]->fillAmount(), 0.6f, 1e-3);
    // 0.4 of the bar to catch up, the last 0.01 at once: 7.8 game seconds.
    const int frames = FramesUntil([&] { return tracker->progress2[0]->fillAmount() <= 0.6f; });
    // The trail covers 0.39 at 0.05 per second, which is 7.8. Frames divided by 60 are real
    // seconds, and the game speed turns them into game seconds.
    EXPECT_NEAR(frames / 60.0f * BalanceConfig::gameSpeed, 7.8f, 0.1f);
}

// The fallen boss is drawn with an empty bar in the same frame that takes it off the list. The
// rows move up one frame later, when Assassin takes row 0 and row 1 is hidden, so the checks need
// two separate frames.
TEST_F(ProgressDisplayTest, AFallenBossKeepsItsRowForThatFrameAndTheNextBossMovesUp) {
    Unit& first = Boss(0, {30, 0, 0});
    Boss(1, {-30, 0, 0});
    Frames(1);
    EXPECT_TRUE(rows[1]->activeSelf());
    first.attributes->hp = 0;
    Frames(1);
    EXPECT_EQ(tracker->textNames[0]->text(), "Giant");  // drawn once more as it fell
    EXPECT_EQ(tracker->progress[0]->fillAmount(), 0.0f);
    EXPECT_EQ(tracker->units.size(), 1u);
    Frames(1);
    EXPECT_EQ(tracker->textNames[0]->text(), "Assassin");
    EXPECT_FALSE(rows[1]->activeSelf());
}

// Bosses beyond the third stay in the tracker's list without a row. Drawing must therefore stop at
// the number of rows, not at the number of units.
TEST_F(ProgressDisplayTest, MoreBossesThanRowsShowTheFirstThree) {
    for (int i = 0; i < 5; ++i) Boss(i, {10.0f * float(i + 1), 0, 0});
    Frames(1);
    EXPECT_EQ(tracker->units.size(), 5u);
    EXPECT_EQ(tracker->textNames[0]->text(), "Giant");
    EXPECT_EQ(tracker->textNames[1]->text(), "Assassin");
    EXPECT_EQ(tracker->textNames[2]->text(), "Iron Barrel");
    for (eng::Object* row : rows) EXPECT_TRUE(row->activeSelf());
}

}  // namespace
