// The range list: arrival order, one entry per entering collider, oldest entry out first, and
// destroyed units gone wherever the list is read, also after the list compacts itself.
#include "combat/weapons/range_list.hpp"

#include <vector>

#include "weapon_fixture.hpp"

using namespace weapon_testing;

namespace {
class RangeListTest : public WeaponTest {
  protected:
    std::vector<Unit*> Units(int n) {
        std::vector<Unit*> out;
        for (int i = 0; i < n; ++i) out.push_back(&Place("WtTarget", {100.0f + i * 3, 0}, 1));
        return out;
    }
    static std::vector<Unit*> Listed(RangeList& list) {
        std::vector<Unit*> out;
        for (const auto& h : list.FromLast()) out.insert(out.begin(), h.get());
        return out;
    }
};
}  // namespace

TEST_F(RangeListTest, EntriesLeaveOldestFirstAndKeepTheirOrder) {
    auto u = Units(3);
    RangeList list;
    for (Unit* x : {u[0], u[1], u[0], u[2]}) list.Add(x);
    EXPECT_EQ(list.Count(u[0]), 2);
    EXPECT_TRUE(list.RemoveFirst(u[0]));
    EXPECT_EQ(Listed(list), (std::vector<Unit*>{u[1], u[0], u[2]}));
    EXPECT_EQ(list.First(), u[1]);
    EXPECT_FALSE(list.RemoveFirst(nullptr));
    EXPECT_TRUE(list.RemoveFirst(u[1]));
    EXPECT_TRUE(list.RemoveFirst(u[0]));
    EXPECT_FALSE(list.RemoveFirst(u[0]));
    EXPECT_EQ(list.First(), u[2]);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(RangeListTest, DestroyedUnitsLeaveWhereverTheListIsReadAcrossCompaction) {
    auto u = Units(40);
    RangeList list;
    for (Unit* x : u) list.Add(x);
    for (Unit* x : u) list.Add(x);
    // Most of the first round leaves, so the list compacts; a destroyed unit goes unread.
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(list.RemoveFirst(u[std::size_t(i)]));
    scene.Destroy(&u[35]->object());
    Frames(1);
    EXPECT_EQ(list.size(), 80u - 30u - 2u);
    EXPECT_EQ(list.First(), u[30]);
    EXPECT_EQ(list.Count(u[35]), 0);
    EXPECT_EQ(list.Count(u[36]), 2);
    // The second round's entries of the first 30 are still there, in order, after the rest.
    std::vector<Unit*> listed = Listed(list);
    ASSERT_EQ(listed.size(), 48u);
    EXPECT_EQ(listed[9], u[0]);
    EXPECT_EQ(listed.back(), u[39]);
    for (Unit* x : u)
        if (x != u[35])
            while (list.RemoveFirst(x)) {
            }
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.First(), nullptr);
}
