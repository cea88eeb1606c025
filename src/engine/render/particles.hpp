#pragma once
// A simple particle emitter: particles leave the object's position at a rate and in bursts,
// fly in a direction within a spread, fall by a gravity, and shrink and fade from their start
// to their end size and colour over their lifetime. They run on scaled time. The spread is an
// even scatter (not a random draw), so effects never disturb the game's random sequence.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/world_graphic.hpp"

namespace eng {

class ParticleEmitter : public WorldGraphic {
  public:
    struct Particle {
        Vec3 position;
        Vec2 velocity;
        float age = 0, lifetime = 1;
    };

    void Play();
    // Stops emitting; with `clear` the living particles go too.
    void Stop(bool clear = false);
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void SetRate(float perSecond) { rate_ = perSecond; }
    void SetBurst(int count) { burst_ = count; }
    void SetLifetime(float s) { lifetime_ = s; }
    void SetSpeed(float s) { speed_ = s; }
    void SetDirection(float degrees, float spread) {
        direction_ = degrees;
        spread_ = spread;
    }
    void SetSizes(float start, float end) {
        startSize_ = start;
        endSize_ = end;
    }
    void SetColors(Color start, Color end) {
        startColor_ = start;
        endColor_ = end;
    }
    void SetGravity(float g) { gravity_ = g; }
    void SetDuration(float s, bool loop) {
        duration_ = s;
        loop_ = loop;
    }
    void SetSprite(const std::string& name);

    void Start() override;
    void Update() override;
    void Draw(Renderer& r, const Camera& cam) const override;
    void Read(FieldReader& f) override;

  private:
    float Scatter();
    std::vector<Particle> particles_;
    std::string sprite_;
    float rate_ = 10, lifetime_ = 1, speed_ = 2, direction_ = 90, spread_ = 60;
    float startSize_ = 0.2f, endSize_ = 0.05f, gravity_ = 0;
    Color startColor_ = Color::White(), endColor_{1, 1, 1, 0};
    int burst_ = 0, maxParticles_ = 200;
    float duration_ = 0;  // 0: emits until stopped
    bool loop_ = true, playOnAwake_ = true, playing_ = false;
    float elapsed_ = 0, carry_ = 0;
    std::uint32_t scatter_ = 0;
};

}  // namespace eng
