#pragma once
// A unit's timed statuses: vulnerability (it takes more damage), weakness (it deals less),
// poison (damage over time) and amplification (strengthens the other two, halves its jump).
// Each sits in a slot made on first use; the damage road reads their factors. Statuses take
// hold only on human and animal bodies.
#include <memory>
#include <vector>

#include "engine/core/lifetime.hpp"
#include "engine/core/object.hpp"

class Unit;
class StatusElement;
class VulnerableStatus;
class PoisonStatus;
class WeakenStatus;
class AmplifyStatus;

// A place beside the unit where one status icon can show, and the status showing there.
struct IconAnchor {
    eng::Handle<eng::Object> anchor;
    StatusElement* occupant = nullptr;
};

class BuffHandler {
  public:
    // Children of a unit: the container of the icon anchors, and the parent of the icons.
    static constexpr const char* kAnchorContainer = "BuffAnchors";
    static constexpr const char* kIconParent = "BuffIcons";
    // Positions of the status icon templates in the template library's list.
    static constexpr int kVulnerableIcon = 0;
    static constexpr int kPoisonIcon = 1;
    static constexpr int kWeakenIcon = 2;
    static constexpr int kAmplifyIcon = 3;

    BuffHandler();
    ~BuffHandler();
    BuffHandler(const BuffHandler&) = delete;
    BuffHandler& operator=(const BuffHandler&) = delete;

    eng::Handle<Unit> unit;
    std::vector<IconAnchor> anchors;
    eng::Handle<eng::Object> iconParent;
    // Multiplies every status factor.
    float factorScale = 1;

    // Takes the unit and, the first time, its icon parent and anchors.
    void BindUnit(Unit& owner);

    VulnerableStatus& GetEffectSlot0();
    PoisonStatus& GetPoisonSlot();
    WeakenStatus& GetWeakenSlot();
    AmplifyStatus& GetEffectSlot3();

    // True unless the unit's body is human or animal (also without a unit or a record).
    bool IsImmune() const;
    // Vulnerability, poison and weakness; nothing on an immune unit.
    void ApplySlot0Effect(int level, bool stack);
    void ApplyPoisonEffect(int level, bool stack);
    void ApplyThunderEffect(int level, bool stack);
    // Amplification; only the element's own immunity test applies.
    void ApplySlot3Effect(int level, bool stack);

    // 0 without amplify stacks, else 0.07 × stacks + 0.5.
    float GetAmplifyFactor();
    // Extra share of damage the unit takes from its vulnerability.
    float GetSlot0DamageFactor();
    // Share of its damage the unit loses to its weakness (the damage road caps it at 0.9).
    float GetSlot1DamageFactor();

    // Every frame, after the passive skills: each existing status counts down.
    void UpdateEffects();
    // Ends the statuses of the first six slots at once.
    void ClearEffects();
    // The unit's hit points reached 0.
    void OnUnitAction() {}

    // Every status made so far, in the order they were made.
    const std::vector<std::unique_ptr<StatusElement>>& elements() const { return elements_; }

  private:
    template <class T>
    T& Make(StatusElement*& slot, int bufferIndex);
    // The amplifier of the vulnerable and weaken factors: 1 + the amplify factor once the
    // amplify status exists.
    float AmplifyMultiplier();

    std::vector<std::unique_ptr<StatusElement>> elements_;
    // The nine slots in their order: vulnerable, poison, weaken, two spare, amplify and three
    // guard slots. Nothing fills the spare and guard slots; they stay empty.
    static constexpr int kSlotCount = 9;
    static constexpr int kVulnerableSlot = 0, kPoisonSlot = 1, kWeakenSlot = 2, kAmplifySlot = 5,
                         kClearedSlots = 6;
    StatusElement* slots_[kSlotCount] = {};
    bool anchorsCollected_ = false;
};
