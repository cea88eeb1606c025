/*
 * Drops skill entities at random points while its first effect object is active. The trigger
 * callbacks switch the effects for the battle unit alone, and Update reads that same switch
 * through IsActive, so no separate flag is kept. The countdown stands still while the zone is
 * inactive and resumes where it stopped.
 */
#include "battle/world/hazard_zone.hpp"

#include <stdexcept>

#include "battle/battle_controller.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "effects/entities/skill_entity.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"

JIANGHU_COMPONENT(HazardZone);

namespace {
// Whole seconds from 4 to 7.
float DrawDelay() {
    return static_cast<float>(eng::Random::Range(4, 8));
}
}  // namespace

// The effect object is the state itself: without `effect1` the zone never drops anything, and if
// the scene starts with it active, drops begin before anyone enters.
bool HazardZone::IsActive() const {
    eng::Object* e = effect1.get();
    return e && e->activeSelf();
}

void HazardZone::Start() {
    if (skPreb.empty())
        throw std::runtime_error("HazardZone '" + name() + "': no skill entity template (skPreb)");
    dropTimer = DrawDelay();
}

void HazardZone::Update() {
    if (!IsActive()) return;
    dropTimer -= eng::Time::deltaTime;
    if (dropTimer >= 0) return;
    DropOne();
    // Redrawn even when DropOne found no drop point, so an empty container is tried again only
    // after a full delay.
    dropTimer = DrawDelay();
    // The draw gives 0 to 99, so 51 to 99 bring a second drop, 49 times in 100. Its point is drawn
    // afresh and may be the same one.
    if (eng::Random::Range(0, 100) > 50) DropOne();
}

void HazardZone::DropOne() {
    eng::Object* points = posTr.get();
    if (!points || points->children().empty()) return;  // nowhere to drop
    const int n = static_cast<int>(points->children().size());
    eng::Object* at = points->Child(static_cast<std::size_t>(eng::Random::Range(0, n)));
    eng::Object* dropped = scene().Instantiate(skPreb.name, at->transform().position());
    // After a double drop only the second entity is remembered.
    sk = dropped->GetComponent<SkillEntity>();
}

// Compares the object's Unit with the controller's current one, so other units crossing the
// trigger neither announce nor switch anything.
bool HazardZone::IsBattleUnit(eng::Collider* other) const {
    if (!other) return false;
    BattleController* bc = BattleController::instance;
    Unit* unit = other->object().GetComponent<Unit>();
    return bc && unit && bc->btlUnit.get() == unit;
}

// The zone's object is named in Chinese, shown in the chosen language.
void HazardZone::Announce(const char* key) {
    if (BattleController* bc = BattleController::instance)
        bc->ShowToast(TextTable::GetText(key) + TextTable::GetText(kSeparatorKey) +
                          TextTable::Translate(name()),
                      ToastColor::Normal);
}

void HazardZone::SetEffects(bool shown) {
    if (eng::Object* e = effect1.get()) e->SetActive(shown);
    if (eng::Object* e = effect2.get()) e->SetActive(shown);
}

void HazardZone::OnTriggerEnter(eng::Collider* other) {
    if (!IsBattleUnit(other)) return;
    Announce(kEnterKey);
    SetEffects(true);
}

void HazardZone::OnTriggerExit(eng::Collider* other) {
    if (!IsBattleUnit(other)) return;
    Announce(kLeaveKey);
    SetEffects(false);
}

void HazardZone::Read(eng::FieldReader& f) {
    f.Field("posTr", posTr);
    f.Field("effect1", effect1);
    f.Field("effect2", effect2);
    f.Field("skPreb", skPreb);
    // Reports the missing template when the scene data is read; Start checks again for a component
    // that was not filled from data.
    if (skPreb.empty()) f.Fail("skPreb", "a hazard zone needs the skill entity template it drops");
}
