#pragma once
// The fan's tornado: it travels along the ground in its caster's facing, catches the enemies it
// touches in a spiral around itself and strips part of their external and inner defence while
// it holds them, then stands a while, lets everybody go and shrinks away. What it took from a
// unit is noted when it takes it, and exactly that goes back, once, however the hold ends.
#include <memory>
#include <vector>

#include "effects/entities/skill_entity.hpp"
#include "engine/core/routine.hpp"

class UnitAttributes;

class Tornado : public SkillEntity {
  public:
    static constexpr float kSpeed = 20;
    static constexpr float kShrinkSeconds = 3;

    float travelLeft = 0;
    float holdTime = 0;
    // Signed along x: the owner's facing × kSpeed.
    float speed = 0;
    bool holdStarted = false;
    float defPct = 0;
    float defFPct = 0;
    // Caught and not yet let go.
    std::vector<eng::Handle<Unit>> held;
    // Let go: nobody more is caught.
    bool released = false;

    // Travel and hold; the entity must be bound first.
    void StartMove(float distance, float seconds);

    // What is noted as taken from the unit (0 and 0 when it is not held).
    int ExternalCutOf(const Unit& unit) const;
    int InnerCutOf(const Unit& unit) const;

    void OnEntityEnter(BaseEntity* other) override;
    void OnEntityExit(BaseEntity* other) override;
    void Update() override;
    void OnDestroy() override;
    void Read(eng::FieldReader& f) override;

  private:
    struct Cut {
        eng::Handle<Unit> unit;
        std::weak_ptr<UnitAttributes> record;
        int external = 0;
        int inner = 0;
    };
    std::vector<Cut> cuts_;

    void Catch(Unit& unit);
    // Gives back what was taken from the unit; false when nothing was noted for it.
    bool GiveBack(const Unit* unit);
    void GiveBack(Cut& cut);
    void Release();
    static eng::Routine Hold(eng::Handle<Tornado> self, float seconds);
};
