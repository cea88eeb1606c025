/*
 * Turns a picked perk card into a set bit in a family mask, a few card references and a granted or
 * levelled skill, all kept in one lazily created object per run. One table row describes each
 * card; CreateSkillOption reads the row to build the card and MakeAction turns it into the action
 * run at the pick. That action writes the mask first and calls LearnSkill last, so a pick without
 * a battle unit still switches the perk on. Battle code then asks the static mask checks.
 * ResetInstance drops the object, so no reference from GetInstance may be kept across it.
 */
#include "skills/perks/perk_system.hpp"

#include <algorithm>
#include <memory>

#include "battle/battle_controller.hpp"
#include "core/balance_config.hpp"
#include "core/template_library.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "effects/passive/attack_perk.hpp"
#include "effects/passive/flying_knife_perk.hpp"
#include "effects/passive/inner_power_perk.hpp"
#include "effects/passive/inner_power_perk_b.hpp"
#include "effects/passive/inner_power_perk_c.hpp"
#include "effects/passive/max_hp_perk.hpp"
#include "effects/passive/move_speed_perk.hpp"
#include "effects/passive/speed_perk.hpp"
#include "effects/passive/throw_bjfj_perk.hpp"
#include "effects/passive/throw_fhl_perk.hpp"
#include "effects/passive/throw_pk_perk.hpp"
#include "skills/perks/perk_option.hpp"
#include "skills/skill.hpp"

namespace {

// Returns the holder itself, not the object, so that GetInstance can fill it and ResetInstance can
// empty the same one.
std::unique_ptr<PerkSystem>& Instance() {
    static std::unique_ptr<PerkSystem> instance;
    return instance;
}

// What picking a card does beyond setting its bit and learning its skill.
enum class Extra { None, Repeat, Dodge };

// One row drives a card's look, mask and skill. The pointer to member lets a single action write
// to any family's mask: "knife_2" names flyingKnifeMask, bit 2 and pool position 3, so picking it
// after "knife_1" takes that mask from 1 to 3.
struct OptionRow {
    std::string_view key;
    const char* titleKey;
    int icon;  // position in the library's perk icons
    int pool;  // position in the skill pool; -1 for none
    int PerkSystem::*mask;
    int bit;
    Extra extra = Extra::None;
};

using P = PerkSystem;

// The thirty cards, in the order the perk layout asks for them.
const std::array<OptionRow, PerkSystem::kOptionCount> kOptions = {{
    {"lingzhi", "perk_option_lingzhi", 3, -1, &P::spareMask, 1},
    {"peach", "perk_option_peach", 2, -1, &P::spareMask, 2},
    {"last_stand", "perk_option_last_stand", 16, -1, &P::combatMask, 1},
    {"rejuvenate", "perk_option_rejuvenate", 18, -1, &P::recoveryMask, 1},
    {"vitality", "perk_option_vitality", 19, -1, &P::recoveryMask, 2},
    {"study", "perk_option_study", 14, -1, &P::growthMask, 1},
    {"golden_bell", "perk_option_golden_bell", 13, -1, &P::growthMask, 2},
    {"cloud_ladder", "perk_option_cloud_ladder", 15, -1, &P::growthMask, 4},
    {"swift", "perk_option_swift", 12, -1, &P::growthMask, 8},
    {"featherweight", "perk_option_featherweight", 0, -1, &P::growthMask, 16},
    {"gather_qi", "perk_option_gather_qi", 4, -1, &P::combatMask, 2},
    {"narrow_escape", "perk_option_narrow_escape", 11, -1, &P::combatMask, 4},
    {"palm_giant", "perk_option_palm_giant", 7, 2, &P::throwPKMask, 1},
    {"palm_twin", "perk_option_palm_twin", 7, 2, &P::throwPKMask, 2},
    {"bomb_1", "perk_option_bomb_1", 9, 8, &P::innerPowerBMask, 1},
    {"blade_more", "perk_option_blade_more", 10, 0, &P::throwBJFJMask, 1, Extra::Repeat},
    {"blade_break", "perk_option_blade_break", 10, 0, &P::throwBJFJMask, 2},
    {"bomb_2", "perk_option_bomb_2", 9, 8, &P::innerPowerBMask, 2},
    {"storm_great", "perk_option_storm_great", 5, 7, &P::innerPowerCMask, 1},
    {"storm_twin", "perk_option_storm_twin", 5, 7, &P::innerPowerCMask, 2},
    {"knife_1", "perk_option_knife_1", 1, 3, &P::flyingKnifeMask, 1},
    {"knife_2", "perk_option_knife_2", 1, 3, &P::flyingKnifeMask, 2},
    {"caltrop_lasting", "perk_option_caltrop_lasting", 6, 9, &P::attackPerkMask, 1},
    {"hood_wildfire", "perk_option_hood_wildfire", 20, 10, &P::maxHpMask, 1},
    {"gale_sidestep", "perk_option_gale_sidestep", 17, 1, &P::speedMask, 1, Extra::Dodge},
    {"gale_swift", "perk_option_gale_swift", 17, 1, &P::speedMask, 2},
    {"wheel_1", "perk_option_wheel_1", 8, 4, &P::moveSpeedMask, 1},
    {"wheel_2", "perk_option_wheel_2", 8, 4, &P::moveSpeedMask, 2},
    {"dusk", "perk_option_dusk", 21, -1, &P::worldMask, 1},
    {"midnight", "perk_option_midnight", 22, -1, &P::worldMask, 2},
}};

// The position is the realm index, so the order here is the order of rank.
const std::array<std::string_view, PerkSystem::kRealmCount> kRealmTitleKeys = {
    "perk_realm_0", "perk_realm_1", "perk_realm_2",  "perk_realm_3",
    "perk_realm_4", "perk_realm_5", "perk_realm_6",  "perk_realm_7",
    "perk_realm_8", "perk_realm_9", "perk_realm_10", "perk_realm_11",
};

// The card's action. It reaches the perk system current at the pick and holds its own card
// weakly, so the card and its action do not keep each other alive.
HKSCallback MakeAction(const OptionRow& row, std::weak_ptr<PerkOption> card) {
    // The row is captured by reference, which holds because rows live in the static table; a row
    // from a temporary would dangle.
    return [&row, card] {
        // Someone else must still own the card at the pick, or the action ends here with nothing
        // changed.
        std::shared_ptr<PerkOption> self = card.lock();
        if (!self) return;
        PerkSystem& perks = PerkSystem::GetInstance();
        // Bits are added, never replaced: "swift" (8) after "study" (1) gives 9, and picking a
        // card again leaves the mask as it is.
        perks.*row.mask |= row.bit;
        if (row.extra == Extra::Repeat) {
            // The shared reference keeps the card and its count alive after the layout lets go of
            // it. The count lives in the card, so it grows 1, 2, 3 only while the same object is
            // picked again; a newly made card starts from 0.
            perks.repeatOption = self;
            self->count += self->countStep;
        } else if (row.extra == Extra::Dodge) {
            perks.dodgeOption = self;
        }
        perks.LearnSkill(self->skill);
    };
}

}  // namespace

// The title keys are a const member, so they can only be set here. That also rules out assigning
// one system to another, which is why a new run builds a new object.
PerkSystem::PerkSystem() : realmTitleKeys(kRealmTitleKeys) {}

PerkSystem& PerkSystem::GetInstance() {
    auto& instance = Instance();
    if (!instance) instance = std::make_unique<PerkSystem>();
    return *instance;
}

void PerkSystem::ResetInstance() {
    // Masks, pool, learned list and held cards go together. The tick lengths are statics outside
    // the object and have to be put back by hand.
    Instance().reset();
    BalanceConfig::externalTick = BalanceConfig::gameSpeed;
    BalanceConfig::innerTick = BalanceConfig::gameSpeed;
}

bool PerkSystem::IsBattleUnitWithFlags(const Unit* unit, int mask, int bits) {
    const BattleController* battle = BattleController::instance;
    // Refusing a null unit first matters: with a battle but no battle unit, two null pointers
    // would otherwise compare equal below.
    if (!unit || !battle) return false;
    const Unit* battleUnit = battle->btlUnit.get();
    // Every asked bit must be set: mask 3 with bits 2 passes, mask 1 with bits 3 fails. Asking for
    // 0 bits tests only the identity of the unit.
    return battleUnit == unit && (mask & bits) == bits;
}

bool PerkSystem::IsBattleUnitAttributesWithFlags(const UnitAttributes* attributes, int mask,
                                                 int bits) {
    const BattleController* battle = BattleController::instance;
    if (!attributes || !battle) return false;
    return battle->GetBattleUnitAttributes() == attributes && (mask & bits) == bits;
}

// Two cards may share one pool skill. After "palm_giant" binds the skill at position 2,
// "palm_twin" hands over the same object, AddSkill reports it as held, and the level rises by one.
void PerkSystem::LearnSkill(const std::shared_ptr<Skill>& skill) {
    if (!skill) return;
    BattleController* battle = BattleController::instance;
    Unit* unit = battle ? battle->btlUnit.get() : nullptr;
    if (!unit) return;
    if (unit->AddSkill(skill)) skill->SetLevel(skill->level + 1);
    // Compared by pointer, so a skill that has just gone up a level is not listed twice.
    if (std::find(learnedSkills.begin(), learnedSkills.end(), skill) == learnedSkills.end())
        learnedSkills.push_back(skill);
}

const std::vector<std::shared_ptr<Skill>>& PerkSystem::GetSkillPool() {
    // An empty pool means not built yet. Positions here are what the card rows store, so a new
    // skill belongs at the end; inserting one earlier would make later rows grant the wrong skill.
    if (skillPool.empty()) {
        skillPool = {
            std::make_shared<ThrowBJFJPerk>(),   std::make_shared<SpeedPerk>(),
            std::make_shared<ThrowPKPerk>(),     std::make_shared<FlyingKnifePerk>(),
            std::make_shared<MoveSpeedPerk>(),   std::make_shared<InnerPowerPerk>(),
            std::make_shared<ThrowFHLPerk>(),    std::make_shared<InnerPowerPerkC>(),
            std::make_shared<InnerPowerPerkB>(), std::make_shared<AttackPerk>(),
            std::make_shared<MaxHpPerk>(),
        };
    }
    return skillPool;
}

std::string PerkSystem::GetRealmName() const {
    // An index of 14 reads the last title and -1 the first, so a realm raised past the end still
    // has a name.
    const int i = std::clamp(realmIndex, 0, kRealmCount - 1);
    return TextTable::GetText(realmTitleKeys[static_cast<std::size_t>(i)]);
}

std::shared_ptr<PerkOption> PerkSystem::CreateSkillOption(std::string_view key) {
    auto option = std::make_shared<PerkOption>();
    auto row = std::find_if(kOptions.begin(), kOptions.end(),
                            [key](const OptionRow& r) { return r.key == key; });
    // An unknown key returns the blank card, whose missing action makes Choose do nothing.
    if (row == kOptions.end()) return option;
    option->title = TextTable::GetText(row->titleKey);
    // A card made outside a battle scene (a bare test) has no icon to show.
    if (TemplateLibrary* library = TemplateLibrary::instance)
        option->icon = library->GetImageHKS(row->icon);
    // The card shares the pool's object instead of making its own, which is what lets a second
    // card level up the first one's skill. Position 0 is valid; only negative means none.
    if (row->pool >= 0)
        option->skill = GetInstance().GetSkillPool()[static_cast<std::size_t>(row->pool)];
    if (row->extra == Extra::Repeat) {
        option->repeatable = true;
        option->countStep = 1;
    }
    // Set last, and passed as a weak pointer: a strong one stored inside the card's own callback
    // would keep the card alive forever.
    option->onChosen = MakeAction(*row, option);
    return option;
}

const std::array<std::string_view, PerkSystem::kOptionCount>& PerkSystem::OptionKeys() {
    // Built once from the card table, so the keys cannot drift from its order. The views point at
    // string literals and stay valid for the whole program.
    static const std::array<std::string_view, kOptionCount> keys = [] {
        std::array<std::string_view, kOptionCount> k{};
        for (std::size_t i = 0; i < kOptions.size(); ++i) k[i] = kOptions[i].key;
        return k;
    }();
    return keys;
}
