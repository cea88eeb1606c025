#pragma once
// The walking bomb: the first enemy inside its range sets it off. Every enemy in range takes a
// quarter of the owner's maximum hit points as an inner hit and is loaded with the amplify
// status; the owner vanishes at once and leaves its side two seconds later.
#include "effects/passive/passive_skill.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

class BlastOnDeathTrait : public PassiveSkill {
  public:
    // The blast's picture in the library's effects, and when the owner leaves (game seconds).
    static constexpr int kBlastEffect = 9;
    static constexpr float kRemoveAfter = 2;
    // Amplify stacks each victim takes.
    static constexpr int kAmplifyStacks = 10;

    BlastOnDeathTrait() { interval = 1; }

    void OnEnemiesInRange(const std::vector<eng::Handle<Unit>>& units) override;

    // Waits the game seconds, destroys the blast, then takes the owner off its side, which
    // destroys it. Runs on the battle controller, so it outlives the deactivated owner.
    static eng::Routine RemoveAfter(eng::Handle<Unit> owner, eng::Handle<eng::Object> effect,
                                    float seconds);

    // Shared by both blast traits. The blast picture at the owner, left to the removal
    // routine, which the battle controller runs.
    static void StartBlast(Unit& owner, int effectIndex, float seconds,
                           eng::Routine (*removal)(eng::Handle<Unit>, eng::Handle<eng::Object>,
                                                   float));
    // The owner's part in the fight ends at once: no states, no statuses, no frames.
    static void LeaveBattle(Unit& owner);
    // The end of the removal routine.
    static void FinishBlast(const eng::Handle<Unit>& owner, const eng::Handle<eng::Object>& effect);
    // A quarter of the owner's maximum hit points.
    static int BlastDamage(const Unit& owner);
};
