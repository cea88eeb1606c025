/*
 * Runs the hub screen, where the player changes equipment, chooses a mode and goes to the battle
 * or quits. Awake prepares the saved data and sorts the bag into weapons and other items; Start
 * then resets shared state, works out the stats and binds the buttons. A slot button sets an edit
 * flag and opens the item grid, a click there sets selectedItem, and equipping, rerolling and
 * decomposing act on that item. Results go into PlayerData, from which RefreshStats rebuilds
 * figures and icons. Callbacks hold handles because the panel may be gone when they run.
 */
#include "battle/hub/unit_info_panel.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>

#include "battle/ui/base_layout.hpp"
#include "battle/ui/select_layout.hpp"
#include "battle/ui/settings_panel.hpp"
#include "battle/ui/tip_layout.hpp"
#include "core/balance_config.hpp"
#include "core/data_file_store.hpp"
#include "core/display_object_manager.hpp"
#include "core/game_state.hpp"
#include "core/game_util.hpp"
#include "core/player_data.hpp"
#include "core/player_registry.hpp"
#include "core/text_table.hpp"
#include "core/unit_attributes.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/time.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_image.hpp"
#include "engine/ui/ui_text.hpp"
#include "skills/config_factory.hpp"
#include "skills/perks/perk_system.hpp"

JIANGHU_COMPONENT(UnitInfoPanel);

namespace {

// The caption of each of the 19 labels, and their font sizes in Chinese and English
// (0: the label keeps its size).
struct Caption {
    const char* key;
    int chinese, english;
};
// The position matters: entry i captions the label at texts[i]. A new caption needs its label at
// the same place in the scene's list.
constexpr std::array<Caption, UnitInfoPanel::kCaptionCount> kCaptions = {{
    {"hub_title", 36, 32},       {"hub_hero", 36, 32},         {"hub_slot_main", 36, 24},
    {"hub_slot_second", 36, 23}, {"hub_slot_support", 36, 24}, {"hub_mode_0", 42, 36},
    {"hub_mode_1", 42, 36},      {"hub_mode_2", 42, 36},       {"hub_mode_3", 42, 36},
    {"hub_settings", 0, 0},      {"hub_quit", 0, 0},           {"hub_copy", 0, 0},
    {"hub_slot_extra", 0, 0},    {"hub_bag", 36, 22},          {"hub_stones_caption", 30, 26},
    {"hub_equip", 0, 0},         {"hub_reroll", 0, 0},         {"hub_decompose", 0, 0},
    {"hub_back", 0, 0},
}};

// A text of the table with its "{0}" filled in.
std::string Fill(std::string_view key, const std::string& value) {
    // Only the first "{0}" is replaced; a text without one comes back unchanged and the value is
    // not shown.
    std::string text = TextTable::GetText(key);
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

std::string Separator() {
    // Language 1 takes a plain colon with a space, any other the full-width colon.
    return TextTable::languageIndex == 1 ? ": " : "：";
}

std::string HexColor(eng::Color c) {
    // Rounds to the nearest byte: 0.5 becomes 128, written as 80. The clamp keeps each channel to
    // two digits, so six digits and the terminator fit into buf.
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

std::string FileNames(const std::vector<std::filesystem::path>& files) {
    std::string names;
    for (const auto& f : files) {
        if (!names.empty()) names += ", ";
        names += f.filename().string();
    }
    return names;
}

void Bind(eng::UiButton* button, UnitInfoPanel* panel, void (UnitInfoPanel::*fn)()) {
    if (!button) return;
    eng::Handle<UnitInfoPanel> self(panel);
    // Earlier listeners are dropped first, so binding the same button again cannot make one click
    // run the method twice.
    button->ClearOnClick();
    button->AddOnClick([self, fn] {
        if (UnitInfoPanel* p = self.get()) (p->*fn)();
    });
}

}  // namespace

// ---------------------------------------------------------------- creation and first frame

void UnitInfoPanel::Awake() {
    // A broken preference file is moved aside by the first read; remember it for the player.
    std::vector<std::filesystem::path> prefsAside = eng::Prefs::TakeKeptAside();
    // The language has to be loaded before the notices below are built, since they take their text
    // from the table.
    TextTable::LoadLanguageSetting();
    if (audioSource) audioSource->SetEnabled(SettingsPanel::ReadFlag(SettingsPanel::kMusicKey));
    if (!SettingsPanel::ReadFlag(SettingsPanel::kSoundKey)) eng::Audio::PauseAll();
    instance = this;
    // The counters start again with the scene. A leftover count above zero would make Update
    // ignore Escape.
    GameState::openPanelCount = 0;
    GameState::pausingPanelCount = 0;
    // The hub runs at the speed a closing layout gives back, whatever the last scene left.
    eng::Time::timeScale = BalanceConfig::gameSpeed;
    // Player data already in memory is kept; the files are read only when there is none yet.
    if (!PlayerData::HasInstance()) {
        DataFileStore& store = DataFileStore::GetInstance();
        store.LoadGameData()->InitItemList();
        // A load from the backup and a load that ended in defaults get different notices. They are
        // only collected here and shown at the end of Start.
        if (store.lastLoadSource == eng::Storage::Source::Backup)
            startNotices_.push_back(Fill("hub_tip_loaded_backup", FileNames(store.lastKeptAside)));
        else if (!store.lastKeptAside.empty())
            startNotices_.push_back(
                Fill("hub_tip_loaded_defaults", FileNames(store.lastKeptAside)));
    }
    if (!prefsAside.empty())
        startNotices_.push_back(Fill("hub_tip_prefs_reset", FileNames(prefsAside)));
    // The bag must be loaded by now, as the two lists are built from it.
    SplitBag();
    // ShowTip looks at the static instance first, so both layouts are published before Start can
    // need them.
    TipLayout::instance = tipLayout.get();
    SelectLayout::instance = sltLayout.get();
}

void UnitInfoPanel::SplitBag() {
    weaponList.clear();
    otherList.clear();
    // The lists share their items with the bag, so a reroll shows in both. They do not follow the
    // bag by themselves: whatever removes an item from it must also remove it here, as Decompose
    // does.
    for (const auto& item : PlayerData::GetInstance()->bag)
        (item->HasActiveSkill() ? weaponList : otherList).push_back(item);
}

void UnitInfoPanel::Start() {
    PerkSystem::ResetInstance();
    DisplayObjectManager::ResetInstance();
    PlayerRegistry::ResetInstance();
    // Six is the value while the extra slot is closed. UnlockExtraSlot raises it to 7 and
    // LockExtraSlot puts it back.
    BalanceConfig::skillSlots = 6;
    unit = ConfigFactory::GetInstance().CreateUnitAttributes(ConfigFactory::kPlayerKey);
    PlayerData::GetInstance()->PickSkillRecord();
    RefreshStats();
    ShowBossCount();
    ShowStones();
    BindButtons();
    SetupModeButtons();
    Save();
    if (!startNotices_.empty()) {
        std::string all;
        // All notices go into one tip, one per line. The list is emptied so that they are shown
        // once.
        for (const auto& n : startNotices_) all += (all.empty() ? "" : "\n") + n;
        startNotices_.clear();
        ShowTip(all);
    }
}

void UnitInfoPanel::BindButtons() {
    Bind(btnR.get(), this, &UnitInfoPanel::OpenMainWeaponSlot);
    Bind(btnL.get(), this, &UnitInfoPanel::OpenSecondWeaponSlot);
    Bind(btnT.get(), this, &UnitInfoPanel::OpenAccessorySlot);
    Bind(btnTL.get(), this, &UnitInfoPanel::OpenExtraSlot);
    Bind(btnSlt.get(), this, &UnitInfoPanel::EquipSelected);
    Bind(btnBack.get(), this, &UnitInfoPanel::CloseItemGrid);
    Bind(btnQH.get(), this, &UnitInfoPanel::AskReroll);
    Bind(btnFj.get(), this, &UnitInfoPanel::AskDecompose);
    Bind(btnWj.get(), this, &UnitInfoPanel::UnlockExtraSlot);
    Bind(btnWjCancel.get(), this, &UnitInfoPanel::LockExtraSlot);
    Bind(btnOver.get(), this, &UnitInfoPanel::AskQuit);
    Bind(btnCopy.get(), this, &UnitInfoPanel::CopyNotice);
    // This click goes to another component, so it is bound by hand with a handle to the settings
    // panel instead of through Bind.
    if (eng::UiButton* b = btnSetting.get()) {
        eng::Handle<SettingsPanel> settings = stLayout;
        b->ClearOnClick();
        b->AddOnClick([settings] {
            if (SettingsPanel* s = settings.get()) s->Open(true);
        });
    }
}

void UnitInfoPanel::SetupModeButtons() {
    const int unlocked = PlayerData::GetInstance()->unlockedModes;
    // kLockedTint is on the 0 to 255 scale, while a colour channel runs from 0 to 1.
    const eng::Color grey{kLockedTint / 255.0f, kLockedTint / 255.0f, kLockedTint / 255.0f, 1};
    for (std::size_t i = 0; i < ndBtns.size(); ++i) {
        eng::UiButton* button = ndBtns[i].get();
        if (!button) continue;
        button->ClearOnClick();
        // With unlockedModes at 1, buttons 0 and 1 get a listener; the later ones have just lost
        // theirs and are greyed instead.
        if (static_cast<int>(i) > unlocked) {
            // The last mode's lock shows on the extra slot's button instead of its own.
            eng::UiButton* shown = (i + 1 == ndBtns.size()) ? btnWj.get() : button;
            if (shown)
                if (eng::Object* image = shown->object().FindChild(kButtonImage))
                    if (auto* picture = image->GetComponent<eng::UiImage>())
                        picture->SetColor(grey);
            continue;
        }
        eng::Handle<UnitInfoPanel> self(this);
        // Each listener keeps its own copy of the number, so the loop moving on does not change
        // which mode a button chooses.
        const int mode = static_cast<int>(i);
        button->AddOnClick([self, mode] {
            if (UnitInfoPanel* p = self.get()) p->ChooseMode(mode);
        });
    }
}

// ---------------------------------------------------------------- labels

void UnitInfoPanel::RefreshStats() {
    // Recomputes everything from the worn items. Call it after any change to a slot or to the
    // state of the extra slot.
    auto data = PlayerData::GetInstance();
    if (!unit) unit = ConfigFactory::GetInstance().CreateUnitAttributes(ConfigFactory::kPlayerKey);
    // The sum starts from an empty item; without this, the stats would grow with each call.
    unit->equipment = EquipmentItem();
    std::vector<const EquipmentItem*> worn = {data->mainWeapon.get(), data->secondWeapon.get(),
                                              data->supportItem.get()};
    // An item in the extra slot counts only while that slot is open.
    if (ExtraSlotOpen()) worn.push_back(data->extraItem.get());
    unit->equipment.AddStatsFrom(worn);

    const std::string sep = Separator();
    auto put = [&sep](eng::UiText* label, const char* caption, int value, bool perCent) {
        if (!label) return;
        // The value follows the translated caption: a crit rate of 15 ends in "15%" after the
        // separator, an attack speed of 15 in plain "15".
        TextTable::SetTranslatedText(*label, caption,
                                     sep + std::to_string(value) + (perCent ? "%" : ""));
    };
    const UnitAttributes& u = *unit;
    if (auto* l = textHP.get())
        TextTable::SetTranslatedText(*l, "气血", sep + std::to_string(u.GetMaxHp()));
    if (auto* l = textHD.get())
        TextTable::SetTranslatedText(*l, "护盾", sep + std::to_string(u.GetMaxShield()));
    if (auto* l = textAtk.get())
        TextTable::SetTranslatedText(*l, "攻击", sep + std::to_string(u.GetAttack()));
    if (auto* l = textNl.get())
        TextTable::SetTranslatedText(*l, "内力", sep + std::to_string(u.GetInnerPower()));
    if (auto* l = textWF.get())
        TextTable::SetTranslatedText(*l, "外防", sep + std::to_string(u.GetExternalDefence()));
    if (auto* l = textFF.get())
        TextTable::SetTranslatedText(*l, "内防", sep + std::to_string(u.GetInnerDefence()));
    put(textCrt.get(), "暴击", u.GetCritRate(), true);
    put(textCrtS.get(), "暴伤", u.GetCritDamage(), true);
    put(textEva.get(), "闪避", u.GetDodgeRate(), true);
    put(textSpd.get(), "攻速", u.GetAttackSpeed(), false);
    put(textWC.get(), "外功穿透", u.GetExternalPenetration(), false);
    put(textFC.get(), "内功穿透", u.GetInnerPenetration(), false);

    if (eng::UiImage* i = imageR.get())
        i->SetSprite(data->mainWeapon ? IconOf(*data->mainWeapon) : nilSp);
    if (eng::UiImage* i = imageL.get()) {
        i->SetSprite(data->secondWeapon ? IconOf(*data->secondWeapon) : nilSp);
        // The marker for "no second weapon" is shown exactly while that slot is empty.
        if (eng::Object* none = wpNone.get()) none->SetActive(!data->secondWeapon);
    }
    if (eng::UiImage* i = imageT.get())
        i->SetSprite(data->supportItem ? IconOf(*data->supportItem) : nilSp);
    // The extra slot reads as empty when it is closed, even if an item is set. Its icon is not
    // touched in this branch; LockExtraSlot clears it.
    if (!data->extraItem || !ExtraSlotOpen()) {
        if (eng::Object* none = fqNone.get()) none->SetActive(true);
    } else {
        if (eng::Object* none = fqNone.get()) none->SetActive(false);
        if (eng::UiImage* i = imageTL.get()) i->SetSprite(IconOf(*data->extraItem));
    }

    // Stops at the shorter of the two lists, so a scene with fewer labels still works. Null labels
    // are passed over.
    for (std::size_t i = 0; i < texts.size() && i < kCaptions.size(); ++i)
        if (eng::UiText* label = texts[i].get())
            TextTable::SetTextFromTable(*label, kCaptions[i].key, {}, kCaptions[i].chinese,
                                        kCaptions[i].english);
    ShowBossCount();
}

void UnitInfoPanel::ShowBossCount() {
    if (eng::UiText* label = textBossCt.get())
        TextTable::SetTextFromTable(
            *label, "hub_boss_record",
            Separator() + std::to_string(PlayerData::GetInstance()->bossRecord), 32, 28);
}

void UnitInfoPanel::ShowStones() {
    if (eng::UiText* label = textGemstone.get())
        label->SetText(std::to_string(PlayerData::GetInstance()->spiritStones));
}

void UnitInfoPanel::RefreshRecordKinds() {
    for (const auto& item : PlayerData::GetInstance()->bag) item->SetKind(item->kind);
}

std::string UnitInfoPanel::IconOf(const EquipmentItem& item) const {
    // An icon index outside the list, negative ones included, gives the empty slot's sprite
    // instead of reading past the end.
    if (item.iconIndex < 0 || item.iconIndex >= static_cast<int>(wpImages.size())) return nilSp;
    return wpImages[static_cast<std::size_t>(item.iconIndex)];
}

// ---------------------------------------------------------------- modes, quitting, notices

void UnitInfoPanel::ChooseMode(int mode) {
    PlayerData::GetInstance()->gameMode = mode;
    // Modes 0 and 1 lead to the battle. Higher modes load nothing; they open a question that
    // offers to copy a text.
    if (mode < 2) {
        if (eng::UiText* label = textProgress.get()) {
            TextTable::SetTextFromTable(*label, mode == 0 ? "hub_loading_0" : "hub_loading_1");
            if (BalanceConfig::modeNoticePending) {
                // The hint appears once: the flag is cleared as it is used. It is put in front of
                // the loading text, which therefore has to be in the label already.
                BalanceConfig::modeNoticePending = false;
                label->SetText("<color=#FFE08A>" + TextTable::GetText("hub_mode_hint") +
                               "</color>\n" + label->text());
            }
        }
        // The overlay is shown before the routine starts. While it is active, Update also ignores
        // Escape, so the quit question cannot open during loading.
        if (eng::Object* overlay = jiaZaiObj.get()) overlay->SetActive(true);
        StartRoutine(Loading(eng::Handle<UnitInfoPanel>(this)));
        return;
    }
    SelectLayout* select = sltLayout.get();
    if (!select) return;
    eng::Handle<UnitInfoPanel> self(this);
    select->ShowSelect(
        TextTable::GetText("hub_ask_mode"), TextTable::GetText("hub_answer_cancel"),
        TextTable::GetText("hub_answer_copy"),
        [self] {
            if (UnitInfoPanel* p = self.get())
                if (SelectLayout* s = p->sltLayout.get()) s->Close();
        },
        [self] {
            UnitInfoPanel* p = self.get();
            if (!p) return;
            // The question is closed before the tip about the copied text is shown.
            if (SelectLayout* s = p->sltLayout.get()) s->Close();
            eng::Screen::SetClipboard(TextTable::GetText("hub_copy_text_1"));
            p->ShowTip(TextTable::GetText("hub_tip_copied"));
        });
}

eng::Routine UnitInfoPanel::Loading(eng::Handle<UnitInfoPanel> self) {
    // Real seconds: the player sees the loading text for two seconds whatever the speed.
    co_await eng::WaitRealSeconds(2);
    // Two seconds have passed, and the panel may have been destroyed meanwhile.
    if (!self) co_return;
    try {
        self->scene().LoadAsync(kBattleScene);
    } catch (const std::exception& e) {
        // A missing or broken battle scene leaves the player in the hub, told why.
        eng::Log::Error("hub", e.what());
        // Hiding the overlay also gives Escape back to the player, because Update returns early
        // while it is shown.
        if (eng::Object* overlay = self->jiaZaiObj.get()) overlay->SetActive(false);
        self->ShowTip(e.what());
    }
}

void UnitInfoPanel::AskQuit() {
    SelectLayout* select = sltLayout.get();
    if (!select) return;
    eng::Handle<UnitInfoPanel> self(this);
    select->ShowSelect(
        TextTable::GetText("hub_ask_quit"), TextTable::GetText("hub_answer_cancel"),
        TextTable::GetText("hub_answer_quit"),
        [self] {
            if (UnitInfoPanel* p = self.get())
                if (SelectLayout* s = p->sltLayout.get()) s->Close();
        },
        [self] {
            if (UnitInfoPanel* p = self.get())
                if (SelectLayout* s = p->sltLayout.get()) s->Close();
            // Quitting does not depend on the panel: it happens even if the handle above has gone
            // empty.
            eng::Screen::Quit();
        });
}

void UnitInfoPanel::CopyNotice() {
    eng::Screen::SetClipboard(TextTable::GetText("hub_copy_text_0"));
    ShowTip(TextTable::GetText("hub_tip_copied"));
}

void UnitInfoPanel::ShowTip(const std::string& message) {
    // The static instance comes first and the panel's own field is the fallback. With neither, the
    // message goes to the log so that it is not lost.
    if (TipLayout* tip = TipLayout::instance ? TipLayout::instance : tipLayout.get())
        tip->ShowTip(message);
    else
        eng::Log::Warn("hub", "no tip layout for: ", message);
}

bool UnitInfoPanel::Save() {
    // A failed save is reported to the player here, so callers may ignore the result.
    if (PlayerData::GetInstance()->SaveRecords()) return true;
    ShowTip(TextTable::GetText("hub_tip_save_failed"));
    return false;
}

void UnitInfoPanel::Update() {
    // One press must do one thing: if a layout has already used Escape in this frame, the panel
    // stays out of it.
    if (!eng::Input::GetKeyDown(eng::Key::Escape) || BaseLayout::EscapeTakenThisFrame()) return;
    // A shown tip or question takes the press itself; the loading screen takes none.
    if (GameState::openPanelCount > 0) return;
    if (eng::Object* overlay = jiaZaiObj.get(); overlay && overlay->activeSelf()) return;
    // The press is marked as taken before it is acted on, so layouts that check for it later in
    // the frame leave it alone.
    BaseLayout::TakeEscape();
    // An open grid is closed first; the quit question comes only when no grid is shown.
    // CloseItemGrid, by contrast, refreshes and saves.
    if (GridShown()) {
        wpLayout->SetActive(false);  // as it was: not saved, not refreshed
        return;
    }
    AskQuit();
}

void UnitInfoPanel::OnDestroy() {
    // The pointer is cleared only if it still means this panel. Another panel may have put itself
    // there in its Awake, and that entry must survive.
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- slots and the grid

bool UnitInfoPanel::GridShown() const {
    eng::Object* grid = wpLayout.get();
    return grid && grid->activeSelf();
}

bool UnitInfoPanel::ExtraSlotOpen() const {
    // Whether the extra slot is open is stored nowhere but in this object's active state, which
    // UnlockExtraSlot and LockExtraSlot switch.
    eng::Object* open = objWj.get();
    return open && open->activeSelf();
}

void UnitInfoPanel::OpenMainWeaponSlot() {
    // The flag tells OpenItemGrid and EquipSelected which of the two weapon slots is edited. It
    // must be set before the grid opens, because the grid leaves out the other slot's item.
    editSecondWeapon = false;
    OpenItemGrid(PlayerData::GetInstance()->mainWeapon);
}

void UnitInfoPanel::OpenSecondWeaponSlot() {
    editSecondWeapon = true;
    OpenItemGrid(PlayerData::GetInstance()->secondWeapon);
}

void UnitInfoPanel::OpenAccessorySlot() {
    // editExtra does for the support and extra slots what editSecondWeapon does for the weapons.
    editExtra = false;
    OpenItemGrid(PlayerData::GetInstance()->supportItem);
}

void UnitInfoPanel::OpenExtraSlot() {
    if (!ExtraSlotOpen()) {
        ShowTip(TextTable::GetText("hub_tip_locked"));
        return;
    }
    editExtra = true;
    OpenItemGrid(PlayerData::GetInstance()->extraItem);
}

void UnitInfoPanel::OpenItemGrid(const EquipmentItemPtr& worn) {
    // The worn item decides what the grid lists, so an empty slot opens no grid and gives only a
    // tip.
    if (!worn) {
        ShowTip(TextTable::GetText("hub_tip_no_item"));
        return;
    }
    eng::Object* grid = wpLayout.get();
    eng::Object* cells = weaponsGridTr.get();
    if (!grid || !cells) return;
    grid->SetActive(true);
    // The old mark belongs to a cell that is about to be destroyed, so the reference is dropped
    // first.
    highlight = nullptr;
    GameUtil::DestroyAllChildren(cells);
    // The worn item starts out selected, so the grid's buttons have something to act on before the
    // first click.
    selectedItem = worn;

    auto data = PlayerData::GetInstance();
    // An item with an active skill opens the weapon list, any other the list of the remaining
    // items.
    const bool weapons = worn->HasActiveSkill();
    // One item cannot fill both slots of a pair: the other slot's item is left out.
    EquipmentItem* other = weapons
                               ? (editSecondWeapon ? data->mainWeapon : data->secondWeapon).get()
                               : (editExtra ? data->supportItem : data->extraItem).get();
    EquipmentItem* edited = weapons
                                ? (editSecondWeapon ? data->secondWeapon : data->mainWeapon).get()
                                : (editExtra ? data->extraItem : data->supportItem).get();
    for (const auto& item : weapons ? weaponList : otherList) {
        eng::Object* cell = scene().Instantiate(wpItem.name, cells);
        // The cell is hidden, not left out, so it still counts as a child of the grid when
        // AskDecompose counts the cells.
        if (item.get() == other) cell->SetActive(false);
        cell->transform().SetLocalScale({1, 1, 1});
        if (eng::Object* frame = cell->FindChild(kCellFrame))
            if (auto* image = frame->GetComponent<eng::UiImage>())
                image->SetColor(item->GetQualityColor());
        eng::Object* mark = cell->FindChild(kCellHighlight);
        if (mark) mark->SetActive(false);
        // Only the edited slot's item gets its mark and its cell at once. Other items receive
        // their cell in item->slot when they are clicked.
        if (item.get() == edited) {
            highlight = mark;
            if (mark) mark->SetActive(true);
            item->slot = cell;
        }
        if (eng::Object* icon = cell->FindChild(kCellIcon)) {
            if (auto* image = icon->GetComponent<eng::UiImage>()) image->SetSprite(IconOf(*item));
            if (auto* button = icon->GetComponent<eng::UiButton>()) {
                eng::Handle<UnitInfoPanel> self(this);
                eng::Handle<eng::Object> cellHandle(cell);
                // The listener must not keep an item alive that has been decomposed, so it holds a
                // weak pointer and does nothing once the item or its cell is gone.
                std::weak_ptr<EquipmentItem> weak = item;
                button->AddOnClick([self, cellHandle, weak] {
                    UnitInfoPanel* p = self.get();
                    EquipmentItemPtr picked = weak.lock();
                    if (p && picked && cellHandle) p->SelectGridItem(picked, cellHandle.get());
                });
            }
        }
    }
    ShowItemDetails(*worn);
    ShowStones();
}

void UnitInfoPanel::SelectGridItem(const EquipmentItemPtr& item, eng::Object* cell) {
    if (!item) return;
    ShowItemDetails(*item);
    selectedItem = item;
    item->slot = cell;
    // The old mark goes off before the new one comes on. In this order a second click on the same
    // cell leaves it marked.
    if (eng::Object* old = highlight.get()) old->SetActive(false);
    highlight = cell ? cell->FindChild(kCellHighlight) : nullptr;
    if (eng::Object* mark = highlight.get()) mark->SetActive(true);
}

void UnitInfoPanel::ShowItemDetails(EquipmentItem& item) {
    if (eng::UiImage* image = wpImage.get()) {
        image->object().SetActive(true);
        image->SetSprite(IconOf(item));
    }
    if (eng::UiText* name = wpText.get())
        name->SetText("<color=#" + HexColor(item.GetQualityColor()) + ">" + item.displayName +
                      "</color>");
    eng::UiText* stats = wpPropText.get();
    if (!stats) return;
    // English text gets the smaller font, 20 instead of 24.
    stats->SetFontSize(TextTable::languageIndex == 1 ? 20 : 24);
    std::string text = item.BuildStatText();
    if (!item.skillName.empty())
        text += "\n<color=#FFD27A>" + TextTable::GetText("hub_detail_skill") + item.skillName +
                "</color>";
    // The closing line is added only when the item has both a skill and a level text; a level text
    // alone ends without it.
    if (!item.levelText.empty()) {
        text += "\n<color=#9FD8FF>" + Fill("hub_detail_level", std::to_string(item.level)) +
                item.levelText + "</color>";
        if (!item.skillName.empty()) text += "\n" + TextTable::GetText("hub_detail_end");
    }
    stats->SetText(text);
}

void UnitInfoPanel::EquipSelected() {
    if (!selectedItem) {
        ShowTip(TextTable::GetText("hub_tip_select_first"));
        return;
    }
    if (eng::Object* grid = wpLayout.get()) grid->SetActive(false);
    auto data = PlayerData::GetInstance();
    // The item leaving the slot loses its marker before the new one gets it. Putting on the item
    // already worn there also works: its label is cleared and then written again.
    auto wear = [this](EquipmentItemPtr& slot, const char* marker) {
        if (slot) slot->label.clear();
        slot = selectedItem;
        slot->label = marker;
    };
    // The item's kind selects the pair of slots, and the edit flag selects the slot within the
    // pair.
    if (selectedItem->HasActiveSkill()) {
        if (editSecondWeapon)
            wear(data->secondWeapon, PlayerData::kSecondMarker);
        else
            wear(data->mainWeapon, PlayerData::kMainMarker);
    } else if (editExtra) {
        wear(data->extraItem, PlayerData::kExtraMarker);
        // rememberedExtra keeps the choice after LockExtraSlot has emptied extraItem.
        data->rememberedExtra = selectedItem;
    } else {
        // An item moved to the support slot must stop being the remembered extra, or it would be
        // claimed by both slots.
        if (data->rememberedExtra == selectedItem) data->rememberedExtra = nullptr;
        wear(data->supportItem, PlayerData::kSupportMarker);
    }
    RefreshStats();
    Save();
}

void UnitInfoPanel::CloseItemGrid() {
    // After a decompose nothing is selected, so this button asks for a selection first and the
    // grid stays open.
    if (!selectedItem) {
        ShowTip(TextTable::GetText("hub_tip_select_first"));
        return;
    }
    RefreshStats();
    Save();
    if (eng::Object* grid = wpLayout.get()) grid->SetActive(false);
}

void UnitInfoPanel::AskReroll() {
    if (!selectedItem) return;
    SelectLayout* select = sltLayout.get();
    if (!select) return;
    eng::Handle<UnitInfoPanel> self(this);
    select->ShowSelect(
        Fill("hub_ask_reroll", std::to_string(selectedItem->quality * kPricePerQuality)),
        TextTable::GetText("hub_answer_cancel"), TextTable::GetText("hub_answer_ok"),
        [self] {
            if (UnitInfoPanel* p = self.get())
                if (SelectLayout* s = p->sltLayout.get()) s->Close();
        },
        [self] {
            if (UnitInfoPanel* p = self.get()) p->Reroll();
        });
}

void UnitInfoPanel::Reroll() {
    if (!selectedItem) return;
    auto data = PlayerData::GetInstance();
    const int price = selectedItem->quality * kPricePerQuality;
    // The stones are checked before anything changes. With too few, the item, the stones and the
    // open question all stay as they are.
    if (data->spiritStones < price) {
        ShowTip(Fill("hub_tip_not_enough", std::to_string(price)));
        return;
    }
    if (SelectLayout* s = sltLayout.get()) s->Close();
    // The details are shown again after the roll so that the new values appear. This method does
    // not save; the next Save, for example from CloseItemGrid or EquipSelected, writes the result.
    selectedItem->RollStats();
    ShowItemDetails(*selectedItem);
    data->spiritStones -= price;
    ShowTip(TextTable::GetText("hub_tip_rerolled"));
    ShowStones();
}

void UnitInfoPanel::AskDecompose() {
    if (!selectedItem) return;
    auto data = PlayerData::GetInstance();
    // Counts what is left of the listed kind, since the last item of it may not be decomposed.
    // Cells from an earlier opening may still hang in the grid while being destroyed, so those are
    // not counted.
    std::size_t cells = 0;
    if (eng::Object* grid = weaponsGridTr.get())
        for (eng::Object* c : grid->children())
            if (!c->IsDestroying()) ++cells;
    if (cells < 2) {
        ShowTip(TextTable::GetText("hub_tip_last_item"));
        return;
    }
    // A worn item would leave its slot pointing at nothing the bag holds.
    const EquipmentItem* item = selectedItem.get();
    // Compares addresses, so another item with equal values does not block the action. The extra
    // slot's item counts as worn as well.
    if (item == data->mainWeapon.get() || item == data->secondWeapon.get() ||
        item == data->supportItem.get() || item == data->extraItem.get()) {
        ShowTip(TextTable::GetText("hub_tip_worn"));
        return;
    }
    SelectLayout* select = sltLayout.get();
    if (!select) return;
    eng::Handle<UnitInfoPanel> self(this);
    select->ShowSelect(
        Fill("hub_ask_decompose", std::to_string(selectedItem->quality * kPricePerQuality)),
        TextTable::GetText("hub_answer_cancel"), TextTable::GetText("hub_answer_ok"),
        [self] {
            if (UnitInfoPanel* p = self.get())
                if (SelectLayout* s = p->sltLayout.get()) s->Close();
        },
        [self] {
            if (UnitInfoPanel* p = self.get()) p->Decompose();
        });
}

void UnitInfoPanel::Decompose() {
    // This copy keeps the item alive to the end of the method, after the lists and selectedItem
    // have let go of it.
    EquipmentItemPtr item = selectedItem;
    if (!item) return;
    auto data = PlayerData::GetInstance();
    const int value = item->quality * kPricePerQuality;
    ShowTip(TextTable::GetText("hub_tip_gained_prefix") + std::to_string(value) +
            TextTable::GetText("hub_tip_gained_suffix"));
    if (SelectLayout* s = sltLayout.get()) s->Close();
    data->spiritStones += value;
    if (eng::Object* cell = item->slot.get()) {
        // The cell is taken out of the grid before it is destroyed, so it no longer appears among
        // the grid's children.
        cell->SetParent(nullptr);
        scene().Destroy(cell);
    }
    auto drop = [&item](std::vector<EquipmentItemPtr>& list) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    };
    // The bag and both lists hold the same pointer, so it has to leave all three. Otherwise the
    // item would come back the next time the grid opens.
    drop(data->bag);
    drop(weaponList);
    drop(otherList);
    if (data->rememberedExtra == item) data->rememberedExtra = nullptr;
    // With no selection left, rerolling and decomposing do nothing, and EquipSelected asks for a
    // choice, until another cell is clicked.
    selectedItem = nullptr;
    highlight = nullptr;
    ClearDetails();
    ShowStones();
}

void UnitInfoPanel::ClearDetails() {
    if (eng::UiImage* image = wpImage.get()) image->object().SetActive(false);
    if (eng::UiText* name = wpText.get()) name->SetText(TextTable::GetText("hub_detail_none"));
    if (eng::UiText* stats = wpPropText.get()) stats->SetText("");
}

void UnitInfoPanel::UnlockExtraSlot() {
    auto data = PlayerData::GetInstance();
    // Works only when unlockedModes equals the maximum exactly; otherwise the click has no effect.
    if (data->unlockedModes != PlayerData::kMaxUnlockedModes) return;
    // Has to come before RefreshStats, which asks ExtraSlotOpen whether the extra item counts.
    if (eng::Object* o = objWj.get()) o->SetActive(true);
    if (eng::Object* o = objLeft.get()) o->SetActive(false);
    // The first three mode buttons cannot be pressed while the extra slot is open. LockExtraSlot
    // releases the same three.
    for (std::size_t i = 0; i < ndBtns.size() && i < 3; ++i)
        if (eng::UiButton* b = ndBtns[i].get()) b->SetInteractable(false);
    BalanceConfig::skillSlots = 7;
    data->PickSecondaryRecord();
    RefreshStats();
}

void UnitInfoPanel::LockExtraSlot() {
    auto data = PlayerData::GetInstance();
    // Closing the slot first makes the RefreshStats call at the end leave out the extra item's
    // stats.
    if (eng::Object* o = objWj.get()) o->SetActive(false);
    if (eng::Object* o = objLeft.get()) o->SetActive(true);
    if (eng::Object* o = fqNone.get()) o->SetActive(true);
    // RefreshStats does not touch this icon for a closed slot, so it is emptied here.
    if (eng::UiImage* i = imageTL.get()) i->SetSprite(nilSp);
    BalanceConfig::skillSlots = 6;
    // The remembered extra keeps its marker even though it leaves the slot; any other item loses
    // it.
    if (data->extraItem && data->extraItem != data->rememberedExtra) data->extraItem->label.clear();
    data->extraItem = nullptr;
    for (std::size_t i = 0; i < ndBtns.size() && i < 3; ++i)
        if (eng::UiButton* b = ndBtns[i].get()) b->SetInteractable(true);
    RefreshStats();
}

// ---------------------------------------------------------------- fields

void UnitInfoPanel::Read(eng::FieldReader& f) {
    // The strings are the names under which the reader looks up the values, so they have to match
    // the scene data even if a member is renamed.
    f.Field("textHP", textHP);
    f.Field("textHD", textHD);
    f.Field("textAtk", textAtk);
    f.Field("textNl", textNl);
    f.Field("textWF", textWF);
    f.Field("textFF", textFF);
    f.Field("textCrt", textCrt);
    f.Field("textCrtS", textCrtS);
    f.Field("textEva", textEva);
    f.Field("textSpd", textSpd);
    f.Field("textWC", textWC);
    f.Field("textFC", textFC);
    // The order of this list must follow kCaptions, which RefreshStats matches by position.
    f.Field("texts", texts);
    f.Field("textBossCt", textBossCt);
    f.Field("textProgress", textProgress);
    f.Field("textGemstone", textGemstone);
    f.Field("imageR", imageR);
    f.Field("imageL", imageL);
    f.Field("imageT", imageT);
    f.Field("imageTL", imageTL);
    f.Field("wpNone", wpNone);
    f.Field("fqNone", fqNone);
    f.Field("nilSp", nilSp);
    f.Field("objWj", objWj);
    f.Field("objLeft", objLeft);
    f.Field("wpLayout", wpLayout);
    f.Field("wpItem", wpItem);
    f.Field("weaponsGridTr", weaponsGridTr);
    f.Field("wpImage", wpImage);
    f.Field("wpText", wpText);
    f.Field("wpPropText", wpPropText);
    // An item's iconIndex points into this list, so reordering it changes the icons of existing
    // items.
    f.Field("wpImages", wpImages);
    f.Field("btnR", btnR);
    f.Field("btnL", btnL);
    f.Field("btnT", btnT);
    f.Field("btnTL", btnTL);
    f.Field("btnWj", btnWj);
    f.Field("btnWjCancel", btnWjCancel);
    f.Field("btnQH", btnQH);
    f.Field("btnFj", btnFj);
    f.Field("btnBack", btnBack);
    f.Field("btnSlt", btnSlt);
    f.Field("btnOver", btnOver);
    f.Field("btnSetting", btnSetting);
    f.Field("btnCopy", btnCopy);
    // The position in this list is the mode number handed to ChooseMode, and the lock of the last
    // entry is drawn on btnWj.
    f.Field("ndBtns", ndBtns);
    f.Field("tipLayout", tipLayout);
    f.Field("sltLayout", sltLayout);
    f.Field("stLayout", stLayout);
    f.Field("jiaZaiObj", jiaZaiObj);
    f.Field("audioSource", audioSource);
}
