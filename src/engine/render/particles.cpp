/*
 * Simulates particles on the CPU and draws them as one batch of quads. Start calls Play, which
 * resets the clocks and fires the burst; from then on Update moves the living particles, drops the
 * expired ones and emits new ones through Emit. Ageing does not depend on playing_, so particles
 * already in flight finish their lives after emission ends.
 */
#include "engine/render/particles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.hpp"
#include "engine/core/fields.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_asset.hpp"
#include "engine/core/time.hpp"

namespace eng {

// The first value is 0.5, which Emit turns into the exact middle of the spread. The second is
// about 0.118, so with direction 90 and spread 60 that particle leaves at about 67 degrees. Play
// does not reset the counter.
float ParticleEmitter::Scatter() {
    // Golden-ratio steps cover [0, 1) evenly without repeating.
    double v = std::fmod(0.5 + static_cast<double>(scatter_++) * 0.6180339887498949, 1.0);
    return static_cast<float>(v);
}

void ParticleEmitter::SetSprite(const std::string& name) {
    if (!name.empty()) SpriteAsset::Get(name, "ParticleEmitter");
    sprite_ = name;
}

// Calling this while already playing restarts the clocks and fires the burst again; living
// particles stay.
void ParticleEmitter::Play() {
    playing_ = true;
    elapsed_ = 0;
    carry_ = 0;
    if (burst_ > 0) Emit(burst_);
}

void ParticleEmitter::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleEmitter::Emit(int count) {
    Vec3 origin = transform().position();
    // Particles over the cap are dropped, not saved for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles_; ++i) {
        float a = (direction_ + (Scatter() - 0.5f) * spread_) * mathf::kDeg2Rad;
        particles_.push_back({origin, Vec2{std::cos(a), std::sin(a)} * speed_, 0, lifetime_});
    }
}

void ParticleEmitter::Start() {
    // A Play() made before Start must not be repeated, or the burst would fire twice.
    if (playOnAwake_ && !playing_) Play();
}

void ParticleEmitter::Update() {
    float dt = Time::deltaTime;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity_ * dt;
        p.position += Vec3{p.velocity * dt, 0};
    }
    // Expired particles go before new ones are emitted, which frees their room under
    // maxParticles_.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    elapsed_ += dt;
    // The fraction of a particle is carried over between frames. At rate 10 and dt 0.016 each
    // frame adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
    carry_ += rate_ * dt;
    int n = static_cast<int>(carry_);
    carry_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
    if (duration_ > 0 && elapsed_ >= duration_) {
        if (loop_) {
            elapsed_ = 0;
            if (burst_ > 0) Emit(burst_);
        } else {
            playing_ = false;
        }
    }
}

void ParticleEmitter::Draw(Renderer& r, const Camera& cam) const {
    if (particles_.empty()) return;
    int tex = sprite_.empty() ? 0 : r.SpriteTexture(SpriteAsset::Get(sprite_));
    std::vector<Vertex> v;
    std::vector<int> idx;
    v.reserve(particles_.size() * 4);
    for (const Particle& p : particles_) {
        // A lifetime of zero would divide by zero, so it counts as fully aged.
        float t = p.lifetime > 0 ? mathf::Clamp01(p.age / p.lifetime) : 1;
        float h = mathf::Lerp(startSize_, endSize_, t) * 0.5f;
        Color c = Color::Lerp(startColor_, endColor_, t);
        // Two opposite corners are enough for the quad: a is the lower left and b the upper right
        // in world space. The lower edge takes v = 1 because image rows run from the top.
        Vec2 a = cam.WorldToPixel(p.position + Vec3{-h, -h, 0});
        Vec2 b = cam.WorldToPixel(p.position + Vec3{h, h, 0});
        int base = static_cast<int>(v.size());
        v.push_back({{a.x, a.y}, c, {0, 1}});
        v.push_back({{a.x, b.y}, c, {0, 0}});
        v.push_back({{b.x, b.y}, c, {1, 0}});
        v.push_back({{b.x, a.y}, c, {1, 1}});
        for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
    }
    r.DrawGeometry(tex, v, idx);
}

void ParticleEmitter::Read(FieldReader& f) {
    ReadSorting(f);
    std::string sprite;
    f.Field("sprite", sprite);
    if (!sprite.empty()) {
        if (!SpriteAsset::Exists(sprite)) f.Fail("sprite", "no sprite named '" + sprite + "'");
        sprite_ = sprite;
    }
    f.Field("rate", rate_);
    f.Field("burst", burst_, {0, 100000});
    f.Field("lifetime", lifetime_);
    f.Field("speed", speed_);
    f.Field("direction", direction_);
    f.Field("spread", spread_);
    f.Field("startSize", startSize_);
    f.Field("endSize", endSize_);
    f.Field("startColor", startColor_);
    f.Field("endColor", endColor_);
    f.Field("gravity", gravity_);
    f.Field("maxParticles", maxParticles_, {0, 100000});
    f.Field("duration", duration_);
    f.Field("loop", loop_);
    f.Field("playOnAwake", playOnAwake_);
}

JIANGHU_COMPONENT(ParticleEmitter);

}  // namespace eng
