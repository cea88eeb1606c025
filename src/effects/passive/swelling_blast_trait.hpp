#pragma once
// The swelling bomb: it rests three seconds, then swells and reddens; once red enough it is
// armed, and an enemy in range then sets it off, throwing every enemy in range away with a
// quarter of the owner's maximum hit points. Unspent, it snaps back to its size and colour and
// starts over. The cycle counts game seconds; the passive interval timer never runs.
#include "effects/passive/passive_skill.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

class SwellingBlastTrait : public PassiveSkill {
  public:
    static constexpr int kBlastEffect = 10;
    static constexpr float kRemoveAfter = 3;
    // Game seconds at rest before each swell.
    static constexpr float kRest = 3;
    // How fast green and blue fade (per game second), and the green below which it is armed.
    static constexpr float kFade = 0.5f;
    static constexpr float kArmedBelowGreen = 0.7f;
    // The throw each victim takes.
    static constexpr float kThrowX = 20;
    static constexpr float kThrowY = 50;

    // The colour written into the owner's skin.
    eng::Color tint = eng::Color::White();
    bool armed = false;

    SwellingBlastTrait() { interval = 1; }

    // The cycle, with the frame's game time; `elapsed` counts game seconds here.
    void Tick() override;
    void OnEnemiesInRange(const std::vector<eng::Handle<Unit>>& units) override;

    // As the blast on death's removal: wait, destroy the blast, take the owner off its side.
    static eng::Routine RemoveAfter(eng::Handle<Unit> owner, eng::Handle<eng::Object> effect,
                                    float seconds);
};
