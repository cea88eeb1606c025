/*
 * Sets a sound's volume each frame from the hero's distance. Start keeps the source's own volume
 * as the ceiling, and without a hero or source the volume stays as it was.
 */
#include "battle/world/audio_distance_control.hpp"

#include <algorithm>
#include <cmath>

#include "battle/battle_controller.hpp"
#include "core/unit.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/fields.hpp"

JIANGHU_COMPONENT(AudioDistanceControl);

void AudioDistanceControl::Start() {
    audioSource = GetComponent<eng::AudioSource>();
    if (eng::AudioSource* s = audioSource.get()) baseVolume = s->volume();
}

void AudioDistanceControl::Update() {
    eng::AudioSource* s = audioSource.get();
    BattleController* bc = BattleController::instance;
    Unit* hero = bc ? bc->btlUnit.get() : nullptr;
    if (!s || !hero) return;
    const eng::Vec3 a = hero->transform().position(), b = transform().position();
    const float d = std::hypot(a.x - b.x, a.y - b.y);
    // At 75 units a base volume of 0.8 becomes 0.2; the clamp stops it going negative beyond the
    // range.
    s->SetVolume(std::clamp(1 - d / kRange, 0.0f, 1.0f) * baseVolume);
}
