#pragma once
// The boss reward cards of one battle. Every fallen boss gives the player an item of
// equipment, shown as a card that rises over the battle unit, grows, shrinks and drifts after
// it. After the third boss the player loses control and, once that card has played out, the
// battle's reward screen opens.
#include <functional>
#include <memory>
#include <vector>

#include "core/equipment_item.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/routine.hpp"

namespace eng {
class Object;
}

class DisplayObjectManager {
  public:
    // Child names on the card template, and the tag a card gets once it has played out.
    static constexpr const char* kPictureChild = "Picture";
    static constexpr const char* kFrameChild = "Frame";
    static constexpr const char* kFinishedTag = "RewardCardDone";
    // The card template's position in the template library's other templates.
    static constexpr int kCardTemplate = 0;
    // The card rises this far above the battle unit.
    static constexpr float kCardHeight = 5.0f;
    // The boss whose card takes control away and leads to the reward screen.
    static constexpr int kLastCard = 3;
    // The reward screen waits this long (game time) after the last card.
    static constexpr float kRewardScreenDelay = 4.0f;

    // The battle's reward screen: pauses the game and shows what the battle won. The result
    // layout installs it; without one the reward screen is only logged.
    static inline std::function<void()> showReward;

    // Items won in this battle, newest first.
    std::vector<EquipmentItemPtr> rewardItems;
    // Cards made since the manager was created.
    int rewardCardCount = 0;
    // The reward screen opens once per battle, however many bosses fall after the third.
    bool rewardViewOpened = false;

    // The manager of this battle, created on first use.
    static DisplayObjectManager& GetInstance();
    // Drops the manager so that the next battle counts its cards from 0.
    static void ResetInstance();

    // Makes the reward of one fallen boss and plays its card.
    void SpawnRewardCard();

  private:
    static std::unique_ptr<DisplayObjectManager>& Slot();
    // The quality of the reward in the chosen mode; 0 when the mode gives no item.
    static int RollQuality(int gameMode);
    void OnCardShrunk(const EquipmentItemPtr& item);
    void StartRewardScreen(float extraDelay);
    void OpenRewardView();
    static eng::Routine FollowCard(eng::Handle<eng::Object> card);
    static eng::Routine RewardScreenAfter(float seconds);

    // Lets the card tweens tell whether this manager still exists when they finish.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
