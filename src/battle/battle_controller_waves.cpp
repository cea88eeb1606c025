// The battle controller's enemies: the spawn of wave units and bosses, the wave routine that
// feeds the spawn zones' units in, and the boss countdown at the top of the screen.
#include <string>

#include "battle/battle_controller.hpp"
#include "battle/ui/charge_button.hpp"
#include "battle/ui/guide_panel.hpp"
#include "battle/ui/progress_display.hpp"
#include "battle/ui/skill_button.hpp"
#include "battle/world/day_night_sky.hpp"
#include "battle/world/wave_spawner.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/balance_config.hpp"
#include "core/player_data.hpp"
#include "core/template_library.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_text.hpp"
#include "skills/active_skill.hpp"
#include "skills/config_factory.hpp"

namespace {

// The table text with "{0}" and "{1}" filled in.
std::string Fill(std::string text, const std::string& first, const std::string& second = {}) {
    // Only the first occurrence of each mark is replaced. "{1}" is looked for after "{0}" has been
    // filled, and an empty second value simply removes it.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, first);
    if (auto at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, second);
    return text;
}

// Real seconds of the frame: the game speed taken out, a pause stops it.
float RealFrameSeconds() {
    // At speed 2 a deltaTime of 0.04 gives 0.02. The test also keeps a speed of zero from being a
    // divisor.
    const float speed = BalanceConfig::gameSpeed;
    return speed > 0 ? eng::Time::deltaTime / speed : 0.0f;
}

}  // namespace

std::string BattleController::DisplayName(const Unit& unit) {
    // The attributes' name wins over the unit's own. A name without an entry in the text table is
    // shown raw.
    const std::string& name = unit.attributes ? unit.attributes->name : unit.unitName;
    const std::string key = "unit_name_" + name;
    return TextTable::HasKey(key) ? TextTable::GetText(key) : name;
}

void BattleController::CollectSpawnZones() {
    ems.clear();
    eng::Object* area = enemyArea.get();
    if (!area) return;
    // In mode 1 the listed zones are switched on first, because the loop below keeps only spawners
    // whose hasEm is set. A zone that is not found is logged and the others still take part.
    if (PlayerData::GetInstance()->gameMode == 1)
        for (const char* name : kLevelOneZones) {
            eng::Object* zone = area->FindChild(name);
            WaveSpawner* spawner = zone ? zone->GetComponent<WaveSpawner>() : nullptr;
            if (spawner)
                spawner->hasEm = true;
            else
                eng::Log::Error("battle", "no spawn zone named '", name, "' under the enemy area");
        }
    const auto& zones = area->children();
    // Only the first nine children are looked at. The order of ems is the order in which
    // WaveRoutine empties the zones.
    for (std::size_t i = 0; i < zones.size() && i < 9; ++i)
        if (WaveSpawner* spawner = zones[i]->GetComponent<WaveSpawner>())
            if (spawner->hasEm) ems.push_back(spawner);
}

int BattleController::TimeOfDay() const {
    const DayNightSky* sky = dayNightSky.get();
    return sky ? sky->skyRealStatus : 0;
}

float BattleController::WaveInterval() const {
    const int time = TimeOfDay();
    // Time 0 doubles the wait and time 2 halves it. At speed 1, mode 1 waits 2 * 1.8 = 3.6 seconds
    // at time 0, and another mode waits 0.5 * 1.2 = 0.6 at time 2.
    const float k = time == 0 ? 2.0f : time == 2 ? 0.5f : 1.0f;
    const float f = PlayerData::GetInstance()->gameMode == 1 ? 1.8f : 1.2f;
    return k * BalanceConfig::gameSpeed * f;
}

Unit* BattleController::SpawnEnemy(int index, bool boss) {
    eng::Object* units = unitTr.get();
    // The cap counts the children of unitTr and holds for ordinary units only; a boss comes in
    // even when the field is full. Callers must expect null here and for a missing library or
    // template.
    if (!boss && units && int(units->children().size()) >= kUnitCap) return nullptr;
    if (!TemplateLibrary::instance) {
        // A bare battle (no template library in the scene) has no one to send.
        eng::Log::Warn("battle", "no template library: no enemy spawns");
        return nullptr;
    }
    const TemplateLibrary& library = *TemplateLibrary::instance;
    const auto& list = boss ? library.boss : library.units;
    if (index < 0 || std::size_t(index) >= list.size() || list[std::size_t(index)].empty()) {
        // A scene without that template sends no one rather than stopping the battle.
        eng::Log::Error("battle", "the template library has no ", boss ? "boss" : "unit",
                        " template at position ", index, " (it holds ", list.size(), ")");
        return nullptr;
    }
    const eng::TemplateRef& ref = list[std::size_t(index)];
    // The unit is created under unitTr, which is what makes it count towards the cap.
    eng::Object* o = scene().Instantiate(ref.name, units);
    auto* unit = o->GetComponent<Unit>();
    if (!unit) {
        // The object is removed before the throw, so a template without a Unit leaves nothing
        // behind in the scene.
        scene().Destroy(o);
        throw std::logic_error("unit template '" + ref.name + "' (" + (boss ? "boss " : "units ") +
                               std::to_string(index) + ") has no Unit");
    }
    unit->SetAttributes(ConfigFactory::GetInstance().CreateUnitAttributes(unit->unitName));
    eng::Object* night = nearPosTr.get();
    // At time 2 units appear at nearPosTr when the scene has it, otherwise at a drop point. With
    // neither, the unit stays where it was created.
    if (TimeOfDay() == 2 && night) {
        unit->transform().SetPosition(night->transform().position());
    } else if (eng::Object* drops = dropPointsTr.get(); drops && !drops->children().empty()) {
        // Never the last drop point; with a single one, that one.
        const int count = int(drops->children().size());
        // The upper bound is exclusive: with 4 points the pick is 0, 1 or 2.
        const int pick = count > 1 ? eng::Random::Range(0, count - 1) : 0;
        unit->transform().SetPosition(drops->Child(std::size_t(pick))->transform().position());
    }
    return unit;
}

eng::RoutineHandle BattleController::StartWaves() {
    return StartRoutine(WaveRoutine(eng::Handle<BattleController>(this)));
}

eng::Routine BattleController::WaveRoutine(eng::Handle<BattleController> self) {
    co_await eng::WaitSeconds(2);
    if (!TemplateLibrary::instance) co_return;  // a bare battle sends no one
    if (BattleController* bc = self.get())
        for (int i = 0; i < kOpeningWave; ++i)
            if (!bc->SpawnEnemy(0, false)) break;  // the cap ends the batch
    for (;;) {
        BattleController* bc = self.get();
        // Ends once the last zone has run out, at once when no zone takes part.
        if (!bc || bc->nextZoneIndex >= int(bc->ems.size())) co_return;
        // Each turn begins with this wait, also after a "continue" below, so a full field or a
        // missing zone cannot make the loop spin. The controller is looked up again afterwards
        // because it may be gone.
        co_await eng::WaitSeconds(bc->WaveInterval());
        bc = self.get();
        if (!bc) co_return;
        WaveSpawner* zone = bc->ems[std::size_t(bc->nextZoneIndex)].get();
        if (!zone) {
            ++bc->nextZoneIndex;  // a zone that went away gives nothing more
            continue;
        }
        eng::Object* units = bc->unitTr.get();
        const bool room = !units || int(units->children().size()) < kUnitCap;
        // The zone's count is untouched here, so a turn lost to a full field delays the unit and
        // does not use it up.
        if (!room || !zone->hasEm) continue;  // this turn spawns nothing
        // The count drops whether or not SpawnEnemy succeeds, so a missing template cannot hold
        // the routine at this zone. A count of 2 gives two turns, then the next zone follows.
        --zone->count;
        bc->SpawnEnemy(zone->enemyIndex, false);
        if (zone->count <= 0) ++bc->nextZoneIndex;
    }
}

void BattleController::SetMessage(const std::string& text) {
    if (eng::UiText* label = textMsg.get()) label->SetText(text);
}

void BattleController::UpdateBossCountdown() {
    // Once the last boss has been called the label is blanked and no countdown runs any more.
    if (bossIndex >= kBossCount) {
        SetMessage(kBlankMessage);
        return;
    }
    const float real = RealFrameSeconds();
    const int level = PlayerData::GetInstance()->gameMode;
    // Two phases alternate: while bossRest is not negative the rest runs and the countdown is kept
    // at its full length for levels 0 and 1; after that the countdown itself runs.
    if (bossRest >= 0) {
        bossRest -= real;
        SetMessage(kBlankMessage);
        if (level == 1)
            bossCountdown = 130;
        else if (level == 0)
            bossCountdown = 90;
        return;
    }
    bossCountdown -= real;
    // The boss number is shown from 1, and the seconds are cut rather than rounded: 12.9 shows as
    // 12.
    SetMessage(Fill(TextTable::GetText(kCountdownKey), std::to_string(bossIndex + 1),
                    std::to_string(int(bossCountdown))));
    if (GuidePanel* guide = guidePanel.get()) guide->ShowFirstGuide();
    if (bossCountdown >= 0) return;
    // The rest and the index are set before the spawn, so a boss that cannot be created still uses
    // up its turn and only the tracker and the toast are skipped.
    bossRest = 20;
    ++bossIndex;
    // bossIndex has already been raised. For the first boss it is 1, so level 1 takes template 2
    // and level 0 takes template 0; any other level takes template 0 each time.
    const int chosen = level == 1 ? bossIndex + 1 : level == 0 ? bossIndex - 1 : 0;
    Unit* boss = SpawnEnemy(chosen, true);
    if (!boss) return;
    if (ProgressDisplay* tracker = progressDisplay.get()) tracker->AddUnit(boss);
    ShowToast(Fill(TextTable::GetText(kBossToastKey), DisplayName(*boss)), ToastColor::Red);
    if (hjcBl) hjc = 0;
}

void BattleController::BindSkillButtons(Weapon& held) {
    const std::shared_ptr<ActiveSkill>& skill = held.actSk;
    if (!skill) return;  // both buttons stay as they were
    ChargeButton* charge = btnChargeBtn.get();
    SkillButton* plain = btnSkillBtn.get();
    // A charge time above zero selects the charge button. One button is shown as the other is
    // hidden, and only the shown one is bound to the skill.
    const bool charged = skill->chargeTime > 0;
    if (charge) charge->object().SetActive(charged);
    if (plain) plain->object().SetActive(!charged);
    if (charged && charge) charge->BindSkill(skill);
    if (!charged && plain) plain->BindSkill(skill);
}
