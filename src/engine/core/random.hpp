#pragma once
// The one seedable random source. Integer ranges exclude the upper bound, float ranges
// include both ends. Tests seed it or script the next draws.
#include <cstdint>
#include <deque>
#include <stdexcept>

namespace eng {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // An integer in [lo, hi). An empty range (hi <= lo) is a caller error and throws.
    static int Range(int lo, int hi);
    // A float in [lo, hi], both ends included.
    static float Range(float lo, float hi);
    // A float in [0, 1].
    static float Value();
    // Scripted draws: the next calls return these values first (clamped into their range;
    // an integer draw takes the value truncated). Used by tests.
    static void Script(std::deque<double> values);
    static void ClearScript();
    static std::uint64_t NextBits();

private:
    static double NextUnit();  // in [0, 1)
};

}  // namespace eng
