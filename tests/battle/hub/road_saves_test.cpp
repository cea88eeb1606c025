// A player's save on the road: a bag of many items with every slot worn is kept, item by item
// and slot by slot, by the hub's start, by three battles entered from the hub and left back to
// it, and by a reload from disk after each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub_fixture.hpp"

namespace {

// Everything a save holds of the items: each item's full record in bag order, and for each slot
// the place in the bag of the item worn there (-1: empty).
struct Kept {
    std::vector<std::string> items;
    int main = -1, second = -1, support = -1, extra = -1;
    int unlockedModes = 0, bossRecord = 0;

    static Kept Of(const PlayerData& data) {
        Kept k;
        for (const auto& item : data.bag) k.items.push_back(item->ToTable().Dump());
        auto at = [&data](const EquipmentItemPtr& worn) {
            for (std::size_t i = 0; i < data.bag.size(); ++i)
                if (data.bag[i] == worn) return int(i);
            return worn ? -2 : -1;  // -2: worn but not in the bag
        };
        k.main = at(data.mainWeapon);
        k.second = at(data.secondWeapon);
        k.support = at(data.supportItem);
        k.extra = at(data.rememberedExtra);  // worn whenever the fourth slot opens
        k.unlockedModes = data.unlockedModes;
        k.bossRecord = data.bossRecord;
        return k;
    }
    bool operator==(const Kept&) const = default;
};

void PrintTo(const Kept& k, std::ostream* os) {
    *os << k.items.size() << " items, slots " << k.main << "/" << k.second << "/" << k.support
        << "/" << k.extra << ", modes " << k.unlockedModes << ", bosses " << k.bossRecord;
    for (const auto& i : k.items) *os << "\n  " << i;
}

class RoadSavesTest : public hub_testing::HubTest {
  protected:
    RoadSavesTest() { battle_testing::FirstGuideSeen(); }  // each battle comes under control
    // A save of a player well on: eight items of different kinds and qualities, all four slots
    // worn (the fourth opened by the last mode), stones and a boss record.
    void WriteRichSave() {
        Hub();
        auto data = PlayerData::GetInstance();
        struct Add {
            int quality;
            EquipmentKind kind;
            const char* marker;
        } const adds[] = {
            {3, EquipmentKind::chui, PlayerData::kSecondMarker},
            {5, EquipmentKind::ping, PlayerData::kExtraMarker},
            {2, EquipmentKind::shan, ""},
            {4, EquipmentKind::dun, ""},
            {1, EquipmentKind::ding, ""},
            {6, EquipmentKind::jing, ""},
        };
        for (const Add& a : adds) {
            EquipmentItemPtr item = data->CreateItem(a.quality, a.kind);
            item->label = a.marker;
            data->bag.insert(data->bag.begin() + 1, item);  // between the first run's two
            if (a.marker == PlayerData::kSecondMarker) data->secondWeapon = item;
            if (a.marker == PlayerData::kExtraMarker) data->rememberedExtra = item;
        }
        data->spiritStones = 4321;
        data->bossRecord = 9;
        data->unlockedModes = PlayerData::kMaxUnlockedModes;
        ASSERT_TRUE(data->SaveRecords());
    }

    void ExpectKept(const Kept& want, const char* when) {
        SCOPED_TRACE(when);
        auto data = PlayerData::GetInstance();
        EXPECT_EQ(Kept::Of(*data), want);
        EXPECT_EQ(data->mainWeapon ? data->mainWeapon->label : "", PlayerData::kMainMarker);
        EXPECT_EQ(data->rememberedExtra ? data->rememberedExtra->label : "",
                  PlayerData::kExtraMarker);
    }

    // The last mode's button opens the fourth slot with the item last worn there; closed again,
    // the other modes can be chosen.
    void ExpectFourthSlotWorn() {
        UnitInfoPanel& hub = *UnitInfoPanel::instance;
        hub.UnlockExtraSlot();
        ASSERT_TRUE(hub.ExtraSlotOpen());
        auto data = PlayerData::GetInstance();
        EXPECT_NE(data->extraItem, nullptr);
        EXPECT_EQ(data->extraItem, data->rememberedExtra);
        hub.LockExtraSlot();
        EXPECT_FALSE(hub.ExtraSlotOpen());
    }
};

TEST_F(RoadSavesTest, EveryItemAndSlotIsKeptThroughThreeBattlesAndReloads) {
    WriteRichSave();
    Restart();
    Hub();
    const Kept saved = Kept::Of(*PlayerData::GetInstance());
    ASSERT_EQ(saved.items.size(), 8u);
    ASSERT_GE(saved.main, 0);
    ASSERT_GE(saved.second, 0);
    ASSERT_GE(saved.support, 0);
    ASSERT_GE(saved.extra, 0);
    EXPECT_EQ(saved.unlockedModes, PlayerData::kMaxUnlockedModes);
    EXPECT_EQ(PlayerData::GetInstance()->spiritStones, 4321);
    ExpectFourthSlotWorn();
    ExpectKept(saved, "the fourth slot opened and closed");

    for (int battle = 1; battle <= 3; ++battle) {
        SCOPED_TRACE("battle " + std::to_string(battle));
        UnitInfoPanel::instance->ChooseMode(0);
        Frames(130);  // the loading text's two seconds and the load
        ASSERT_EQ(scene.loadedSceneName(), "battle");
        ASSERT_NE(BattleController::instance, nullptr);
        Frames(300);  // the opening, control and some fighting
        ASSERT_TRUE(BattleController::instance->canControl);
        ExpectKept(saved, "in the battle");

        // Back to the hub, as the result's Return leads, and the hub saves at its start.
        scene.Load("hub");
        Frames(1);
        ExpectKept(saved, "back in the hub");
        const int stones = PlayerData::GetInstance()->spiritStones;

        Restart();
        Hub();
        ExpectKept(saved, "after a reload from disk");
        EXPECT_EQ(PlayerData::GetInstance()->spiritStones, stones);
        ExpectFourthSlotWorn();
    }
}

}  // namespace
