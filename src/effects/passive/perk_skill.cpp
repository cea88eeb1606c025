/*
 * Fills in the timer, power family, name and icon that a derived perk passes up, and builds its
 * texts on demand from the LevelValues that perk supplies.
 */
#include "effects/passive/perk_skill.hpp"

#include "core/game_util.hpp"
#include "core/template_library.hpp"
#include "core/text_table.hpp"

PerkSkill::PerkSkill(TextKeys keys, float tickInterval, int kind, int image) : keys_(keys) {
    interval = tickInterval;
    // Tick fires only when elapsed is strictly greater than interval, so starting exactly at it
    // needs one more frame with positive time.
    elapsed = tickInterval;
    powerKind = kind;
    skillName = TextTable::GetText(keys_.name);
    // Perks are made for a battle scene; without a library (a bare test) they carry no icon.
    if (TemplateLibrary* library = TemplateLibrary::instance) icon = library->GetImage(image);
}

std::string PerkSkill::GetEffectText(int forLevel) {
    const int l = forLevel == -1 ? level : forLevel;
    const std::string& suffix = TextTable::GetText(kValueSuffixKey);
    std::vector<std::string> args;
    for (int v : LevelValues(l)) args.push_back(std::to_string(v) + suffix);
    return GameUtil::FormatHighlighted(TextTable::GetText(keys_.format), args);
}

std::string PerkSkill::GetDescription(int forLevel) {
    return TextTable::GetText(keys_.lead) + GetEffectText(forLevel);
}
