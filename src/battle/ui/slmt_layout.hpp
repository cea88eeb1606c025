#pragma once
// The battle's end panel, in three forms: the defeat, the summary asked for with the exit
// button or Escape (with a button that resumes the battle), and the victory reward after the
// third boss, which pays an item and spirit stones by game mode and unlocks the next mode.
// Each form lists the items won in this battle and the stones earned since it began. It is
// not one of the stacked layouts, but it holds the game still like them and blocks the
// battle keys; Escape hides it.
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {
class UiButton;
class UiText;
}  // namespace eng

class SlmtLayout : public eng::Component {
  public:
    // The scene the return button loads.
    static constexpr const char* kHubScene = "hub";
    // Child name of a reward entry's icon.
    static constexpr const char* kEntryIconChild = "Icon";
    // At most this many rewards are listed; from this many on the "more" marker shows.
    static constexpr int kMaxEntries = 5;
    // The fixed texts.
    static constexpr const char* kSuccessText = "暂离战场";
    static constexpr const char* kVictoryTexts[3] = {"初战告捷", "再破强敌", "威震江湖"};
    static constexpr const char* kStaticTexts[4] = {"本场收获", "所得灵石", "返回山门", "继续战斗"};
    static constexpr const char* kSaveFailedKey = "slmt_save_failed";

    // Rewards by game mode 0, 1, 2: item quality, spirit stones, mode unlocked.
    struct ModeReward {
        int quality;
        int stones;
        int unlocks;
    };
    static constexpr ModeReward kModeRewards[3] = {{2, 1000, 1}, {3, 3000, 2}, {4, 6000, 3}};

    eng::Handle<eng::UiText> textS;
    eng::Handle<eng::UiText> textF;
    eng::Handle<eng::Object> imageF;
    eng::Handle<eng::UiText> textLingshi;
    eng::Handle<eng::UiButton> btnMain;
    eng::Handle<eng::UiButton> btnCancel;
    // One reward entry: a frame coloured by the item's quality, with an icon child.
    eng::TemplateRef rwItemPrb;
    eng::Handle<eng::Object> moreObj;
    eng::Handle<eng::Object> contentTr;
    std::vector<eng::Handle<eng::UiText>> texts;

    void ShowFailure();
    void ShowSuccess();
    // The victory: pays the mode's reward (once a battle) and saves it; a failed save is
    // said in a red toast, and the reward stays for the hub's own save.
    void ShowReward();
    void RefreshRewards();
    // The resume button: the game runs again unless another panel still holds it.
    void Continue();
    // The return button: the battle's speed comes back and the hub loads.
    void ReturnToHub();

    bool shown() const;
    // Whether the victory reward of this battle was paid.
    bool rewardPaid() const { return rewardPaid_; }

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void Read(eng::FieldReader& f) override;

  private:
    void Open();
    void Hide();
    void BindButtons();
    void SetUpLabels();
    void PayReward();
    bool counted_ = false;  // holds one count of the pausing panels
    bool buttonsBound_ = false;
    bool labelsSet_ = false;
    bool rewardPaid_ = false;
};
