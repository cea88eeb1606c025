#include "core/display_object_manager.hpp"

#include "battle/battle_controller.hpp"
#include "core/player_data.hpp"
#include "core/template_library.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/core/time.hpp"
#include "engine/animation/tween.hpp"

std::unique_ptr<DisplayObjectManager>& DisplayObjectManager::Slot() {
    static std::unique_ptr<DisplayObjectManager> slot;
    return slot;
}

DisplayObjectManager& DisplayObjectManager::GetInstance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<DisplayObjectManager>();
    return *slot;
}

void DisplayObjectManager::ResetInstance() {
    Slot().reset();
}

int DisplayObjectManager::RollQuality(int gameMode) {
    if (gameMode != 0 && gameMode != 1) return 0;
    int quality = gameMode + 1;
    // A lucky draw (14 in 100) lifts the reward one quality.
    if (eng::Random::Range(0, 100) > 85) quality += 1;
    return quality;
}

void DisplayObjectManager::SpawnRewardCard() {
    rewardCardCount += 1;
    BattleController* battle = BattleController::instance;
    Unit* hero = battle ? battle->btlUnit.get() : nullptr;
    auto data = PlayerData::GetInstance();

    // Only the first two modes pay a boss in equipment; elsewhere there is no item, so no card
    // either, but the boss still counts toward the reward screen.
    const int quality = RollQuality(data->gameMode);
    EquipmentItemPtr item;
    eng::Handle<eng::Object> card;
    if (quality > 0) {
        const eng::TemplateRef& cardTemplate = TemplateLibrary::Get().GetOther(kCardTemplate);
        eng::Scene& scene = eng::Scene::Current();
        card = scene.Instantiate(cardTemplate.name);
        item = data->CreateRandomRecord(quality);
        data->bag.insert(data->bag.begin(), item);
        rewardItems.insert(rewardItems.begin(), item);

        eng::Object* c = card.get();
        c->transform().SetLocalScale({0, 0, 0});
        if (eng::Object* picture = c->FindChild(kPictureChild))
            if (auto* sprite = picture->GetComponent<eng::SpriteRenderer>())
                sprite->SetSprite(item->icon);
        if (eng::Object* frame = c->FindChild(kFrameChild))
            if (auto* sprite = frame->GetComponent<eng::SpriteRenderer>())
                sprite->SetColor(item->GetQualityColor());
        if (hero)
            c->transform().SetPosition(hero->transform().position() + eng::Vec3{0, kCardHeight, 0});
        if (battle)
            battle->StartRoutine(FollowCard(card));
        else
            eng::Log::Warn("reward", "no battle controller: the reward card stays where it is");
    }

    // From the third boss on the fight is over for the player: the hero can no longer be hurt
    // and no longer answers the controls.
    if (rewardCardCount >= kLastCard && data->gameMode <= 2) {
        if (hero) hero->invincibleTime += 999999.0f;
        if (battle) battle->canControl = false;
    }

    if (!card) {
        // Without a card the reward screen still comes when the card would have played out.
        if (rewardCardCount >= kLastCard) StartRewardScreen(4.0f);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    eng::Object* c = card.get();
    eng::Tweens::Scale(c, 2.5f, 2.0f).OnComplete([this, alive, card, item] {
        if (!card) return;
        eng::Tweens::Scale(card.get(), 0.0f, 2.0f).OnComplete([this, alive, card, item] {
            // The card goes in any case; only a manager still in charge announces the prize.
            if (eng::Object* c = card.get()) c->SetTag(kFinishedTag);
            if (!alive.expired()) OnCardShrunk(item);
        });
    });
}

void DisplayObjectManager::OnCardShrunk(const EquipmentItemPtr& item) {
    if (BattleController* battle = BattleController::instance)
        battle->ShowMainToast(TextTable::GetText("reward_card_prefix") + item->displayName,
                              item->GetQualityColor());
    if (rewardCardCount >= kLastCard) StartRewardScreen(0.0f);
}

void DisplayObjectManager::StartRewardScreen(float extraDelay) {
    BattleController* battle = BattleController::instance;
    if (!battle) {
        eng::Log::Warn("reward", "no battle controller: the reward screen cannot wait");
        return;
    }
    battle->StartRoutine(RewardScreenAfter(kRewardScreenDelay + extraDelay));
}

void DisplayObjectManager::OpenRewardView() {
    if (rewardViewOpened) return;
    rewardViewOpened = true;
    if (showReward)
        showReward();
    else
        eng::Log::Info("reward", "the battle's reward screen would open now");
}

eng::Routine DisplayObjectManager::FollowCard(eng::Handle<eng::Object> card) {
    bool first = true;
    for (;;) {
        eng::Object* c = card.get();
        if (!c) co_return;
        if (!first) {
            BattleController* battle = BattleController::instance;
            Unit* hero = battle ? battle->btlUnit.get() : nullptr;
            if (hero) {
                const eng::Vec3 at = c->transform().position();
                c->transform().SetPosition(at + (hero->transform().position() - at) *
                                                    eng::Time::deltaTime);
            }
        }
        first = false;
        if (c->tag() == kFinishedTag) {
            c->scene().Destroy(c);
            co_return;
        }
        co_await eng::NextFrame();
    }
}

eng::Routine DisplayObjectManager::RewardScreenAfter(float seconds) {
    co_await eng::WaitSeconds(seconds);
    // A manager dropped meanwhile (a new run began) opens nothing.
    if (auto& slot = Slot()) slot->OpenRewardView();
}
