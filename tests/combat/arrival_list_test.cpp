// The attack range's list of units: order of arrival through departures from anywhere, the
// closing up of empty places, units gone while listed, and walks that drop entries.
#include "combat/states/arrival_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct Body : eng::Lifetime {
    int n = 0;
    void Die() { EndLife(); }
};
struct Note {
    int tag = 0;
};
using List = ArrivalList<Body, Note>;

std::vector<int> Listed(const List& list) {
    std::vector<int> out;
    for (const auto& h : list) out.push_back(h ? h->n : -1);
    return out;
}

class ArrivalListTest : public ::testing::Test {
  protected:
    ArrivalListTest() {
        for (int i = 0; i < 200; ++i) {
            bodies.push_back(std::make_unique<Body>());
            bodies.back()->n = i;
        }
    }
    Body* B(int i) { return bodies[static_cast<std::size_t>(i)].get(); }
    std::vector<std::unique_ptr<Body>> bodies;
};

TEST_F(ArrivalListTest, RemovalsFromAnywhereKeepTheOrderOfTheRest) {
    struct Case {
        const char* name;
        int count;
        std::vector<int> leave;  // in this order
    };
    const Case cases[] = {
        {"one from the middle", 5, {2}},
        {"first and last", 5, {0, 4}},
        {"every other one of many (closes up its places)", 120, {}},
        {"all but one", 80, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List list;
        for (int i = 0; i < c.count; ++i) list.Add(B(i), {i});
        std::vector<int> leave = c.leave;
        if (leave.empty())
            for (int i = 0; i < c.count; ++i)
                if (c.count == 80 ? i != 41 : i % 2 == 1) leave.push_back(i);
        std::vector<int> expected;
        for (int i = 0; i < c.count; ++i)
            if (std::find(leave.begin(), leave.end(), i) == leave.end()) expected.push_back(i);
        int dropped = 0;
        for (int i : leave)
            list.RemoveAll(B(i), [&](const Note& note) { dropped += note.tag == i; });
        EXPECT_EQ(dropped, static_cast<int>(leave.size()));
        EXPECT_EQ(Listed(list), expected);
        EXPECT_EQ(list.size(), expected.size());
        EXPECT_LE(list.places(), 2 * expected.size() + 33);  // empty places were closed up
        // Arrivals after the departures come last; a departed unit can come back.
        list.Add(B(150));
        list.Add(B(leave.front()));
        expected.push_back(150);
        expected.push_back(leave.front());
        EXPECT_EQ(Listed(list), expected);
        EXPECT_TRUE(list.HasLiving(B(leave.front())));
    }
}

TEST_F(ArrivalListTest, AUnitGoneWhileListedKeepsItsPlaceUntilDroppedAndANewOneAtItsAddressIsNew) {
    List list;
    for (int i = 0; i < 4; ++i) list.Add(B(i));
    B(1)->Die();
    EXPECT_EQ(Listed(list), (std::vector<int>{0, -1, 2, 3}));
    EXPECT_FALSE(list.HasLiving(B(1)));  // its entry names nothing now
    // A new unit at the same address arrives as a unit of its own, after the others.
    bodies[1] = std::make_unique<Body>();
    Body* again = B(1);
    again->n = 9;
    list.Add(again);
    EXPECT_TRUE(list.HasLiving(again));
    EXPECT_EQ(Listed(list), (std::vector<int>{0, -1, 2, 3, 9}));
    list.RemoveGone();
    EXPECT_EQ(Listed(list), (std::vector<int>{0, 2, 3, 9}));
    // Leaving by identity drops every entry of that address.
    list.RemoveAll(again);
    EXPECT_EQ(Listed(list), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(list.ToVector().size(), 3u);
}

TEST_F(ArrivalListTest, AHeldListKeepsItsPlacesThroughDeparturesAndClosesUpOnRelease) {
    List list;
    for (int i = 0; i < 100; ++i) list.Add(B(i));
    list.Hold();
    const std::size_t places = list.places();
    for (int i = 0; i < 90; ++i) list.RemoveAll(B(i));
    EXPECT_EQ(list.places(), places);
    EXPECT_EQ(list.place(95).unit.get(), B(95));
    list.Release();
    EXPECT_EQ(list.places(), 10u);
    std::vector<int> expected;
    for (int i = 90; i < 100; ++i) expected.push_back(i);
    EXPECT_EQ(Listed(list), expected);
}

}  // namespace
