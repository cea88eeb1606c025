/*
 * All draws share one 64-bit state, so the sequence depends on the seed and on the order of calls.
 * Both Range overloads take from the scripted queue first and leave the state untouched while it
 * lasts; NextBits ignores the queue.
 */
#include "engine/core/random.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace eng {
namespace {
std::uint64_t g_state = 0x9E3779B97F4A7C15ull;
std::deque<double> g_script;

std::uint64_t SplitMix(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    // The multiplier is odd, so different seeds give different states; seed 0 becomes state 1.
    g_state = seed * 0x2545F4914F6CDD1Dull + 1;
    g_script.clear();
}

std::uint64_t Random::NextBits() { return SplitMix(g_state); }

double Random::NextUnit() { return static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) {
        throw std::invalid_argument("Random::Range: empty integer range [" + std::to_string(lo) +
                                    ", " + std::to_string(hi) + ")");
    }
    if (!g_script.empty()) {
        double v = g_script.front();
        g_script.pop_front();
        // For [0, 5), a scripted 7.9 truncates to 7 and clamps to 4.
        long long i = static_cast<long long>(std::trunc(v));
        return static_cast<int>(std::clamp<long long>(i, lo, static_cast<long long>(hi) - 1));
    }
    // Widened first because hi - lo can overflow int. For [3, 8) the span is 5, and bits of 12
    // give 3 + 12 % 5 = 5.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<long long>(hi) - lo);
    return static_cast<int>(lo + static_cast<long long>(NextBits() % span));
}

float Random::Range(float lo, float hi) {
    if (!g_script.empty()) {
        double v = g_script.front();
        g_script.pop_front();
        return std::clamp(static_cast<float>(v), std::min(lo, hi), std::max(lo, hi));
    }
    // 24 bits mapped onto [0, 1] inclusive so that both ends can be drawn.
    double u = static_cast<double>(NextBits() >> 40) / 16777215.0;
    return static_cast<float>(lo + (hi - lo) * u);
}

float Random::Value() { return Range(0.0f, 1.0f); }

void Random::Script(std::deque<double> values) { g_script = std::move(values); }
void Random::ClearScript() { g_script.clear(); }

}  // namespace eng
