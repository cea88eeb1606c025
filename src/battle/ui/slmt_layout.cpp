/*
 * Shows the battle's summary in three forms: failure, success and the victory with its reward.
 * Each form opens the panel with time at 0, sets the parts it needs and lists the items won; the
 * victory pays its reward first, so that the list includes it. Continue, Escape and the return to
 * the hub put the time scale back to the game speed. While enabled, the panel is also counted in
 * the shared number of pausing panels.
 */
#include "battle/ui/slmt_layout.hpp"

#include <algorithm>

#include "battle/battle_controller.hpp"
#include "battle/ui/base_layout.hpp"
#include "battle/ui/layout_parts.hpp"
#include "core/balance_config.hpp"
#include "core/display_object_manager.hpp"
#include "core/game_state.hpp"
#include "core/game_util.hpp"
#include "core/player_data.hpp"
#include "core/text_table.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"

JIANGHU_COMPONENT(SlmtLayout);

using namespace layout_parts;

namespace {

// These helpers skip an empty handle; for texts and buttons they switch the whole object.
void SetShown(eng::Handle<eng::Object>& h, bool shown) {
    if (eng::Object* o = h.get()) o->SetActive(shown);
}

void SetShown(eng::Handle<eng::UiText>& h, bool shown) {
    if (eng::UiText* t = h.get()) t->object().SetActive(shown);
}

void SetShown(eng::Handle<eng::UiButton>& h, bool shown) {
    if (eng::UiButton* b = h.get()) b->object().SetActive(shown);
}

}  // namespace

void SlmtLayout::Start() {
    BindButtons();
    SetUpLabels();
}

void SlmtLayout::SetUpLabels() {
    // Before the first frame, or at the first showing when that comes first.
    if (labelsSet_) return;
    labelsSet_ = true;
    for (std::size_t i = 0; i < texts.size() && i < 4; ++i) {
        eng::UiText* label = texts[i].get();
        if (!label) continue;
        if (i < 2)
            label->SetText(TextTable::Translate(kStaticTexts[i]));
        else
            TextTable::SetTranslatedText(*label, kStaticTexts[i], std::string_view{}, 24, 18);
    }
}

void SlmtLayout::BindButtons() {
    // OnEnable and Start both come here; bound twice, one click would load the hub twice. The
    // buttons have to be assigned before the first call, as the flag is set either way.
    if (buttonsBound_) return;
    buttonsBound_ = true;
    eng::Handle<SlmtLayout> self(this);
    if (eng::UiButton* b = btnMain.get())
        b->AddOnClick([self] {
            if (SlmtLayout* l = self.get()) l->ReturnToHub();
        });
    if (eng::UiButton* b = btnCancel.get())
        b->AddOnClick([self] {
            if (SlmtLayout* l = self.get()) l->Continue();
        });
}

void SlmtLayout::Open() {
    SetUpLabels();
    eng::Time::timeScale = 0;
    object().SetActive(true);
}

void SlmtLayout::Hide() {
    object().SetActive(false);
}

bool SlmtLayout::shown() const {
    return object().activeInHierarchy();
}

// Every form sets the same four parts on or off, because an earlier showing may have left them in
// another form's state.
void SlmtLayout::ShowFailure() {
    Open();
    SetShown(textS, false);
    SetShown(textF, true);
    SetShown(imageF, true);
    SetShown(btnCancel, false);
    RefreshRewards();
}

void SlmtLayout::ShowSuccess() {
    Open();
    SetShown(textS, true);
    if (eng::UiText* t = textS.get()) t->SetText(TextTable::Translate(kSuccessText));
    SetShown(imageF, false);
    SetShown(textF, false);
    SetShown(btnCancel, true);
    RefreshRewards();
}

void SlmtLayout::ShowReward() {
    eng::Time::timeScale = 0;
    SetShown(imageF, false);
    SetShown(textF, false);
    SetShown(textS, true);
    Open();
    SetShown(btnCancel, false);
    const int mode = PlayerData::GetInstance()->gameMode;
    // Any other mode keeps the label's text and pays nothing; the range also guards the table
    // index in PayReward.
    if (mode >= 0 && mode <= 2) {
        if (eng::UiText* t = textS.get())
            t->SetText(TextTable::Translate(kVictoryTexts[std::size_t(mode)]));
        PayReward();
    }
    RefreshRewards();
}

void SlmtLayout::PayReward() {
    // The victory pays once a battle, however often the panel is shown.
    if (rewardPaid_) return;
    // Set before the payment and kept when saving fails, so a later showing cannot pay again.
    rewardPaid_ = true;
    auto data = PlayerData::GetInstance();
    const ModeReward& reward = kModeRewards[std::size_t(data->gameMode)];
    EquipmentItemPtr item = data->CreateRandomRecord(reward.quality);
    data->spiritStones += reward.stones;
    // The larger value wins, so replaying a mode takes nothing away: 3 unlocked and a reward of 2
    // leaves 3.
    data->unlockedModes = std::max(data->unlockedModes, reward.unlocks);
    // Without an item the stones and the unlock still count. An item goes into both lists: the
    // first feeds this panel, the second is the player's bag, where it comes first.
    if (item) {
        DisplayObjectManager::GetInstance().rewardItems.push_back(item);
        data->bag.insert(data->bag.begin(), item);
    }
    if (!data->SaveRecords()) {
        // The reward stays in the player's data; the hub saves it when the player returns.
        eng::Log::Warn("battle", "the victory reward could not be saved yet");
        if (BattleController* battle = BattleController::instance)
            battle->ShowMainToast(TextTable::GetText(kSaveFailedKey),
                                  {1.0f, 60 / 255.0f, 60 / 255.0f, 1});
    }
}

void SlmtLayout::RefreshRewards() {
    eng::Object* content = contentTr.get();
    // Old entries go first, or a second showing would list each item twice.
    GameUtil::DestroyAllChildren(content);
    const BattleController* battle = BattleController::instance;
    const int since = battle ? battle->preLingshi : 0;
    // Shows the gain, not the balance: a recorded 100 and 130 now read 30. Without a battle the
    // whole balance is shown.
    if (eng::UiText* stones = textLingshi.get())
        stones->SetText(std::to_string(PlayerData::GetInstance()->spiritStones - since));
    const auto& rewards = DisplayObjectManager::GetInstance().rewardItems;
    const int n = int(rewards.size());
    if (n == 0) {
        if (content) content->SetActive(false);
        return;
    }
    if (content) {
        content->SetActive(true);
        // Items beyond the limit get no entry; an empty one is skipped yet uses up its place.
        for (int i = 0; i < std::min(n, kMaxEntries); ++i) {
            const EquipmentItemPtr& item = rewards[std::size_t(i)];
            if (!item || rwItemPrb.empty()) continue;
            eng::Object* entry = scene().Instantiate(rwItemPrb.name, content);
            entry->transform().SetLocalScale({1, 1, 0});
            if (auto* frame = entry->GetComponent<eng::UiImage>())
                frame->SetColor(item->GetQualityColor());
            SetSprite(ImageOf(entry, kEntryIconChild), item->icon);
        }
    }
    if (n >= kMaxEntries) SetShown(moreObj, true);
}

void SlmtLayout::Continue() {
    eng::Time::timeScale = BalanceConfig::gameSpeed;
    Hide();
}

void SlmtLayout::ReturnToHub() {
    Hide();
    // The time scale is static and outlives the panel, so it is restored before the hub loads.
    eng::Time::timeScale = BalanceConfig::gameSpeed;
    scene().LoadAsync(kHubScene);
}

void SlmtLayout::Update() {
    // One Escape press acts once: a layout above the panel takes it first, and the battle
    // does not reopen the summary on the press that hid it.
    if (!eng::Input::GetKeyDown(eng::Key::Escape) || BaseLayout::EscapeTakenThisFrame()) return;
    // The press is left untaken here, for the open panel to use.
    if (GameState::openPanelCount > 0) return;
    BaseLayout::TakeEscape();
    eng::Time::timeScale = BalanceConfig::gameSpeed;
    Hide();
}

void SlmtLayout::OnEnable() {
    BindButtons();
    // The flag pairs each addition with one removal, so repeated calls cannot count the panel
    // twice. The shared number changes before ApplyPause runs.
    if (!counted_) {
        counted_ = true;
        ++GameState::pausingPanelCount;
    }
    GameState::ApplyPause();
}

void SlmtLayout::OnDisable() {
    if (counted_) {
        counted_ = false;
        // Kept from going below 0 in case the number was reset while the panel was open.
        if (GameState::pausingPanelCount > 0) --GameState::pausingPanelCount;
    }
    GameState::ApplyPause();
}

void SlmtLayout::Read(eng::FieldReader& f) {
    f.Field("textS", textS);
    f.Field("textF", textF);
    f.Field("imageF", imageF);
    f.Field("textLingshi", textLingshi);
    f.Field("btnMain", btnMain);
    f.Field("btnCancel", btnCancel);
    f.Field("rwItemPrb", rwItemPrb);
    f.Field("moreObj", moreObj);
    f.Field("contentTr", contentTr);
    f.Field("texts", texts);
}
