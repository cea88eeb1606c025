#pragma once
// A pot of poison lobbed onto the place where the farthest free enemy stands: where it lands
// a poison circle opens and stays 8 s.
#include <memory>

#include "core/jump.hpp"
#include "engine/core/lifetime.hpp"
#include "engine/core/routine.hpp"
#include "skills/active_skill.hpp"

class MapPlace;
class PoisonousCircle;
class Throw;

class PoisonLobSkill : public ActiveSkill {
  public:
    static constexpr float kSearchRadius = 30;
    static constexpr int kPotSlot = 4;
    static constexpr float kArcHeight = 10;
    static constexpr float kFlightTime = 2;
    static constexpr float kCircleLife = 8;
    static constexpr const char* kSound = "lob";

    // The place below the target at the cast; places live as long as the battle.
    MapPlace* targetPlace = nullptr;
    std::unique_ptr<Jump> jump;
    eng::Handle<PoisonousCircle> circle;

    PoisonLobSkill();

    // The skill's text in the player's language.
    std::string GetDescription(int level) override;

    // Refuses with no free enemy in reach or one standing on no place; else faces the
    // farthest and plays Spell.
    bool BeginCast(Unit* castTarget) override;
    // Throws the pot toward the middle of the target's place.
    void OnSpellStart() override;
    // The pot's progress; only the landing (0) acts.
    void OnLanded(int code, eng::Handle<Throw> pot);

    static eng::Routine DestroyAfter(eng::Handle<eng::Object> target, float seconds);
};
