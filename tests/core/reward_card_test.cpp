// Boss reward cards: the item in the bag, the card's rise, shrink and drift, and the end of the
// fight after the third boss.
#include <gtest/gtest.h>

#include "core/display_object_manager.hpp"
#include "core/player_data.hpp"
#include "core/unit_fight_fixture.hpp"
#include "engine/core/random.hpp"

namespace {

using fight_testing::FightTest;

// Gives each test a hero at (1, 2), control switched on and a counter in place of the reward view.
// A boss defeat is played by calling SpawnRewardCard directly, and time passes only when a test
// runs frames, so a card can be inspected at chosen moments.
class RewardCardTest : public FightTest {
  protected:
    RewardCardTest() : hero(Fighter(0, 100, "hero")) {
        MakeHero(hero);
        hero.transform().SetPosition({1, 2, 0});
        battle->canControl = true;
        // The callback is static and survives ResetInstance. It captures this fixture, so each
        // test has to install its own.
        DisplayObjectManager::showReward = [this] { ++rewardViews; };
    }
    static DisplayObjectManager& Cards() { return DisplayObjectManager::GetInstance(); }
    std::vector<eng::Object*> CardObjects() const {
        std::vector<eng::Object*> out;
        // A card marked for destruction can still be among the roots, so it is skipped here.
        for (eng::Object* o : scene.roots())
            if (o->name() == kCard && !o->IsDestroying()) out.push_back(o);
        return out;
    }
    // Runs at 60 frames per second. Adding 0.5 before the cut rounds to the nearest frame, so 7.9
    // s gives 474 frames even if the float product falls slightly short.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    Unit& hero;
    int rewardViews = 0;
};

TEST_F(RewardCardTest, FirstTwoBossesPlayTheirCardsAndTheFightGoesOn) {
    for (int boss = 1; boss <= 2; ++boss) {
        SCOPED_TRACE(boss);
        Cards().SpawnRewardCard();
        EXPECT_EQ(Cards().rewardCardCount, boss);
        ASSERT_EQ(Cards().rewardItems.size(), std::size_t(boss));
        // New items go to the front of both the reward list and the bag, so front() is this boss's
        // prize in the second round too.
        EquipmentItemPtr item = Cards().rewardItems.front();
        EXPECT_EQ(PlayerData::GetInstance()->bag.front(), item);

        auto cards = CardObjects();
        ASSERT_EQ(cards.size(), 1u);
        eng::Handle<eng::Object> card(cards[0]);
        EXPECT_EQ(card->transform().localScale().x, 0);
        EXPECT_NEAR(card->transform().position().y, 7, 1e-4) << "5 above the hero";
        EXPECT_EQ(card->FindChild(DisplayObjectManager::kPictureChild)
                      ->GetComponent<eng::SpriteRenderer>()
                      ->spriteName(),
                  item->icon);
        EXPECT_EQ(card->FindChild(DisplayObjectManager::kFrameChild)
                      ->GetComponent<eng::SpriteRenderer>()
                      ->color(),
                  item->GetQualityColor());

        // The card is inspected at 2 s, 3 s and 4.05 s, the last just past the 4 s it plays.
        Seconds(2);
        EXPECT_NEAR(card->transform().localScale().x, 2.5f, 0.05f);
        // It drifts after the hero as it plays.
        hero.transform().SetPosition({9, 2, 0});
        // The hero has moved from x 1 to x 9, so a card that follows must gain x. How far it gets
        // is left open.
        const float before = card->transform().position().x;
        Seconds(1);
        EXPECT_GT(card->transform().position().x, before);
        Seconds(1.05f);
        // Shrunk away: the name of the prize, then the card is gone.
        EXPECT_EQ(mainToast->text(), TextTable::GetText("reward_card_prefix") + item->displayName);
        Frames(2);
        EXPECT_FALSE(card);

        EXPECT_TRUE(battle->canControl);
        EXPECT_EQ(hero.invincibleTime, 0);
        // Back to x 1, so that the move to x 9 in the next round is again a move for the card to
        // follow.
        hero.transform().SetPosition({1, 2, 0});
    }
    // Longer than the 8 s after which a third boss would have opened the view.
    Seconds(10);
    EXPECT_EQ(rewardViews, 0);
}

TEST_F(RewardCardTest, ThirdBossEndsTheFightAndOpensTheRewardViewOnce) {
    Cards().SpawnRewardCard();
    Cards().SpawnRewardCard();
    EXPECT_TRUE(battle->canControl);
    Cards().SpawnRewardCard();
    EXPECT_FALSE(battle->canControl);
    EXPECT_GE(hero.invincibleTime, 999999.0f);

    // The card plays 4 s; the reward view comes 4 s after that.
    Seconds(7.9f);
    EXPECT_EQ(rewardViews, 0);
    Seconds(0.2f);
    EXPECT_EQ(rewardViews, 1);

    // Another boss repeats the card and the lock, but the view has opened already.
    Cards().SpawnRewardCard();
    EXPECT_EQ(Cards().rewardCardCount, 4);
    // Again more than 8 s, so a second opening would have shown in the counter.
    Seconds(10);
    EXPECT_EQ(rewardViews, 1);
}

TEST_F(RewardCardTest, QualityByModeWithALuckyDraw) {
    struct Case {
        int mode;
        double luck;
        int quality;
    };
    // In mode 0 the base quality is 1, and a draw has to exceed 85 to raise it: 85 stays at 1, 86
    // gives 2. Mode 1 starts at 2 and reaches 3 with a draw of 99.
    const Case cases[] = {{0, 85, 1}, {0, 86, 2}, {1, 0, 2}, {1, 99, 3}};
    auto data = PlayerData::GetInstance();
    for (const Case& c : cases) {
        // Puts mode and draw into one number: mode 1 with 99 reads 1099.
        SCOPED_TRACE(c.mode * 1000 + c.luck);
        data->gameMode = c.mode;
        // Fixes the draw that decides the quality. The script is cleared straight after the spawn
        // so that later draws are not affected.
        eng::Random::Script({c.luck});
        Cards().SpawnRewardCard();
        eng::Random::ClearScript();
        EXPECT_EQ(Cards().rewardItems.front()->quality, c.quality);
    }
}

TEST_F(RewardCardTest, OtherModesGiveNoItemButTheBossesStillCount) {
    auto data = PlayerData::GetInstance();
    data->gameMode = 2;
    const auto bagBefore = data->bag.size();
    for (int i = 0; i < 3; ++i) Cards().SpawnRewardCard();
    EXPECT_EQ(Cards().rewardCardCount, 3);
    EXPECT_TRUE(Cards().rewardItems.empty());
    EXPECT_EQ(data->bag.size(), bagBefore);
    EXPECT_TRUE(CardObjects().empty());
    EXPECT_FALSE(battle->canControl);
    // With no card to play, the view still waits the same 8 s after the third boss.
    Seconds(7.9f);
    EXPECT_EQ(rewardViews, 0);
    Seconds(0.2f);
    EXPECT_EQ(rewardViews, 1);
}

TEST_F(RewardCardTest, BeyondTheThirdModeTheHeroKeepsControl) {
    // Mode 3 skips the lock and the invincibility that the third boss brings in modes 0 and 2.
    PlayerData::GetInstance()->gameMode = 3;
    for (int i = 0; i < 3; ++i) Cards().SpawnRewardCard();
    EXPECT_TRUE(battle->canControl);
    EXPECT_EQ(hero.invincibleTime, 0);
}

TEST_F(RewardCardTest, ResetStartsTheCountAgain) {
    Cards().SpawnRewardCard();
    Cards().SpawnRewardCard();
    // Cards() fetches the instance on each call, so the next spawn reaches the new manager.
    DisplayObjectManager::ResetInstance();
    Cards().SpawnRewardCard();
    EXPECT_EQ(Cards().rewardCardCount, 1);
    EXPECT_EQ(Cards().rewardItems.size(), 1u);
    // The cards of the dropped manager finish without touching the new one.
    Seconds(10);
    // Three cards were spawned in all, but two by the old manager and one by the new, so neither
    // count reached the third boss.
    EXPECT_EQ(rewardViews, 0);
    EXPECT_TRUE(CardObjects().empty());
}

TEST_F(RewardCardTest, ShippedCardHasThePartsTheManagerDresses) {
    eng::Object* card = scene.Instantiate("RewardCard");
    // The manager finds these children by name and sets a sprite or a colour on their renderers,
    // so renaming one in the template would break the card.
    for (const char* part :
         {DisplayObjectManager::kPictureChild, DisplayObjectManager::kFrameChild}) {
        SCOPED_TRACE(part);
        eng::Object* child = card->FindChild(part);
        ASSERT_NE(child, nullptr);
        EXPECT_NE(child->GetComponent<eng::SpriteRenderer>(), nullptr);
    }
}

}  // namespace
