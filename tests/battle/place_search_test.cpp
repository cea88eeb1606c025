// Building the map place records from the scene, and the two place searches skills use to
// find a landing point on another platform.
#include <gtest/gtest.h>

#include "battle/battle_controller.hpp"
#include "battle/world/map_place.hpp"
#include "battle_fixture.hpp"
#include "core/unit.hpp"
#include "engine/physics/edge_collider.hpp"
#include "engine/core/instantiate.hpp"

using eng::Vec2;

namespace {

// Holds a battle whose places are already built when a test body begins. The platforms leave gaps
// at x 10 to 14 and 24 to 28, and the searches are checked against these numbers.
class PlaceSearchTest : public battle_testing::BattleTest {
  protected:
    // Three platforms from left to right: a ground of x 0..10 (its line given right to left,
    // with two ledges as sub-places), a raised ledge of x 14..24 at height 2 (its line in the
    // place's local space), and a ground of x 28..40.
    PlaceSearchTest() : battle(MakeBattle()) {
        // The places must exist before the frame at the end of this constructor, since the
        // controller reads them once it starts. Their order under the parent decides their index.
        eng::Object* p0 = Place("Ground", {0, 0}, {{10, 0}, {0, 0}});
        eng::Object* subs = scene.CreateObject(BattleController::kSubPlacesName, p0);
        Place("LedgeA", {0, 0}, {{3, 5}, {1, 4}}, subs);
        Place("LedgeB", {0, 0}, {{6, 6}, {9, 7}}, subs);
        Place("Bridge", {10, 0}, {{4, 2}, {14, 2}});
        Place("FarGround", {0, 0}, {{28, 0}, {34, 0.5f}, {40, 0}});
        Frames(1);  // the controller builds its places at its start
    }

    // Makes a place the way the controller expects it: an object with a child of a fixed name that
    // carries the edge collider. The line is in the place's local space, and without a parent the
    // place goes under the battle's place root as a top-level platform.
    eng::Object* Place(const char* name, Vec2 at, std::vector<Vec2> line,
                       eng::Object* parent = nullptr) {
        eng::Object* place = scene.CreateObject(name, parent ? parent : battle.placeTr.get());
        place->transform().SetLocalPosition({at.x, at.y, 0});
        eng::Object* edge = scene.CreateObject(BattleController::kEdgeChildName, place);
        edge->AddComponent<eng::EdgeCollider>().SetPoints(std::move(line));
        return place;
    }

    // The tests run no frame between this call and the search, so the unit is still exactly where
    // it was put.
    Unit& UnitAt(float x, float y) {
        Unit& u = scene.CreateObject("Walker")->AddComponent<Unit>();
        u.transform().SetPosition({x, y, 0});
        return u;
    }

    BattleController& battle;
};

// Covers the whole record: sorted world points, index, parent link, sub-places and the lookup map.
// Top-level places have no parent, while a ledge points back to its platform and counts its index
// from 0 within it.
TEST_F(PlaceSearchTest, BuildPlaceSortsTheLineAndRegistersEveryEdge) {
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(battle.plcInfoList.size(), 3u);
    const MapPlace& ground = *battle.plcInfoList[0];
    const MapPlace& bridge = *battle.plcInfoList[1];
    EXPECT_EQ(ground.points, (std::vector<Vec2>{{0, 0}, {10, 0}}));
    EXPECT_EQ(bridge.points, (std::vector<Vec2>{{14, 2}, {24, 2}}));  // moved to world space
    EXPECT_EQ(battle.plcInfoList[2]->maxY, 0.5f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(battle.plcInfoList[std::size_t(i)]->index, i);
        EXPECT_EQ(battle.plcInfoList[std::size_t(i)]->parent, nullptr);
    }
    EXPECT_EQ(bridge.object.get(), battle.placeTr->Child(1));

    ASSERT_EQ(ground.subPlaces.size(), 2u);
    const MapPlace& ledgeB = *ground.subPlaces[1];
    EXPECT_EQ(ledgeB.index, 1);
    EXPECT_EQ(ledgeB.parent, &ground);
    EXPECT_EQ(ground.subPlaces[0]->points, (std::vector<Vec2>{{1, 4}, {3, 5}}));
    EXPECT_EQ(ledgeB.minY, 6);

    // Three top-level edges and two ledges, each on the ground layer and mapped to its record.
    EXPECT_EQ(battle.placeMap.size(), 5u);
    // The map is keyed by the edge child that carries the collider, not by the place object, so a
    // collider that was hit leads straight to its record.
    const eng::Object* ledgeEdge = ledgeB.object->FindChild(BattleController::kEdgeChildName);
    EXPECT_EQ(battle.placeMap.at(ledgeEdge), &ledgeB);
    EXPECT_EQ(ledgeEdge->layer(), eng::Layers::FromName(BattleController::kGroundLayerName));
    EXPECT_EQ(battle.placeMap.at(bridge.object->Child(0)), &bridge);
}

// An object without an edge child still gets stored in its record, but the points stay empty, the
// bounds keep their inside-out start values and the map remains at its five entries.
TEST_F(PlaceSearchTest, APlaceWithoutItsLineStaysUnregistered) {
    eng::Object* bare = scene.CreateObject("Bare");
    MapPlace record;
    battle.BuildPlace(record, bare);
    EXPECT_TRUE(record.points.empty());
    EXPECT_EQ(record.minX, 2147483648.0f);
    EXPECT_EQ(record.object.get(), bare);
    EXPECT_EQ(battle.placeMap.size(), 5u);
}

// An index below 0 gives the first place and one past the end the last. The comparison ignores y,
// so (2, 5) and (2, 0) are equal.
TEST_F(PlaceSearchTest, GetPlaceClampsTheIndexAndComparesByX) {
    EXPECT_EQ(battle.GetPlace(-5), battle.plcInfoList[0].get());
    EXPECT_EQ(battle.GetPlace(1), battle.plcInfoList[1].get());
    EXPECT_EQ(battle.GetPlace(99), battle.plcInfoList[2].get());
    EXPECT_EQ(BattleController::ComparePointsByX({1, 5}, {2, 0}), -1);
    EXPECT_EQ(BattleController::ComparePointsByX({2, 5}, {1, 0}), 1);
    EXPECT_EQ(BattleController::ComparePointsByX({2, 5}, {2, 0}), 0);
}

// The answer is a random point in the middle fifth of the chosen place: on the bridge, 14 to 24,
// that is 18 to 20, and on the far ground, 28 to 40, it is 32.8 to 35.2. When the offset outruns
// the places, the last one looked at is the answer instead of none. The unit in the air at x 100
// gets the first place although 103 lies past the map's end at 40, so its own x does not decide
// the result there.
TEST_F(PlaceSearchTest, FindNextPlacePointWalksFromThePlaceBelowInTheOffsetsDirection) {
    Unit& onGround = UnitAt(5, 1);
    Unit& onBridge = UnitAt(20, 3);
    Unit& onLedge = UnitAt(7.5f, 8);  // a ledge counts as its platform
    Unit& inTheAir = UnitAt(100, 1);  // above nothing: the search starts at the first place
    struct Case {
        const char* what;
        Unit* unit;
        float offset;
        int place;
        float minX, maxX;  // the random middle point: 40 % to 60 % along the place
    } cases[] = {
        {"short hop stays on its place", &onGround, -3, 0, 4, 6},
        {"a long reach goes to the next place", &onGround, 12, 1, 18, 20},
        {"too far: the last place looked at", &onGround, 100, 2, 32.8f, 35.2f},
        {"backwards past the first place", &onGround, -12, 0, 4, 6},
        {"starts on the place below", &onBridge, 3, 1, 18, 20},
        {"from a ledge, its platform", &onLedge, 1, 0, 4, 6},
        {"no place below starts at the first", &inTheAir, 3, 0, 4, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlacePoint pp = battle.FindNextPlacePoint(*c.unit, c.offset);
        // Checked first and fatally, since the x range belongs to this place alone.
        ASSERT_EQ(pp.place, battle.plcInfoList[std::size_t(c.place)].get());
        EXPECT_GE(pp.position.x, c.minX);
        EXPECT_LE(pp.position.x, c.maxX);
    }
}

// A place under the unit wins over the index, x and offset: the unit at x 20 above the bridge
// lands at (20, 2) although the search was told to start at place 0. With nothing below, the
// target is x plus offset. From 35 by -5 it is 30, inside the far ground; from 20 by -30 it is
// -10, so the walk ends at the first place; from 20 by 50 it is 70, so it ends at the last.
TEST_F(PlaceSearchTest, FindPlacePointFromPrefersThePlaceUnderTheUnit) {
    Unit& overBridge = UnitAt(20, 8);
    Unit& offMap = UnitAt(50, 8);
    struct Case {
        const char* what;
        int index;
        float x, offset;
        Unit* unit;
        int place;
        // The far ground rises to 0.5 at x 34, so its y is given as a range, while the flat places
        // have one exact height.
        float minX, maxX, minY, maxY;
    } cases[] = {
        {"straight below the unit", 0, 5, 8, &overBridge, 1, 20, 20, 2, 2},
        {"the first reaching place", 2, 35, -5, &offMap, 2, 32.8f, 35.2f, 0, 0.5f},
        {"none reaches: the last looked at", 1, 20, -30, &offMap, 0, 4, 6, 0, 0},
        {"none reaches forwards", 0, 20, 50, &offMap, 2, 32.8f, 35.2f, 0, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlacePoint pp = battle.FindPlacePointFrom(c.index, c.x, c.offset, *c.unit);
        ASSERT_EQ(pp.place, battle.plcInfoList[std::size_t(c.place)].get());
        EXPECT_GE(pp.position.x, c.minX);
        EXPECT_LE(pp.position.x, c.maxX);
        EXPECT_GE(pp.position.y, c.minY);
        EXPECT_LE(pp.position.y, c.maxY);
    }
}

}  // namespace
