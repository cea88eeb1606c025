/*
 * Turns the JSON of an animation clip into sorted curves and events, keeps parsed clips by name
 * and samples a curve at a given time. Parse checks the data as it reads and throws AssetError
 * naming the source on the first mistake, so sampling can index keys without checks. Get and Add
 * both fill one cache. Add and ClearCache can destroy a clip that others point to, so they raise a
 * generation counter that holders compare before using a kept address.
 */
#include "engine/animation/animation_clip.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/core/assets.hpp"
#include "engine/core/fields.hpp"

namespace eng {

namespace {
std::map<std::string, std::unique_ptr<AnimationClip>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<AnimationClip>, std::less<>> cache;
    return cache;
}

[[noreturn]] void Bad(const std::string& source, const std::string& what) {
    throw AssetError(source + ": " + what);
}

// A number of a clip: finite and within the range every number of a file keeps to, since keys
// end up in transforms.
float Number(const Data& d, const std::string& source, const char* what) {
    if (!d.IsNumber()) Bad(source, std::string(what) + " must be made of numbers");
    double v = d.AsNumber();
    // NaN has to be caught by isfinite, since a comparison with it is false and would let it pass.
    if (!std::isfinite(v) || std::fabs(v) > FieldReader::kMaxMagnitude) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.9g", v);
        Bad(source, std::string(what) + " must be a number from -1000000 to 1000000, not " + shown);
    }
    return static_cast<float>(v);
}

// Fills the key and returns how many numbers its form gives, which Parse compares between the keys
// of a curve; a sprite gives 0.
int ReadValue(const Data& v, AnimationClip::Property p, AnimationClip::Key& k,
              const std::string& source) {
    using P = AnimationClip::Property;
    auto num = [&](const Data& d) { return Number(d, source, "a key value"); };
    switch (p) {
        case P::Rotation:
            k.v[0] = num(v);
            return 1;
        case P::Sprite:
            if (!v.IsString()) Bad(source, "a sprite key must be a sprite name");
            k.sprite = v.AsString();
            return 0;
        case P::Colour:
            if (v.IsString()) {
                Color c;
                if (!ParseHexColor(v.AsString(), c))
                    Bad(source, "a colour must be \"#rrggbb\" or \"#rrggbbaa\", not \"" +
                                    v.AsString() + "\"");
                k.v[0] = c.r;
                k.v[1] = c.g;
                k.v[2] = c.b;
                k.v[3] = c.a;
                return 4;
            }
            if (!v.IsArray() || v.size() < 3 || v.size() > 4)
                Bad(source, "a colour must be [r, g, b, a]");
            for (std::size_t i = 0; i < v.size(); ++i) k.v[i] = num(v[i]);
            // Three numbers mean opaque and still count as 4, so [1, 0, 0] and "#ff0000" can share
            // a curve.
            if (v.size() == 3) k.v[3] = 1;
            return 4;
        case P::Scale:
            if (v.IsNumber()) {
                // One number scales z too and counts as 3, so 2 becomes [2, 2, 2] and cannot be
                // mixed with [x, y] keys.
                k.v[0] = k.v[1] = k.v[2] = num(v);
                return 3;
            }
            [[fallthrough]];
        case P::Position:
            if (!v.IsArray() || v.size() < 2 || v.size() > 3)
                Bad(source, "a vector key must be [x, y] or [x, y, z]");
            for (std::size_t i = 0; i < v.size(); ++i) k.v[i] = num(v[i]);
            return static_cast<int>(v.size());
    }
    return 0;
}

AnimationClip::Property ReadProperty(const std::string& s, const std::string& source) {
    using P = AnimationClip::Property;
    if (s == "position") return P::Position;
    if (s == "rotation") return P::Rotation;
    if (s == "scale") return P::Scale;
    if (s == "colour" || s == "color") return P::Colour;
    if (s == "sprite") return P::Sprite;
    Bad(source, "unknown animated property '" + s + "'");
}
}  // namespace

AnimationClip AnimationClip::Parse(const Data& d, const std::string& name,
                                   const std::string& source) {
    AnimationClip c;
    c.name_ = name;
    if (!d.IsObject()) Bad(source, "a clip must be a JSON object");
    if (!d["length"].IsNumber() || d["length"].AsNumber() < 0)
        Bad(source, "a clip needs a 'length' of 0 or more");
    c.length_ = Number(d["length"], source, "'length'");
    c.loop_ = d["loop"].GetBool(false);
    for (const Data& cd : d["curves"].Elements()) {
        Curve cv;
        cv.path = cd["path"].GetString("");
        if (cv.path == ".") cv.path.clear();
        if (!cd["property"].IsString()) Bad(source, "each curve needs a 'property'");
        cv.property = ReadProperty(cd["property"].AsString(), source);
        cv.step = cd["step"].GetBool(false) || cv.property == Property::Sprite;
        for (const Data& kd : cd["keys"].Elements()) {
            Key k;
            if (!kd["time"].IsNumber()) Bad(source, "each key needs a 'time'");
            k.time = Number(kd["time"], source, "a key's 'time'");
            int dims = ReadValue(kd["value"], cv.property, k, source);
            // The first key sets the form; a later one that differs would leave numbers unset in
            // the blend.
            if (!cv.keys.empty() && dims != cv.dims)
                Bad(source, "keys of one curve must have the same form");
            cv.dims = dims;
            cv.keys.push_back(std::move(k));
        }
        // Sample and SampleSprite read at least one key, so an empty curve must not get through.
        if (cv.keys.empty()) Bad(source, "a curve needs at least one key");
        // Stable, so two keys at one time keep the file's order and make a jump: up to that time
        // the curve heads for the first, from it on it starts at the second.
        std::stable_sort(cv.keys.begin(), cv.keys.end(),
                         [](const Key& a, const Key& b) { return a.time < b.time; });
        c.curves_.push_back(std::move(cv));
    }
    for (const Data& ed : d["events"].Elements()) {
        Event e;
        if (!ed["time"].IsNumber() || !ed["name"].IsString())
            Bad(source, "each event needs a 'time' and a 'name'");
        e.time = Number(ed["time"], source, "an event's 'time'");
        e.name = ed["name"].AsString();
        c.events_.push_back(std::move(e));
    }
    std::stable_sort(c.events_.begin(), c.events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    return c;
}

namespace {
std::uint64_t g_generation = 0;
}

// A parse that throws leaves nothing in the cache, so the next call tries again. The reference
// stays good until Add replaces that name or ClearCache runs.
const AnimationClip& AnimationClip::Get(std::string_view name, std::string_view askedBy) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return *it->second;
    auto path = Assets::Find("clips", name, ".json", askedBy);
    Data d = Assets::ReadData("clips", name, askedBy);
    auto clip = std::make_unique<AnimationClip>(Parse(d, std::string(name), path.string()));
    return *cache.emplace(std::string(name), std::move(clip)).first->second;
}

// Looks for the file without parsing it, so Get may still throw on a clip that this reports.
bool AnimationClip::Has(std::string_view name) {
    return Cache().count(name) || Assets::Exists("clips", name, ".json");
}

void AnimationClip::Add(std::string name, const Data& data) {
    // Parsed before the cache is touched: bad data throws and leaves the old clip in place.
    auto clip = std::make_unique<AnimationClip>(Parse(data, name, "clip " + name + " (code)"));
    Cache()[name] = std::move(clip);
    ++g_generation;
}

void AnimationClip::ClearCache() {
    Cache().clear();
    ++g_generation;
}

std::uint64_t AnimationClip::Generation() {
    return g_generation;
}

namespace {
// The keys around t: index of the last key at or before t.
std::size_t KeyBefore(const std::vector<AnimationClip::Key>& keys, float t) {
    // With keys at 0, 0.4 and 0.8, t = 0.5 finds index 1 and so does t = 0.4 exactly; a t before
    // the first key gives 0, as does one in the first span.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const AnimationClip::Key& k) { return v < k.time; });
    return it == keys.begin() ? 0 : static_cast<std::size_t>(it - keys.begin()) - 1;
}
}  // namespace

void AnimationClip::Sample(const Curve& c, float t, float out[4]) const {
    const auto& keys = c.keys;
    std::size_t i = KeyBefore(keys, t);
    const Key& a = keys[i];
    // Holds one key's value for stepped curves, past the last key and before the first.
    if (c.step || i + 1 >= keys.size() || t <= a.time) {
        for (int k = 0; k < 4; ++k) out[k] = a.v[k];
        return;
    }
    const Key& b = keys[i + 1];
    float span = b.time - a.time;
    // From 0 at time 0 to -60 at time 0.4, t = 0.1 gives u = 0.25 and a value of -15.
    float u = span > 0 ? mathf::Clamp01((t - a.time) / span) : 1.0f;
    for (int k = 0; k < 4; ++k) out[k] = mathf::Lerp(a.v[k], b.v[k], u);
}

const std::string& AnimationClip::SampleSprite(const Curve& c, float t) const {
    return c.keys[KeyBefore(c.keys, t)].sprite;
}

}  // namespace eng
