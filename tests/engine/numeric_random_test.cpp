/*
 * Pins down how doubles become ints and how random ranges treat their ends. The random calls are
 * static and share one state, so each test seeds or scripts it before it draws. Seeded tests check
 * bounds and repeatability, scripted ones feed chosen values through the same range calls to hit
 * the edges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/numeric.hpp"
#include "engine/core/random.hpp"

using eng::Random;
using eng::ToInt;

// The product of 0.7f and 100.0f rounds to exactly 70 in float, while the same product kept in
// double is 69.9999988 and would truncate to 69.
TEST(ToInt, TruncatesTowardZeroAndMapsBadValuesToLowest) {
    struct Case {
        double in;
        int out;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {0.7f * 100.0f, 70},
        {2147483647.0, 2147483647},
        {2147483648.0, eng::kIntMin},
        {-2147483649.0, eng::kIntMin},
        {std::numeric_limits<double>::infinity(), eng::kIntMin},
        {-std::numeric_limits<double>::infinity(), eng::kIntMin},
        {std::nan(""), eng::kIntMin},
    };
    for (const auto& c : cases) EXPECT_EQ(ToInt(c.in), c.out) << c.in;
    EXPECT_EQ(ToInt(std::numeric_limits<float>::quiet_NaN()), eng::kIntMin);
}

TEST(Random, IntegerRangeExcludesUpperBound) {
    Random::Seed(1);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawLow |= v == 3;
    }
    EXPECT_TRUE(sawLow);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(4, 5), 4);
    EXPECT_THROW(Random::Range(5, 5), std::invalid_argument);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    Random::Seed(2);
    for (int i = 0; i < 2000; ++i) {
        float v = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
    // Equal ends are a valid float range with one value, whereas the integer range (5, 5) is empty
    // and throws.
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
    // Scripted draws reach the ends exactly.
    Random::Script({0.0, 1.0});
    EXPECT_EQ(Random::Range(0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Random::Range(0.0f, 1.0f), 1.0f);
}

TEST(Random, SameSeedSameDraws) {
    Random::Seed(42);
    std::vector<double> a;
    // Odd steps draw an integer and even steps a value, and the replay must keep that order to
    // match.
    for (int i = 0; i < 50; ++i) a.push_back(i % 2 ? Random::Range(0, 1000) : Random::Value());
    Random::Seed(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a[i], i % 2 ? Random::Range(0, 1000) : Random::Value());
    Random::Seed(43);
    bool differs = false;
    for (int i = 0; i < 50; ++i) differs |= a[i] != (i % 2 ? Random::Range(0, 1000) : Random::Value());
    EXPECT_TRUE(differs);
}

TEST(Random, ScriptedIntegerDrawsAreClampedIntoRange) {
    // Fractions are cut, so 7.9 gives 7. Below the range gives the low end, and 100 gives 9
    // because 10 is excluded.
    Random::Script({7.9, -3, 100});
    EXPECT_EQ(Random::Range(0, 10), 7);
    EXPECT_EQ(Random::Range(0, 10), 0);
    EXPECT_EQ(Random::Range(0, 10), 9);
    Random::ClearScript();
}
