#pragma once
// An animation clip: a length, a loop flag, keyframed properties of named children and events.
//
// assets/clips/<name>.json:
//   {"length": 0.8, "loop": false,
//    "curves": [{"path": "Body/Arm", "property": "rotation", "step": false,
//                "keys": [{"time": 0, "value": 0}, {"time": 0.4, "value": -60}]}],
//    "events": [{"time": 0.35, "name": "AttackCallBack"}]}
// Properties: "position" ([x, y] keeps z, or [x, y, z]; local), "rotation" (degrees, local),
// "scale" (a number, [x, y] keeping z, or [x, y, z]), "colour"/"color" ("#rrggbb[aa]" or
// [r, g, b, a]; the SpriteRenderer there), "sprite" (a sprite name; always stepped). A path of ""
// or "." is the animator's own object. Keys are linear between each other unless "step".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data.hpp"
#include "engine/core/math.hpp"

namespace eng {

class AnimationClip {
  public:
    enum class Property { Position, Rotation, Scale, Colour, Sprite };
    struct Key {
        float time = 0;
        float v[4] = {0, 0, 0, 0};
        std::string sprite;
    };
    struct Curve {
        std::string path;
        Property property = Property::Position;
        int dims = 0;  // values given per key (position and scale with 2 keep z)
        bool step = false;
        std::vector<Key> keys;  // by time
    };
    struct Event {
        float time = 0;
        std::string name;
    };

    // The clip of that name (assets/clips/<name>.json or one added in code), read once.
    static const AnimationClip& Get(std::string_view name, std::string_view askedBy = "");
    static bool Has(std::string_view name);
    // A clip made in code (tests, generated content); replaces one of that name.
    static void Add(std::string name, const Data& data);
    static void ClearCache();
    // Moves on whenever a clip held by name may have been replaced or dropped (Add, ClearCache):
    // a clip kept by address is good while this stays the same.
    static std::uint64_t Generation();
    static AnimationClip Parse(const Data& data, const std::string& name,
                               const std::string& source);

    // The value of a curve at time t: out[0..3] for numbers, the key for sprites.
    void Sample(const Curve& c, float t, float out[4]) const;
    const std::string& SampleSprite(const Curve& c, float t) const;

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<Curve>& curves() const { return curves_; }
    const std::vector<Event>& events() const { return events_; }  // by time

  private:
    std::string name_;
    float length_ = 0;
    bool loop_ = false;
    std::vector<Curve> curves_;
    std::vector<Event> events_;
};

}  // namespace eng
