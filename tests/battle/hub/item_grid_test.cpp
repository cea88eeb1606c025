// The hub's slots and item grid: which cells show, equipping, re-roll and decompose prices,
// the extra slot, and what reaches the save.
#include <gtest/gtest.h>

#include "hub_fixture.hpp"

namespace {

// Plays the hub's item slots much as a player would: a bag is written to the save, the hub starts
// from it, slot and grid buttons are pressed, and the result is read from the player data, the
// widgets and the saved text. Opening a slot's grid selects the worn item; picking a cell changes
// only the selection, and the equip, re-roll and decompose buttons then act on it. After a Restart
// the data, the items and the hub must be fetched again.
class ItemGridTest : public hub_testing::HubTest {
  protected:
    // A bag of the first run's sword and gourd plus these items, saved, then a fresh start.
    UnitInfoPanel& HubWithBag(std::vector<std::pair<int, EquipmentKind>> extra, int modes = 0) {
        Hub();
        auto data = PlayerData::GetInstance();
        for (auto [q, k] : extra) data->bag.push_back(data->CreateItem(q, k));
        data->unlockedModes = modes;
        EXPECT_TRUE(data->SaveRecords());
        Restart();
        return Hub();
    }
    // Searches in bag order and gives the first of its kind, or null when the bag has none, which
    // is how the decompose test sees that an item is gone.
    EquipmentItemPtr Item(EquipmentKind k) {
        for (const auto& i : PlayerData::GetInstance()->bag)
            if (i->kind == k) return i;
        return nullptr;
    }
    // The cells of the open grid that are not on their way out, in order.
    std::vector<eng::Object*> Cells(UnitInfoPanel& hub) {
        std::vector<eng::Object*> out;
        // Cells hidden by being inactive are kept, so an index matches the item's place in the
        // grid; only cells being destroyed are dropped, as they may stay children for a while
        // after a grid is rebuilt.
        for (eng::Object* c : hub.weaponsGridTr->children())
            if (!c->IsDestroying()) out.push_back(c);
        return out;
    }
    static bool Highlighted(eng::Object* cell) {
        return cell->FindChild(UnitInfoPanel::kCellHighlight)->activeSelf();
    }
    // Presses a cell's icon, as the player picks an item.
    void Pick(UnitInfoPanel& hub, EquipmentKind k) {
        for (eng::Object* c : Cells(hub)) {
            auto* icon = c->FindChild(UnitInfoPanel::kCellIcon);
            // A cell is told apart by its icon's sprite, so the kind must be in the bag and its
            // icon must differ from those of the cells before it.
            if (icon->GetComponent<eng::UiImage>()->sprite() == hub.IconOf(*Item(k))) {
                icon->GetComponent<eng::UiButton>()->Click();
                return;
            }
        }
        ADD_FAILURE() << "no cell for the item";
    }
};

// The bag is sword, gourd, hammer, fan. The hammer goes to the empty second slot, and each weapon
// slot's grid then hides what the other slot wears.
TEST_F(ItemGridTest, APairsPartnerIsHiddenBothWaysAndTheWornItemIsPreselected) {
    UnitInfoPanel& hub = HubWithBag({{3, EquipmentKind::chui}, {2, EquipmentKind::shan}});
    auto data = PlayerData::GetInstance();
    ASSERT_EQ(data->secondWeapon, Item(EquipmentKind::chui));  // filled at the first frame
    ASSERT_EQ(hub.weaponList.size(), 3u);

    hub.OpenSecondWeaponSlot();
    auto cells = Cells(hub);
    ASSERT_EQ(cells.size(), 3u);           // sword, hammer, fan in bag order
    EXPECT_FALSE(cells[0]->activeSelf());  // the main weapon cannot be worn twice
    EXPECT_TRUE(cells[1]->activeSelf());
    EXPECT_TRUE(Highlighted(cells[1]));
    EXPECT_FALSE(Highlighted(cells[2]));
    EXPECT_EQ(hub.selectedItem, data->secondWeapon);
    EXPECT_EQ(data->secondWeapon->slot.get(), cells[1]);
    EXPECT_EQ(cells[1]->FindChild(UnitInfoPanel::kCellFrame)->GetComponent<eng::UiImage>()->color(),
              data->secondWeapon->GetQualityColor());
    EXPECT_EQ(hub.wpText->text().find(data->secondWeapon->displayName) != std::string::npos, true);

    // The second grid opens straight over the first, with no close and no frame between, so the
    // cells are fetched again and must be three, not six.
    hub.OpenMainWeaponSlot();
    cells = Cells(hub);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_TRUE(cells[0]->activeSelf());
    EXPECT_TRUE(Highlighted(cells[0]));
    EXPECT_FALSE(cells[1]->activeSelf());
    EXPECT_EQ(hub.selectedItem, data->mainWeapon);

    // Picking another cell moves the highlight.
    Pick(hub, EquipmentKind::shan);
    EXPECT_EQ(hub.selectedItem, Item(EquipmentKind::shan));
    EXPECT_FALSE(Highlighted(cells[0]));
    EXPECT_TRUE(Highlighted(cells[2]));
}

TEST_F(ItemGridTest, AnEmptySecondSlotGivesATipAndNoGrid) {
    UnitInfoPanel& hub = Hub();
    ASSERT_FALSE(PlayerData::GetInstance()->secondWeapon);
    Press(hub.btnL);
    EXPECT_FALSE(hub.GridShown());
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(TipText(), TextTable::GetText("hub_tip_no_item"));
    CloseTip();
    Press(hub.btnTL);  // the locked extra slot
    EXPECT_FALSE(hub.GridShown());
    EXPECT_EQ(TipText(), TextTable::GetText("hub_tip_locked"));
}

TEST_F(ItemGridTest, EquippingMovesTheSlotLabelsSavesAndAReloadRoundTrips) {
    UnitInfoPanel& hub = HubWithBag({{3, EquipmentKind::chui}, {2, EquipmentKind::shan}});
    auto data = PlayerData::GetInstance();
    auto hammer = Item(EquipmentKind::chui), fan = Item(EquipmentKind::shan);
    Press(hub.btnL);
    Pick(hub, EquipmentKind::shan);
    Press(hub.btnSlt);
    EXPECT_FALSE(hub.GridShown());
    EXPECT_EQ(data->secondWeapon, fan);
    EXPECT_EQ(fan->label, PlayerData::kSecondMarker);
    EXPECT_EQ(hammer->label, "");
    EXPECT_EQ(hub.imageL->sprite(), hub.IconOf(*fan));
    EXPECT_EQ(UnitInfoPanel::unit->equipment.GetStat(StatKind::atk),
              data->mainWeapon->atk + fan->atk + data->supportItem->atk);
    // Copied before the restart, because the hub saves again as it starts; the text must come out
    // identical, so loading and saving lose nothing.
    const std::string saved = *SaveText();

    Restart();
    Hub();
    EXPECT_EQ(*SaveText(), saved);
    auto again = PlayerData::GetInstance();
    EXPECT_EQ(again->secondWeapon->kind, EquipmentKind::shan);
    EXPECT_EQ(again->mainWeapon->kind, EquipmentKind::jian);
}

TEST_F(ItemGridTest, BackRefreshesAndSavesTheReserveIsClearedWhenWornAsAccessory) {
    UnitInfoPanel& hub = HubWithBag({{2, EquipmentKind::ping}, {1, EquipmentKind::ding}}, 3);
    auto data = PlayerData::GetInstance();
    Press(hub.btnWj);
    ASSERT_TRUE(hub.ExtraSlotOpen());
    auto vase = Item(EquipmentKind::ping);
    // The gourd comes first in the bag but is already worn, so the choice falls on the vase before
    // the ding.
    EXPECT_EQ(data->extraItem, vase);  // the first free accessory, remembered
    EXPECT_EQ(data->rememberedExtra, vase);

    // The extra slot's grid hides the accessory, and equipping there remembers the choice.
    Press(hub.btnTL);
    auto cells = Cells(hub);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_FALSE(cells[0]->activeSelf());
    Pick(hub, EquipmentKind::ding);
    Press(hub.btnSlt);
    EXPECT_EQ(data->extraItem, Item(EquipmentKind::ding));
    EXPECT_EQ(data->rememberedExtra, Item(EquipmentKind::ding));
    EXPECT_EQ(hub.imageTL->sprite(), hub.IconOf(*Item(EquipmentKind::ding)));
    EXPECT_FALSE(Shown(hub.fqNone.get()));

    // Locked again, the remembered item may be worn as the accessory: the reserve goes.
    Press(hub.btnWjCancel);
    Press(hub.btnT);
    Pick(hub, EquipmentKind::ding);
    Press(hub.btnBack);
    EXPECT_FALSE(hub.GridShown());
    EXPECT_EQ(data->supportItem->kind, EquipmentKind::hulu);  // back does not equip
    Press(hub.btnT);
    Pick(hub, EquipmentKind::ding);
    Press(hub.btnSlt);
    EXPECT_EQ(data->supportItem, Item(EquipmentKind::ding));
    // An item must not hold two slots, so wearing it as the accessory drops it from the extra
    // slot's memory, and the next opening cannot put it on twice.
    EXPECT_EQ(data->rememberedExtra, nullptr);
    EXPECT_EQ(Item(EquipmentKind::hulu)->label, "");
}

TEST_F(ItemGridTest, BackWithoutASelectionKeepsTheGridOpen) {
    UnitInfoPanel& hub = Hub();
    hub.OpenMainWeaponSlot();
    // Opening a grid selects the worn item, so an empty selection has to be forced here; back and
    // equip then both answer with the same tip.
    hub.selectedItem = nullptr;
    Press(hub.btnBack);
    EXPECT_TRUE(hub.GridShown());
    EXPECT_EQ(TipText(), TextTable::GetText("hub_tip_select_first"));
    CloseTip();
    Press(hub.btnSlt);
    EXPECT_EQ(TipText(), TextTable::GetText("hub_tip_select_first"));
}

// The price is 300 times the quality, so the quality 3 hammer costs 900. It is checked when the
// question is answered, not when it is asked: the question opens with 899 stones and even with 50.
TEST_F(ItemGridTest, AReRollCostsThreeHundredAQualityAndIsRefusedShortOfIt) {
    UnitInfoPanel& hub = HubWithBag({{3, EquipmentKind::chui}});
    auto data = PlayerData::GetInstance();
    auto hammer = Item(EquipmentKind::chui);
    Press(hub.btnL);
    ASSERT_EQ(hub.selectedItem, hammer);
    data->spiritStones = 899;
    const std::string before = hammer->ToTable().Dump();
    Press(hub.btnQH);
    ASSERT_TRUE(QuestionShown());
    EXPECT_NE(QuestionText().find("900"), std::string::npos) << QuestionText();
    AnswerSecond();
    EXPECT_TRUE(TipShown());
    EXPECT_NE(TipText().find("900"), std::string::npos) << TipText();
    EXPECT_TRUE(QuestionShown());  // stays open under the tip
    EXPECT_EQ(data->spiritStones, 899);
    EXPECT_EQ(hammer->ToTable().Dump(), before);

    CloseTip();
    // The question is still up from the refusal, so answering again is enough: 950 - 900 leaves
    // 50.
    data->spiritStones = 950;
    AnswerSecond();
    EXPECT_FALSE(QuestionShown());
    EXPECT_EQ(data->spiritStones, 50);
    EXPECT_EQ(TipText(), TextTable::GetText("hub_tip_rerolled"));
    EXPECT_EQ(hub.textGemstone->text(), "50");
    EXPECT_EQ(hammer->rolledKinds.size(), 5u);  // the same stats, rolled anew

    CloseTip();
    Press(hub.btnQH);
    AnswerFirst();  // cancel
    EXPECT_FALSE(QuestionShown());
    EXPECT_EQ(data->spiritStones, 50);
}

// The refund uses the re-roll's rate, 2 x 300 = 600, and the final 1600 means the player started
// with 1000 stones.
TEST_F(ItemGridTest, DecomposingAQualityTwoItemGivesSixHundredAndRemovesItsCell) {
    UnitInfoPanel& hub = HubWithBag({{3, EquipmentKind::chui}, {2, EquipmentKind::shan}});
    auto data = PlayerData::GetInstance();
    Press(hub.btnR);
    Pick(hub, EquipmentKind::shan);
    Press(hub.btnFj);
    ASSERT_TRUE(QuestionShown());
    EXPECT_NE(QuestionText().find("600"), std::string::npos);
    AnswerSecond();
    EXPECT_FALSE(QuestionShown());
    EXPECT_EQ(data->spiritStones, 1600);
    EXPECT_EQ(TipText(), TextTable::GetText("hub_tip_gained_prefix") + "600" +
                             TextTable::GetText("hub_tip_gained_suffix"));
    EXPECT_EQ(Item(EquipmentKind::shan), nullptr);
    EXPECT_EQ(hub.weaponList.size(), 2u);
    EXPECT_EQ(hub.selectedItem, nullptr);
    EXPECT_FALSE(Shown(hub.wpImage.get()));
    // The list is already shorter, while the cell count and the stones label are read a frame
    // later, once the grid and the labels have caught up.
    Frames(1);
    EXPECT_EQ(Cells(hub).size(), 2u);
    EXPECT_EQ(hub.textGemstone->text(), "1600");
}

// Two separate refusals are covered. The gourd is both worn and alone in its grid, and the tip
// shows that the last-item check comes first; the sword's grid also holds the hammer, hidden, so
// there the worn check decides.
TEST_F(ItemGridTest, TheLastCellAndWornItemsAreNotDecomposed) {
    UnitInfoPanel& hub = HubWithBag({{3, EquipmentKind::chui}});
    auto data = PlayerData::GetInstance();
    Press(hub.btnT);  // the gourd alone
    Press(hub.btnFj);
    EXPECT_FALSE(QuestionShown());
    EXPECT_EQ(TipText(), TextTable::GetText("hub_tip_last_item"));
    CloseTip();

    Press(hub.btnR);  // the worn sword is selected
    Press(hub.btnFj);
    EXPECT_FALSE(QuestionShown());
    EXPECT_EQ(TipText(), TextTable::GetText("hub_tip_worn"));
    EXPECT_EQ(data->bag.size(), 3u);
    Press(hub.btnBack);

    Restart();
    Hub();
    auto again = PlayerData::GetInstance();
    EXPECT_EQ(again->bag.size(), 3u);
    ASSERT_TRUE(again->mainWeapon && again->secondWeapon && again->supportItem);
    EXPECT_EQ(again->mainWeapon->kind, EquipmentKind::jian);
    EXPECT_EQ(again->secondWeapon->kind, EquipmentKind::chui);
    EXPECT_EQ(again->supportItem->kind, EquipmentKind::hulu);
}

// Modes 0, 1 and 2 leave the slot shut and the skill slots at 6; at 3, opening it makes them 7,
// and locking must bring back 6 and the old maximum HP.
TEST_F(ItemGridTest, TheExtraSlotOpensOnlyAtTheLastModeAndLocksBack) {
    for (int modes : {0, 1, 2}) {
        SCOPED_TRACE(modes);
        UnitInfoPanel& hub = HubWithBag({{2, EquipmentKind::ping}}, modes);
        Press(hub.btnWj);
        EXPECT_FALSE(hub.ExtraSlotOpen());
        EXPECT_EQ(BalanceConfig::skillSlots, 6);
        EXPECT_FALSE(PlayerData::GetInstance()->extraItem);
        Restart();
    }
    // The save outlives each Restart, so the bag has gained a vase a turn and now holds four; Item
    // and the hub both take the first one.
    UnitInfoPanel& hub = HubWithBag({{2, EquipmentKind::ping}}, 3);
    auto data = PlayerData::GetInstance();
    const int hpBefore = UnitInfoPanel::unit->GetMaxHp();
    Press(hub.btnWj);
    EXPECT_TRUE(hub.ExtraSlotOpen());
    EXPECT_FALSE(Shown(hub.objLeft.get()));
    EXPECT_EQ(BalanceConfig::skillSlots, 7);
    // While the extra slot is open only the last mode can be chosen, so the extra item cannot be
    // taken into the other three.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(hub.ndBtns[i]->interactable());
    EXPECT_TRUE(hub.ndBtns[3]->interactable());
    ASSERT_EQ(data->extraItem, Item(EquipmentKind::ping));
    EXPECT_EQ(UnitInfoPanel::unit->equipment.GetStat(StatKind::maxHpD),
              data->mainWeapon->maxHpD + data->supportItem->maxHpD + data->extraItem->maxHpD);

    Press(hub.btnWjCancel);
    EXPECT_FALSE(hub.ExtraSlotOpen());
    EXPECT_TRUE(Shown(hub.objLeft.get()));
    EXPECT_TRUE(Shown(hub.fqNone.get()));
    EXPECT_EQ(hub.imageTL->sprite(), hub.nilSp);
    EXPECT_EQ(BalanceConfig::skillSlots, 6);
    EXPECT_FALSE(data->extraItem);
    EXPECT_EQ(data->rememberedExtra, Item(EquipmentKind::ping));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(hub.ndBtns[i]->interactable());
    EXPECT_EQ(UnitInfoPanel::unit->GetMaxHp(), hpBefore);
}

}  // namespace
