/*
 * Tests the shared helpers for choosing targets, random draws, reading loose saved values,
 * highlighting text and emptying a parent object. The targeting tests build real units through
 * CoreTest, which resets the game-wide holders before and after each test. Destroyed objects
 * remain until the frame ends, so several tests look both before and after running one frame.
 * Tests that script the random source use up the numbers in order and clear the script at the end.
 */
#include "core/game_util.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "core_fixture.hpp"
#include "engine/core/data.hpp"
#include "engine/core/random.hpp"

namespace {

class GameUtilTest : public core_testing::CoreTest {};

// Compares two checks of different strictness. IsEnemy looks at the sides and the target's state,
// and IsValidEnemyTarget also requires that the attacker is not held back. That is the one case
// here where they differ: the target is still an enemy but may not be attacked.
TEST_F(GameUtilTest, ValidEnemyTargetNeedsALiveVulnerableActiveOpponent) {
    struct Case {
        std::string what;
        int attackerSide, targetSide;
        std::function<void(Unit& attacker, Unit& target)> change;
        bool valid, enemy;
    };
    auto none = [](Unit&, Unit&) {};
    const std::vector<Case> cases = {
        {"side 0 against side 1", 0, 1, none, true, true},
        {"side 1 against side 0", 1, 0, none, true, true},
        {"side 0 against the default side", 0, 2, none, true, true},
        {"the default side against side 1", 2, 1, none, true, true},
        {"own side", 1, 1, none, false, false},
        {"dead target", 0, 1, [](Unit&, Unit& t) { t.attributes->hp = 0; }, false, false},
        {"target without a record", 0, 1, [](Unit&, Unit& t) { t.attributes.reset(); }, false,
         false},
        {"invincible target", 0, 1, [](Unit&, Unit& t) { t.invincibleTime = 0.5f; }, false, false},
        {"invincibility run out", 0, 1, [](Unit&, Unit& t) { t.invincibleTime = -0.5f; }, true,
         true},
        {"attacker held back", 0, 1, [](Unit& a, Unit&) { a.isIgnore = true; }, false, true},
        {"inactive target", 0, 1, [](Unit&, Unit& t) { t.object().SetActive(false); }, false,
         false},
        {"target under an inactive parent", 0, 1,
         [](Unit&, Unit& t) {
             // The target's own active flag stays on and just its parent is switched off, so the
             // check has to follow the parents too.
             auto* group = t.scene().CreateObject("group");
             t.object().SetParent(group);
             group->SetActive(false);
         },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new pair, because the change leaves the units dead, hidden or without a
        // record.
        Unit& attacker = MakeUnit(c.attackerSide, "attacker");
        Unit& target = MakeUnit(c.targetSide, "target");
        c.change(attacker, target);
        EXPECT_EQ(GameUtil::IsValidEnemyTarget(attacker, &target), c.valid);
        EXPECT_EQ(GameUtil::IsEnemy(attacker, target), c.enemy);
    }
}

TEST_F(GameUtilTest, AMissingOrDestroyedTargetIsNoValidTarget) {
    Unit& attacker = MakeUnit(0);
    Unit& target = MakeUnit(1);
    // The handle, unlike the reference, can still be asked about the unit once the unit is gone.
    eng::Handle<Unit> handle(&target);
    EXPECT_FALSE(GameUtil::IsValidEnemyTarget(attacker, nullptr));
    EXPECT_TRUE(GameUtil::IsValidEnemyTarget(attacker, handle));
    // Destroy marks the object and the end of the frame removes it. In between the unit still has
    // its hit points and side, so the check must look at the mark as well.
    scene.Destroy(&target.object());
    EXPECT_FALSE(GameUtil::IsValidEnemyTarget(attacker, handle));  // on its way out this frame
    Frames(1);
    EXPECT_FALSE(GameUtil::IsValidEnemyTarget(attacker, handle));  // gone
}

// Left and right both lie 5 away, from 3 and 4, so the order of the list decides between them.
// Hidden would win at 50 if inactive units counted.
TEST_F(GameUtilTest, FindFarthestTakesTheFirstOfEqualDistancesAndSkipsInactive) {
    Unit& near = MakeUnit(1, "near");
    Unit& left = MakeUnit(1, "left");
    Unit& right = MakeUnit(1, "right");
    Unit& hidden = MakeUnit(1, "hidden");
    near.transform().SetPosition({1, 1, 0});
    left.transform().SetPosition({-3, 4, 0});
    // With depth included this would be about 10.3 away and would win in either order.
    right.transform().SetPosition({3, -4, 9});  // depth does not count
    hidden.transform().SetPosition({50, 0, 0});
    hidden.object().SetActive(false);
    std::vector<eng::Handle<Unit>> list{&near, &left, &hidden, &right};
    EXPECT_EQ(GameUtil::FindFarthest({0, 0}, list), &left);
    std::reverse(list.begin(), list.end());
    EXPECT_EQ(GameUtil::FindFarthest({0, 0}, list), &right);
    EXPECT_EQ(GameUtil::FindFarthest({0, 0}, std::vector<eng::Handle<Unit>>{}), nullptr);
    EXPECT_EQ(GameUtil::FindFarthest({0, 0}, std::vector<eng::Handle<Unit>>{&hidden}), nullptr);
    // An entity on top of the point still beats none.
    EXPECT_EQ(GameUtil::FindFarthest({1, 1}, std::vector<eng::Handle<Unit>>{&near}), &near);
}

// Both ends belong to the range, so 0 to 4 gives five numbers and 3 to 3 gives one.
TEST_F(GameUtilTest, ShuffledRangeHoldsEachNumberOnce) {
    EXPECT_EQ(GameUtil::ShuffledRange(3, 3), std::vector<int>{3});
    for (int seed = 1; seed <= 20; ++seed) {
        eng::Random::Seed(static_cast<std::uint64_t>(seed));
        auto values = GameUtil::ShuffledRange(0, 4);
        // Sorting removes the random order, leaving a comparison that fails on a lost or repeated
        // number.
        std::sort(values.begin(), values.end());
        EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3, 4}));
    }
    // Each position swaps with a draw over the whole array, in index order.
    eng::Random::Script({4, 0, 0, 0, 0});
    // From 10 11 12 13 14, the swap of position 0 with 4 gives 14 11 12 13 10. Swapping positions
    // 1 to 4 with 0 in turn gives 11 14 12 13 10, then 12 14 11 13 10, then 13 14 11 12 10 and
    // finally 10 14 11 12 13.
    EXPECT_EQ(GameUtil::ShuffledRange(10, 14), (std::vector<int>{10, 14, 11, 12, 13}));
    // ResetGameWide does not touch the random source, so the test clears its script itself.
    eng::Random::ClearScript();
}

TEST_F(GameUtilTest, SmallArithmeticHelpers) {
    EXPECT_EQ(GameUtil::AddNotBelowZero(5, -8), 0);
    EXPECT_EQ(GameUtil::AddNotBelowZero(5, -5), 0);
    EXPECT_EQ(GameUtil::AddNotBelowZero(5, -4), 1);
    // The colour channels are bytes, 94 / 255 being about 0.3686, but alpha is taken as a fraction
    // already: 1 means opaque, not 1 / 255.
    eng::Color c = GameUtil::ColorFromBytes(255, 94, 88, 1);
    EXPECT_NEAR(c.r, 1.0f, 1e-6);
    EXPECT_NEAR(c.g, 0.368627f, 1e-6);
    EXPECT_NEAR(c.b, 0.345098f, 1e-6);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    // A fraction is a whole draw divided by 100, so it moves in steps of 0.01 and the highest
    // draw, 99, stays below 1.
    eng::Random::Script({0, 99, 37});
    EXPECT_FLOAT_EQ(GameUtil::RandomFraction(), 0.0f);
    EXPECT_FLOAT_EQ(GameUtil::RandomFraction(), 0.99f);
    EXPECT_FLOAT_EQ(GameUtil::RandomFraction(), 0.37f);
    eng::Random::ClearScript();
}

// The fallback stands in for a missing value, not for a bad one. Text that is empty, has trailing
// letters or does not fit an int throws invalid_argument, so callers reading doubtful data must be
// ready to catch it. Spaces around a number are accepted.
TEST_F(GameUtilTest, LooseSavedValues) {
    EXPECT_EQ(GameUtil::ParseIntOr(eng::Data(), 7), 7);
    EXPECT_EQ(GameUtil::ParseIntOr(eng::Data("12"), 7), 12);
    EXPECT_EQ(GameUtil::ParseIntOr(eng::Data(12), 7), 12);
    EXPECT_EQ(GameUtil::ParseIntOr(eng::Data(" -3 "), 7), -3);
    EXPECT_THROW(GameUtil::ParseIntOr(eng::Data("12a"), 7), std::invalid_argument);
    EXPECT_THROW(GameUtil::ParseIntOr(eng::Data(""), 7), std::invalid_argument);
    EXPECT_THROW(GameUtil::ParseIntOr(eng::Data("99999999999"), 7), std::invalid_argument);
    EXPECT_EQ(GameUtil::ToStringOr(eng::Data(), "none"), "none");
    EXPECT_EQ(GameUtil::ToStringOr(eng::Data("sword"), "none"), "sword");
    EXPECT_EQ(GameUtil::ToStringOr(eng::Data(4), "none"), "4");
}

// Placeholders are chosen by index, so a translation may reorder them, and doubled braces print as
// single ones. An index without a value and a name in place of a number both throw out_of_range,
// so a faulty text stops the call instead of showing a gap.
TEST_F(GameUtilTest, FormatHighlightedWrapsEveryValue) {
    EXPECT_EQ(GameUtil::FormatHighlighted("伤害{0}，持续{1}秒", 160, 8),
              "伤害<color=#FFD24A>160</color>，持续<color=#FFD24A>8</color>秒");
    EXPECT_EQ(GameUtil::FormatHighlighted("{1} before {0}, {{literal}}",
                                          std::vector<std::string>{"a", "b"}),
              "<color=#FFD24A>b</color> before <color=#FFD24A>a</color>, {literal}");
    EXPECT_EQ(GameUtil::FormatHighlighted("no values", std::vector<std::string>{}), "no values");
    EXPECT_THROW(GameUtil::FormatHighlighted("{2}", 1, 2), std::out_of_range);
    EXPECT_THROW(GameUtil::FormatHighlighted("{x}", 1), std::out_of_range);
}

// Children are detached at once and destroyed at the end of the frame, so new cells can be added
// to the same parent straight away without mixing with the old ones.
TEST_F(GameUtilTest, DestroyAllChildrenEmptiesAtOnce) {
    eng::Object* parent = scene.CreateObject("grid");
    for (int i = 0; i < 3; ++i) scene.CreateObject("cell", parent);
    eng::Object* first = parent->Child(0);
    eng::Handle<eng::Object> firstHandle(first);
    GameUtil::DestroyAllChildren(parent);
    EXPECT_TRUE(parent->children().empty());
    // Reading through the plain pointer is allowed here because the frame has not ended; after
    // Frames(1) just the handle may be used.
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_TRUE(first->IsDestroying());
    Frames(1);
    EXPECT_FALSE(firstHandle);
    // A null parent is accepted and does nothing.
    GameUtil::DestroyAllChildren(nullptr);
}

}  // namespace
