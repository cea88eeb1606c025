#pragma once
// The battle's day: the sky and the ground tint step from day to evening to night and back
// (a little over two real seconds a step, about 200 s a day), the suns and the moon take
// turns, the main toast announces evening, night and morning, and every morning heals the hero.
// The battle reads the time of day to pace its enemy waves.
#include <string_view>
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace eng {
class SpriteRenderer;
}

class DayNightSky : public eng::Component {
  public:
    // Place children whose lower-case names start with these are tinted with the time of day.
    // A name may carry both (grass growing on the earth): it is tinted twice.
    static constexpr const char* kGroundPrefix = "earth";
    static constexpr const char* kGrassPrefix = "earth_grass";
    // Text keys of the announcements.
    static constexpr const char* kEveningKey = "sky_evening";
    static constexpr const char* kNightKey = "sky_night";
    static constexpr const char* kMorningKey = "sky_morning";
    // Real seconds between two steps.
    static constexpr float kStepSeconds = 2.0f;

    eng::Handle<eng::SpriteRenderer> sky;
    // The map's places; the battle's own place container when the scene leaves it unset.
    eng::Handle<eng::Object> placeTr;
    eng::Handle<eng::Object> sun1, sun2, moon;
    // Time of day: 0 day, 1 evening, 2 night.
    int skyRealStatus = 0;
    std::vector<eng::Handle<eng::SpriteRenderer>> tintTargets;
    float stepTimer = 0;
    // 0 day turning to evening, 1 evening turning to night, 2 night turning to day.
    int phase = 0;
    float progress = 0;
    // The battle opens at dusk; that first evening goes unannounced.
    bool firstEvening = true;

    void CollectTintTargets(eng::Object* root);
    // Tints every target: the colour times the target's own colour when it was collected, so
    // ground drawn with a coloured plain sprite keeps its colour under the time of day.
    void SetTint(eng::Color color);
    // One step of the cycle (the frame step runs it every kStepSeconds real seconds).
    void Step();

    void Start() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;

  private:
    void AddTarget(eng::SpriteRenderer* r);
    std::vector<eng::Color> tintBase_;  // one per target, in the same order
    static bool StartsWith(std::string_view name, std::string_view prefix);
    void Show(const eng::Handle<eng::Object>& o, bool shown);
    void Announce(const char* key);
    void BeginEvening();
    void BeginNight();
    void BeginMorning();
};
