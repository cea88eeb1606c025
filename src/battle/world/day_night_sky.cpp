/*
 * Runs the battle's day as a loop of three phases. Update gathers real time and calls Step, which
 * advances progress, blends the sky and ground colours and moves to the next phase past 1. The
 * time of day, skyRealStatus, changes earlier, once progress passes 0.6 inside a phase, and the
 * Begin methods that set it also switch the suns and moon and apply their effects on the hero.
 */
#include "battle/world/day_night_sky.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "battle/battle_controller.hpp"
#include "core/balance_config.hpp"
#include "core/damage_flags.hpp"
#include "core/game_util.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/core/numeric.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "skills/perks/perk_system.hpp"

JIANGHU_COMPONENT(DayNightSky);

namespace {
eng::Color Bytes(float r, float g, float b) {
    return GameUtil::ColorFromBytes(eng::ToInt(r), eng::ToInt(g), eng::ToInt(b), 1.0f);
}
// Progress per step in phases 0, 1 and 2: the first takes about 50 steps, the others about 25
// each.
constexpr float kStep[3] = {0.02f, 0.04f, 0.04f};
const eng::Color kAnnounceColor = GameUtil::ColorFromBytes(153, 235, 255, 1.0f);
}  // namespace

bool DayNightSky::StartsWith(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size()) return false;
    // Only the name is lowered, so a prefix must be given in lower case.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != prefix[i]) return false;
    return true;
}

// Walks all descendants, but does not test the root itself.
void DayNightSky::CollectTintTargets(eng::Object* root) {
    if (!root) return;
    for (eng::Object* child : root->children()) {
        eng::SpriteRenderer* r = child->GetComponent<eng::SpriteRenderer>();
        if (r && StartsWith(child->name(), kGroundPrefix)) AddTarget(r);
        if (r && StartsWith(child->name(), kGrassPrefix)) AddTarget(r);
        CollectTintTargets(child);
    }
}

void DayNightSky::AddTarget(eng::SpriteRenderer* r) {
    // Each path below adds exactly one base colour, which keeps both lists in step by index.
    tintTargets.emplace_back(r);
    // A second entry of the same sprite shares the first one's own colour.
    for (std::size_t i = 0; i + 1 < tintTargets.size(); ++i)
        if (tintTargets[i].get() == r) {
            tintBase_.push_back(tintBase_[i]);
            return;
        }
    tintBase_.push_back(r->color());
}

void DayNightSky::SetTint(eng::Color color) {
    for (std::size_t i = 0; i < tintTargets.size(); ++i)
        if (eng::SpriteRenderer* r = tintTargets[i].get()) {
            const eng::Color base = i < tintBase_.size() ? tintBase_[i] : eng::Color::White();
            // The result is always computed from the stored base, never from the current colour,
            // so repeated steps do not darken the sprite and a target listed twice gets the same
            // colour both times.
            r->SetColor({base.r * color.r, base.g * color.g, base.b * color.b, base.a * color.a});
        }
}

void DayNightSky::Start() {
    if (!placeTr.get())
        if (BattleController* bc = BattleController::instance) placeTr = bc->placeTr.get();
    // The base colours are taken here, before the first step tints anything; collected later, an
    // already tinted colour would become the base.
    CollectTintTargets(placeTr.get());
    // With the timer full, the first running frame makes a step; it lifts progress to 0.62, past
    // the 0.6 mark, and evening begins at once.
    progress = 0.6f;
    stepTimer = kStepSeconds;
}

void DayNightSky::Update() {
    // Real seconds: the battle's game speed is taken out, and a pause stops the day.
    stepTimer += eng::Time::deltaTime / BalanceConfig::gameSpeed;
    if (stepTimer > kStepSeconds) {
        stepTimer = 0;
        Step();
    }
}

void DayNightSky::Step() {
    progress += kStep[phase];
    // The last step of a phase may overshoot; at 1.02 the red of phase 2 would reach 259, so the
    // colours use the clamped value.
    const float c = std::clamp(progress, 0.0f, 1.0f);
    eng::Color skyColor, tint;
    switch (phase) {
        case 0:
            // Each phase starts on the colours the one before ended on, so nothing jumps: 255 - 72
            // = 183 and 255 - 95 = 160 are the sky's green and blue at the start of phase 1. A
            // changed end colour needs the next start changed too.
            skyColor = Bytes(255, 255 - 72 * c, 255 - 95 * c);
            tint = Bytes(255, 255 - 53 * c, 255 - 80 * c);
            break;
        case 1:
            skyColor = Bytes(255 - 211 * c, 183 - 130 * c, 160 - 85 * c);
            tint = Bytes(255 - 113 * c, 202 - 60 * c, 175 - 33 * c);
            break;
        default:
            skyColor = Bytes(44 + 211 * c, 53 + 202 * c, 75 + 180 * c);
            tint = Bytes(142 + 113 * c, 142 + 113 * c, 142 + 113 * c);
            break;
    }
    if (eng::SpriteRenderer* s = sky.get()) s->SetColor(skyColor);
    SetTint(tint);

    if (phase == 0) {
        if (progress > 1) {
            progress = 0;
            phase = 1;
        } else if (progress > 0.6f && skyRealStatus != 1) {
            BeginEvening();
        }
    } else if (phase == 1) {
        if (progress > 0.6f && skyRealStatus != 2) BeginNight();
        if (progress > 1) {
            progress = 0;
            phase = 2;
        }
    } else {
        if (progress > 0.6f && skyRealStatus != 0) BeginMorning();
        if (progress > 1) {
            progress = 0;
            phase = 0;
        }
    }
}

void DayNightSky::Show(const eng::Handle<eng::Object>& o, bool shown) {
    if (eng::Object* obj = o.get()) obj->SetActive(shown);
}

void DayNightSky::Announce(const char* key) {
    if (BattleController* bc = BattleController::instance)
        bc->ShowMainToast(TextTable::GetText(key), kAnnounceColor);
}

void DayNightSky::BeginEvening() {
    Show(moon, false);
    Show(sun1, false);
    Show(sun2, true);
    if (!firstEvening) Announce(kEveningKey);
    firstEvening = false;
    BattleController* bc = BattleController::instance;
    Unit* hero = bc ? bc->btlUnit.get() : nullptr;
    // The perk test reads the hero as the evening begins, so a perk gained later in the evening
    // does not set the tick until the next one.
    if (PerkSystem::IsBattleUnitWithFlags(hero, PerkSystem::GetInstance().worldMask, 1))
        BalanceConfig::externalTick = 0.6f * BalanceConfig::gameSpeed;
    skyRealStatus = 1;
}

void DayNightSky::BeginNight() {
    Announce(kNightKey);
    Show(moon, true);
    Show(sun1, false);
    Show(sun2, false);
    BattleController* bc = BattleController::instance;
    Unit* hero = bc ? bc->btlUnit.get() : nullptr;
    if (PerkSystem::IsBattleUnitWithFlags(hero, PerkSystem::GetInstance().worldMask, 2))
        BalanceConfig::innerTick = 0.6f * BalanceConfig::gameSpeed;
    skyRealStatus = 2;
}

void DayNightSky::BeginMorning() {
    Show(moon, false);
    Show(sun1, true);
    Show(sun2, false);
    Announce(kMorningKey);
    BattleController* bc = BattleController::instance;
    // A quarter of the maximum: 1000 health gives 250 back.
    if (Unit* hero = bc ? bc->btlUnit.get() : nullptr; hero && hero->attributes)
        hero->ChangeHp(eng::ToInt(static_cast<float>(hero->attributes->GetMaxHp()) * 0.25f),
                       nullptr, nullptr, true, DamageFlags::WaiGong, AttackDistance::None);
    skyRealStatus = 0;
}

void DayNightSky::Read(eng::FieldReader& f) {
    f.Field("sky", sky);
    f.Field("placeTr", placeTr);
    f.Field("sun1", sun1);
    f.Field("sun2", sun2);
    f.Field("moon", moon);
}
