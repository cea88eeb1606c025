/*
 * Creates a unit's statuses on demand, feeds them new applications and turns their stacks into
 * damage factors. Elements are never removed once made: expiry and clearing only zero them, so the
 * slot pointers stay valid as long as the handler. BindUnit should run before the first status is
 * made, because an element takes its icon parent at construction.
 */
#include "effects/buffs/buff_handler.hpp"

#include "core/unit.hpp"
#include "effects/buffs/amplify_status.hpp"
#include "effects/buffs/poison_status.hpp"
#include "effects/buffs/vulnerable_status.hpp"
#include "effects/buffs/weaken_status.hpp"
#include "skills/config_factory.hpp"

BuffHandler::BuffHandler() = default;
BuffHandler::~BuffHandler() = default;

void BuffHandler::BindUnit(Unit& owner) {
    unit = &owner;
    // A unit is bound again at every new record; its anchors are gathered only once.
    if (anchorsCollected_) return;
    anchorsCollected_ = true;
    eng::Object& self = owner.object();
    iconParent = self.FindChild(kIconParent);
    if (eng::Object* container = self.FindChild(kAnchorContainer))
        for (eng::Object* child : container->children()) anchors.push_back({child, nullptr});
}

// The slot borrows what elements_ owns; growth of that vector moves the owning pointers, not the
// elements. The cast relies on each slot being asked for with one type only.
template <class T>
T& BuffHandler::Make(StatusElement*& slot, int bufferIndex) {
    if (!slot) {
        auto made = std::make_unique<T>(*this, bufferIndex, true);
        slot = made.get();
        elements_.push_back(std::move(made));
    }
    return static_cast<T&>(*slot);
}

VulnerableStatus& BuffHandler::GetEffectSlot0() {
    return Make<VulnerableStatus>(slots_[kVulnerableSlot], kVulnerableIcon);
}

PoisonStatus& BuffHandler::GetPoisonSlot() {
    return Make<PoisonStatus>(slots_[kPoisonSlot], kPoisonIcon);
}

WeakenStatus& BuffHandler::GetWeakenSlot() {
    return Make<WeakenStatus>(slots_[kWeakenSlot], kWeakenIcon);
}

AmplifyStatus& BuffHandler::GetEffectSlot3() {
    return Make<AmplifyStatus>(slots_[kAmplifySlot], kAmplifyIcon);
}

bool BuffHandler::IsImmune() const {
    Unit* u = unit.get();
    // A unit without a record has no body for a status to take hold of.
    return !u || !u->attributes || ConfigFactory::IsNotHumanOrAnimal(*u->attributes);
}

void BuffHandler::ApplySlot0Effect(int level, bool stack) {
    // The test comes before the getter, so an immune unit does not even get the element made.
    if (!IsImmune()) GetEffectSlot0().Add(level, stack);
}

void BuffHandler::ApplyPoisonEffect(int level, bool stack) {
    if (!IsImmune()) GetPoisonSlot().Add(level, stack);
}

void BuffHandler::ApplyThunderEffect(int level, bool stack) {
    if (!IsImmune()) GetWeakenSlot().Add(level, stack);
}

void BuffHandler::ApplySlot3Effect(int level, bool stack) {
    GetEffectSlot3().Add(level, stack);
}

float BuffHandler::GetAmplifyFactor() {
    int stacks = GetEffectSlot3().stacks;
    return stacks > 0 ? 0.07f * static_cast<float>(stacks) + 0.5f : 0.0f;
}

float BuffHandler::AmplifyMultiplier() {
    // Tests the slot first, because GetAmplifyFactor would create the status just by asking.
    return slots_[kAmplifySlot] ? 1 + GetAmplifyFactor() : 1.0f;
}

float BuffHandler::GetSlot0DamageFactor() {
    int stacks = GetEffectSlot0().stacks;
    if (stacks <= 0) return 0;
    // With 4 stacks and a scale of 1 this is 0.3; 2 amplify stacks multiply it by 1.64, giving
    // 0.492.
    return factorScale * (0.05f * static_cast<float>(stacks) + 0.1f) * AmplifyMultiplier();
}

float BuffHandler::GetSlot1DamageFactor() {
    int stacks = GetWeakenSlot().stacks;
    if (stacks <= 0) return 0;
    // Grows more slowly than vulnerability: 4 stacks at scale 1 without amplification give 0.19.
    return factorScale * (0.02f * static_cast<float>(stacks) + 0.11f) * AmplifyMultiplier();
}

void BuffHandler::UpdateEffects() {
    for (StatusElement* e : slots_)
        if (e) e->Update();
}

void BuffHandler::ClearEffects() {
    // Reset skips OnExpire, unlike a status that runs out in Update.
    for (int i = 0; i < kClearedSlots; ++i)
        if (slots_[i]) slots_[i]->Reset();
}
