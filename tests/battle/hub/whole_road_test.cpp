// The whole road a player lives, over an empty data folder: the hub, mode 0 through its own
// button, the loading, the battle with its guide, waves, level-ups, options and three bosses,
// the victory panel, Return, and the hub again with the reward in the bag, the stones counted
// and mode 1 open, kept by the save; a second battle from that hub starts clean. The same seed
// plays the same battle twice, and a defeat loses nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "battle/ui/entry_display.hpp"
#include "battle/ui/lv_up_layout.hpp"
#include "core/display_object_manager.hpp"
#include "hub_fixture.hpp"
#include "whole_road_play.hpp"

namespace {

using whole_road::RoadLog;
using whole_road::RoadOptions;
using whole_road::RoadPlayer;
using whole_road::Shown;

// The real countdown (90 s to the first boss, then 20 s of rest and 90 s to each next one)
// makes a road of some 19,100 battle frames, about two minutes under the sanitizers; so the
// road cuts each countdown, once it runs, to 30 real seconds through the controller's own
// field: some 8,300 frames, under 40 s. The waves, the rests and everything else run at their
// real pace, and the unit container still fills to its cap on the way. JIANGHU_ROAD_FULL=1 in
// the environment plays the real countdown (for the frame-time figures).
float Countdown() {
    const char* full = std::getenv("JIANGHU_ROAD_FULL");
    return full && std::string(full) == "1" ? 0.0f : 30.0f;
}

// The item records of a save in bag order, and where each slot's item stands in the bag.
struct Kept {
    std::vector<std::string> items;
    int main = -1, second = -1, support = -1, extra = -1;
    int stones = 0, unlockedModes = 0;

    static Kept Of(const PlayerData& data) {
        Kept k;
        for (const auto& item : data.bag) k.items.push_back(item->ToTable().Dump());
        auto at = [&data](const EquipmentItemPtr& worn) {
            for (std::size_t i = 0; i < data.bag.size(); ++i)
                if (data.bag[i] == worn) return int(i);
            return worn ? -2 : -1;
        };
        k.main = at(data.mainWeapon);
        k.second = at(data.secondWeapon);
        k.support = at(data.supportItem);
        k.extra = at(data.rememberedExtra);
        k.stones = data.spiritStones;
        k.unlockedModes = data.unlockedModes;
        return k;
    }
    bool operator==(const Kept&) const = default;
};

void PrintTo(const Kept& k, std::ostream* os) {
    *os << k.items.size() << " items, slots " << k.main << "/" << k.second << "/" << k.support
        << "/" << k.extra << ", " << k.stones << " stones, modes " << k.unlockedModes;
}

class WholeRoadTest : public hub_testing::HubTest {
  protected:
    WholeRoadTest() {
        // The player's first run: the title overlay and the first battle's guide both show.
        BalanceConfig::introShown = false;
    }
    ~WholeRoadTest() override {
        DisplayObjectManager::ResetInstance();
        DisplayObjectManager::showReward = nullptr;
    }

    // The hub as the player meets it: the title overlay, then its button once it shows.
    UnitInfoPanel& OpenHub() {
        UnitInfoPanel& hub = Hub();
        EntryDisplay* entry = Find("Entry")->GetComponent<EntryDisplay>();
        EXPECT_TRUE(Shown(entry));
        for (int i = 0; i < 400 && !Shown(entry->btnEnter.get()); ++i) Frames(1);
        EXPECT_TRUE(Shown(entry->btnEnter.get()));
        entry->btnEnter->Click();
        Frames(1);
        EXPECT_FALSE(Shown(entry));
        return hub;
    }

    // Mode 0 through the hub's own button; returns once the battle scene is loaded.
    BattleController& EnterModeZero(UnitInfoPanel& hub) {
        EXPECT_EQ(hub.ndBtns.size(), 4u);
        Press(hub.ndBtns[0]);
        for (int i = 0;
             i < 300 && !(scene.loadedSceneName() == "battle" && BattleController::instance); ++i)
            Frames(1);
        EXPECT_EQ(scene.loadedSceneName(), "battle");
        BattleController* bc = BattleController::instance;
        if (!bc) throw std::runtime_error("the battle did not load");
        return *bc;
    }

    // The end panel's Return; returns once the hub is back.
    UnitInfoPanel& Return(BattleController& bc) {
        bc.slmtLayout->btnMain->Click();
        for (int i = 0; i < 10 && !(scene.loadedSceneName() == "hub" && UnitInfoPanel::instance);
             ++i)
            Frames(1);
        EXPECT_EQ(scene.loadedSceneName(), "hub");
        EXPECT_EQ(BattleController::instance, nullptr);
        if (!UnitInfoPanel::instance) throw std::runtime_error("the hub did not load");
        Frames(1);
        return *UnitInfoPanel::instance;
    }

    // Nothing of the last battle is left: a fresh perk system, no reward, and sides that hold
    // no one (in the hub) or only the units of the new battle.
    void ExpectFreshRun(const char* when, const BattleController* battle = nullptr) {
        SCOPED_TRACE(when);
        PerkSystem& perks = PerkSystem::GetInstance();
        EXPECT_EQ(perks.realmIndex, 0);
        EXPECT_TRUE(perks.learnedSkills.empty());
        EXPECT_EQ(perks.repeatOption, nullptr);
        EXPECT_EQ(perks.worldMask | perks.combatMask | perks.growthMask | perks.speedMask |
                      perks.spareMask | perks.moveSpeedMask | perks.throwBJFJMask,
                  0);
        DisplayObjectManager& rewards = DisplayObjectManager::GetInstance();
        EXPECT_TRUE(rewards.rewardItems.empty());
        EXPECT_EQ(rewards.rewardCardCount, 0);
        EXPECT_FALSE(rewards.rewardViewOpened);
        for (const auto& side : PlayerRegistry::GetInstance().GetPlayers()) {
            if (!battle) {
                EXPECT_TRUE(side->GetUnits().empty()) << "side " << side->playerId;
                continue;
            }
            for (const auto& unit : side->GetUnits()) {
                ASSERT_NE(unit.get(), nullptr);
                EXPECT_EQ(unit->object().parent(), battle->unitTr.get())
                    << "side " << side->playerId << ": " << unit->unitName;
            }
        }
        EXPECT_FLOAT_EQ(BalanceConfig::externalTick, BalanceConfig::gameSpeed);
        EXPECT_FLOAT_EQ(BalanceConfig::innerTick, BalanceConfig::gameSpeed);
        EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
        EXPECT_FALSE(GameState::IsPaused());
    }

    static void Report(const RoadLog& log, const char* name) {
        std::cout << "[" << name << "] " << log.battleFrames << " battle frames, up to "
                  << log.maxUnits << " units; " << log.capFrames << " frames at "
                  << RoadOptions{}.nearCap << " units or more: mean " << log.capMeanMs
                  << " ms, worst " << log.capWorstMs << " ms (battle frame " << log.capWorstFrame
                  << "), worst before the end panel " << log.capWorstPlayMs << " ms\n";
        RecordProperty("battle_frames", log.battleFrames);
        RecordProperty("max_units", log.maxUnits);
        RecordProperty("frames_near_cap", log.capFrames);
        RecordProperty("mean_frame_us_near_cap", int(log.capMeanMs * 1000));
        RecordProperty("worst_frame_us_near_cap", int(log.capWorstMs * 1000));
        RecordProperty("worst_play_frame_us_near_cap", int(log.capWorstPlayMs * 1000));
    }
};

TEST_F(WholeRoadTest, HubToThreeBossesToTheRewardAndBackKeepsItAndTheNextBattleStartsClean) {
    UnitInfoPanel& hub = OpenHub();
    auto data = PlayerData::GetInstance();
    const int startStones = data->spiritStones;
    const std::size_t startBag = data->bag.size();
    ASSERT_EQ(data->unlockedModes, 0);

    BattleController& bc = EnterModeZero(hub);
    RoadPlayer player(scene, {.countdownSeconds = Countdown()});
    const RoadLog log = player.PlayBattle();
    Report(log, "whole road");
    ASSERT_TRUE(log.ended) << ::testing::PrintToString(log);
    EXPECT_EQ(log.failureFrame, -1);
    EXPECT_EQ(log.bossesEnded, 3);
    ASSERT_EQ(log.bossFrames.size(), 3u);
    // The first countdown frame showed the guide; its button let the battle go on.
    EXPECT_GT(log.guideFrame, log.controlFrame);
    EXPECT_LE(log.guideFrame, log.controlFrame + 2);
    EXPECT_EQ(eng::Prefs::GetInt(GuidePanel::kFirstDoneKey, 0), 1);
    EXPECT_GT(log.cardsTaken, 0);
    EXPECT_GT(log.heroRightmost - log.heroLeftmost, 3) << "the walk keys moved the hero";
    EXPECT_GE(log.maxUnits, BattleController::kUnitCap - 5);
    // The battle left its mark on the run: options raised the realm, a card or option was taken.
    EXPECT_GT(
        PerkSystem::GetInstance().realmIndex + int(PerkSystem::GetInstance().learnedSkills.size()),
        0);

    // The victory panel: Return alone, the reward listed, the stones of the battle counted.
    SlmtLayout& result = *bc.slmtLayout;
    EXPECT_TRUE(result.rewardPaid());
    EXPECT_FALSE(Shown(result.btnCancel.get()));
    EXPECT_TRUE(Shown(result.btnMain.get()));
    EXPECT_EQ(result.textS->text(), TextTable::Translate(SlmtLayout::kVictoryTexts[0]));
    const int earned = std::stoi(result.textLingshi->text());
    EXPECT_GE(earned, 1000);  // the reward's 1000 and whatever the kills paid
    const auto& rewards = DisplayObjectManager::GetInstance().rewardItems;
    ASSERT_EQ(rewards.size(), 4u);  // three boss cards and the victory's item
    const EquipmentItemPtr prize = rewards.back();
    EXPECT_EQ(prize->quality, 2);
    EXPECT_EQ(data->bag.front(), prize);
    EXPECT_EQ(data->bag.size(), startBag + 4);
    EXPECT_EQ(result.contentTr->children().size(), 4u);
    EXPECT_EQ(data->spiritStones, startStones + earned);
    EXPECT_EQ(data->unlockedModes, 1);
    // The victory saved at once: a player who quits at the panel keeps the reward.
    const auto victorySave = SaveText();
    ASSERT_TRUE(victorySave.has_value());
    EXPECT_EQ(eng::Data::Parse(*victorySave, "the save").Dump(), data->ToTable().Dump());

    UnitInfoPanel& back = Return(bc);
    EXPECT_EQ(PlayerData::GetInstance(), data);
    EXPECT_EQ(data->bag.front(), prize);
    EXPECT_EQ(data->bag.front()->quality, 2);
    EXPECT_EQ(data->spiritStones, startStones + earned);
    EXPECT_EQ(data->unlockedModes, 1);
    EXPECT_NE(back.textGemstone->text().find(std::to_string(startStones + earned)),
              std::string::npos);
    ExpectFreshRun("back in the hub");
    const Kept kept = Kept::Of(*data);
    const std::string prizeRecord = prize->ToTable().Dump();

    // A second battle from that hub starts clean.
    BattleController& again = EnterModeZero(back);
    Frames(1);
    {
        SCOPED_TRACE("the second battle");
        EXPECT_NE(&again, &bc);
        EXPECT_EQ(again.hksThreshold, 50);
        EXPECT_EQ(again.hksVal, 0);
        EXPECT_EQ(again.bossIndex, 0);
        EXPECT_EQ(again.preLingshi, startStones + earned);
        auto* lv = dynamic_cast<LvUpLayout*>(again.lvUpLayout.get());
        ASSERT_NE(lv, nullptr);
        EXPECT_EQ(lv->levelCounter, 1);
        EXPECT_FALSE(again.slmtLayout->rewardPaid());
        EXPECT_FALSE(Shown(again.slmtLayout.get()));
        ExpectFreshRun("the second battle's first frame", &again);
        ASSERT_NE(again.btlUnit.get(), nullptr);
        EXPECT_EQ(again.btlUnit->attributes, UnitInfoPanel::unit);
        EXPECT_EQ(again.btlUnit->attributes->GetHp(), again.btlUnit->attributes->GetMaxHp());
    }
    // Played to control, the guide it already dismissed for good stays away.
    Frames(400);
    EXPECT_TRUE(again.canControl);
    EXPECT_FALSE(Shown(again.guidePanel.get()));
    EXPECT_EQ(Kept::Of(*PlayerData::GetInstance()), kept);

    // A restart reads it all back from the disk.
    Restart();
    Hub();
    auto reloaded = PlayerData::GetInstance();
    EXPECT_NE(reloaded, data);
    EXPECT_EQ(Kept::Of(*reloaded), kept);
    ASSERT_FALSE(reloaded->bag.empty());
    EXPECT_EQ(reloaded->bag.front()->ToTable().Dump(), prizeRecord);
    EXPECT_EQ(reloaded->bag.front()->quality, 2);
    EXPECT_EQ(reloaded->spiritStones, startStones + earned);
    EXPECT_EQ(reloaded->unlockedModes, 1);
    ExpectFreshRun("after a restart");
}

TEST_F(WholeRoadTest, TheSameSeedPlaysTheSameBattleFrameForFrame) {
    // Shorter countdowns than the whole road's keep the three runs quick; the road is the same.
    auto play = [this](std::uint64_t seed, int frameLimit) {
        scene.Clear();
        hub_testing::ResetHubWide();
        BalanceConfig::introShown = false;
        BaseLayout::TakeEscape();
        testing_support::TempDataDir fresh;  // an empty data folder for each run
        eng::Time::Reset();
        eng::Random::Seed(seed);
        UnitInfoPanel& hub = OpenHub();
        EnterModeZero(hub);
        RoadPlayer player(scene, {.countdownSeconds = 10, .frameLimit = frameLimit});
        RoadLog log = player.PlayBattle();
        scene.Clear();
        return log;
    };
    const int whole = RoadOptions{}.frameLimit;
    const RoadLog first = play(12345, whole);
    const RoadLog second = play(12345, whole);
    ASSERT_TRUE(first.ended) << ::testing::PrintToString(first);
    ASSERT_GE(first.hashes.size(), 6u);
    EXPECT_EQ(second.battleFrames, first.battleFrames);
    EXPECT_EQ(second.bossFrames, first.bossFrames);
    EXPECT_EQ(second.cardsTaken, first.cardsTaken);
    ASSERT_EQ(second.hashes.size(), first.hashes.size());
    for (std::size_t i = 0; i < first.hashes.size(); ++i)
        EXPECT_EQ(second.hashes[i], first.hashes[i]) << "battle frame " << (i + 1) * 600;
    // The hash reads the battle: another seed plays another one.
    const RoadLog other = play(777, 1200);
    ASSERT_EQ(other.hashes.size(), 2u);
    EXPECT_NE(other.hashes[1], first.hashes[1]);
}

TEST_F(WholeRoadTest, ADefeatShowsTheFailureAndTheHubLosesNothing) {
    UnitInfoPanel& hub = OpenHub();
    auto data = PlayerData::GetInstance();
    const Kept before = Kept::Of(*data);
    const auto saved = SaveText();
    ASSERT_TRUE(saved.has_value());

    BattleController& bc = EnterModeZero(hub);
    RoadPlayer player(scene, {.heroDiesAtControlFrame = 120});
    const RoadLog log = player.PlayBattle();
    ASSERT_TRUE(log.ended) << ::testing::PrintToString(log);
    ASSERT_GE(log.deathFrame, 0);
    // Three game seconds at the game speed of 1.8: some 100 frames after the death.
    EXPECT_NEAR(log.failureFrame - log.deathFrame, 100, 3);
    SlmtLayout& result = *bc.slmtLayout;
    EXPECT_FALSE(result.rewardPaid());
    EXPECT_TRUE(Shown(result.textF.get()));
    EXPECT_FALSE(Shown(result.btnCancel.get()));
    const int earned = std::stoi(result.textLingshi->text());
    EXPECT_GE(earned, 0);
    EXPECT_TRUE(DisplayObjectManager::GetInstance().rewardItems.empty());

    Return(bc);
    Kept after = Kept::Of(*PlayerData::GetInstance());
    EXPECT_EQ(after.stones, before.stones + earned);
    after.stones = before.stones;
    EXPECT_EQ(after, before);
    ExpectFreshRun("back in the hub after the defeat");
    if (earned == 0) {
        EXPECT_EQ(SaveText(), saved);
    }

    Restart();
    Hub();
    Kept reloaded = Kept::Of(*PlayerData::GetInstance());
    EXPECT_EQ(reloaded.stones, before.stones + earned);
    reloaded.stones = before.stones;
    EXPECT_EQ(reloaded, before);
}

}  // namespace
