#pragma once
// Small shared functions: who may hit whom, the farthest entity, random helpers, colours,
// loose values from saved data, highlighted description texts and clearing out children.
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

class Unit;

class GameUtil {
  public:
    // The one test of whether the attacker may hit the target: the target still exists, stands
    // on another side, lives, is not invincible and is active, and the attacker is not held
    // back from attacking.
    static bool IsValidEnemyTarget(Unit& attacker, const eng::Handle<Unit>& target);
    // The same for a unit known to exist (or none).
    static bool IsValidEnemyTarget(Unit& attacker, Unit* target);
    // The same without the existence and hold-back tests; the target must exist.
    static bool IsEnemy(Unit& unit, Unit& target);

    // The active entity farthest from the point (the earlier one on equal distances), or none.
    template <class T>
    static T* FindFarthest(eng::Vec2 point, const std::vector<eng::Handle<T>>& entities) {
        float bestDistance = static_cast<float>(std::numeric_limits<int>::min());
        T* best = nullptr;
        for (const auto& h : entities) {
            T* e = h.get();
            if (!e || !e->object().activeInHierarchy()) continue;
            eng::Vec3 p = e->transform().position();
            float dx = p.x - point.x, dy = p.y - point.y;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > bestDistance) {
                bestDistance = d;
                best = e;
            }
        }
        return best;
    }

    // One of 0, 0.01, ..., 0.99.
    static float RandomFraction();
    // The integers a..b in shuffled order: each position in turn swaps with any position.
    static std::vector<int> ShuffledRange(int a, int b);
    static int AddNotBelowZero(int a, int b);
    static eng::Color ColorFromBytes(int r, int g, int b, float alpha);

    // Loose values from saved data: the fallback for a null value, else the value's text.
    // ParseIntOr raises std::invalid_argument when that text is not a 32-bit integer.
    static int ParseIntOr(const eng::Data& value, int fallback);
    static std::string ToStringOr(const eng::Data& value, const std::string& fallback);

    // The colour mark-up that makes a number stand out in a description; {0} is the value.
    static constexpr const char* kHighlightFormat = "<color=#FFD24A>{0}</color>";
    // Fills the numbered placeholders {0}, {1}, ... of the format with the highlighted
    // arguments ("{{" and "}}" are literal braces). A placeholder without an argument raises
    // std::out_of_range naming the format.
    static std::string FormatHighlighted(std::string_view format,
                                         const std::vector<std::string>& args);
    template <class... Args>
    requires(sizeof...(Args) > 0) static std::string
        FormatHighlighted(std::string_view format, const Args&... args) {
        return FormatHighlighted(format, std::vector<std::string>{ToText(args)...});
    }

    // Detaches every child (last first) and destroys it; the child count drops at once.
    static void DestroyAllChildren(eng::Object* parent);

  private:
    template <class T>
    static std::string ToText(const T& v) {
        std::ostringstream os;
        os << v;
        return os.str();
    }
};
