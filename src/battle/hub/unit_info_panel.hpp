#pragma once
// The hub and character screen between battles. It loads the player's save, shows the hero's
// attributes with the worn equipment, lets the player equip, re-roll and decompose items in
// the bag's grid, choose a battle mode, open the settings, copy a notice and quit. It keeps
// the player's own unit record, which the battle gives to the battle unit.
#include <memory>
#include <string>
#include <vector>

#include "core/equipment_item.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

namespace eng {
class AudioSource;
class UiButton;
class UiImage;
class UiText;
}  // namespace eng
class UnitAttributes;
class TipLayout;
class SelectLayout;
class SettingsPanel;

class UnitInfoPanel : public eng::Component {
  public:
    // The hub's panel while the hub scene lives.
    static inline UnitInfoPanel* instance = nullptr;
    // The player's unit record; none until the hub has built it.
    static inline std::shared_ptr<UnitAttributes> unit;

    // The scene the first two modes start, and the names inside a grid cell and a mode button.
    static constexpr const char* kBattleScene = "battle";
    static constexpr const char* kCellFrame = "Frame";
    static constexpr const char* kCellHighlight = "Highlight";
    static constexpr const char* kCellIcon = "Icon";
    static constexpr const char* kButtonImage = "Image";
    static constexpr int kCaptionCount = 19;
    // Stones per quality step for a re-roll, and what a decomposed item gives.
    static constexpr int kPricePerQuality = 300;
    // The tint of a locked mode's picture.
    static constexpr int kLockedTint = 130;

    // --- Scene links ---
    eng::Handle<eng::UiText> textHP, textHD, textAtk, textNl, textWF, textFF, textCrt, textCrtS,
        textEva, textSpd, textWC, textFC;
    std::vector<eng::Handle<eng::UiText>> texts;
    eng::Handle<eng::UiText> textBossCt, textProgress, textGemstone;
    eng::Handle<eng::UiImage> imageR, imageL, imageT, imageTL;
    eng::Handle<eng::Object> wpNone, fqNone;
    std::string nilSp;  // the empty picture of a slot with nothing shown
    eng::Handle<eng::Object> objWj, objLeft;
    eng::Handle<eng::Object> wpLayout;
    eng::TemplateRef wpItem;
    eng::Handle<eng::Object> weaponsGridTr;
    eng::Handle<eng::UiImage> wpImage;
    eng::Handle<eng::UiText> wpText, wpPropText;
    // Item pictures by the kinds' picture index.
    std::vector<std::string> wpImages;
    eng::Handle<eng::UiButton> btnR, btnL, btnT, btnTL, btnWj, btnWjCancel, btnQH, btnFj, btnBack,
        btnSlt, btnOver, btnSetting, btnCopy;
    std::vector<eng::Handle<eng::UiButton>> ndBtns;
    eng::Handle<TipLayout> tipLayout;
    eng::Handle<SelectLayout> sltLayout;
    eng::Handle<SettingsPanel> stLayout;
    eng::Handle<eng::Object> jiaZaiObj;
    eng::Handle<eng::AudioSource> audioSource;

    // --- State ---
    // The bag split by whether an item carries an active skill, in bag order.
    std::vector<EquipmentItemPtr> weaponList;
    std::vector<EquipmentItemPtr> otherList;
    EquipmentItemPtr selectedItem;
    bool editSecondWeapon = false;
    bool editExtra = false;
    eng::Handle<eng::Object> highlight;

    // Rebuilds the equipment sums of `unit` and every attribute, slot and caption label.
    void RefreshStats();
    // Re-applies every bag item's kind, so names and descriptions follow the language.
    void RefreshRecordKinds();
    void ChooseMode(int mode);
    void AskQuit();
    void CopyNotice();

    // --- Equipment slots and the grid ---
    void OpenMainWeaponSlot();
    void OpenSecondWeaponSlot();
    void OpenAccessorySlot();
    void OpenExtraSlot();
    void OpenItemGrid(const EquipmentItemPtr& worn);
    void SelectGridItem(const EquipmentItemPtr& item, eng::Object* cell);
    void ShowItemDetails(EquipmentItem& item);
    void EquipSelected();
    void CloseItemGrid();
    void AskReroll();
    void Reroll();
    void AskDecompose();
    void Decompose();
    void UnlockExtraSlot();
    void LockExtraSlot();

    // The icon of an item by its kind's picture index; the empty picture when it has none.
    std::string IconOf(const EquipmentItem& item) const;
    bool GridShown() const;
    bool ExtraSlotOpen() const;
    // Writes the save; a failure tells the player that the last save stands.
    bool Save();
    void ShowTip(const std::string& message);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;

  private:
    void SplitBag();
    void BindButtons();
    void SetupModeButtons();
    void ShowBossCount();
    void ShowStones();
    void ClearDetails();
    eng::Routine Loading(eng::Handle<UnitInfoPanel> self);
    // Notices about the save and the preferences gathered at creation, shown at the first frame.
    std::vector<std::string> startNotices_;
};
