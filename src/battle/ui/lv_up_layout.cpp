/*
 * Offers a row of cards, each a skill to learn or a bonus to one attribute, and applies the one
 * chosen. Show prunes the skill pool and the bonus list, draws a shuffled order for both and gives
 * each card a kind; the card then stands for the entry at its own position in the order of that
 * kind. ChooseCard follows the same kinds and orders back, so pool, bonuses and orders must not
 * change between Show and the choice. The bonus table is fixed and ties together effects, pictures
 * and removals by row.
 */
#include "battle/ui/lv_up_layout.hpp"

#include <algorithm>

#include "battle/battle_controller.hpp"
#include "battle/ui/layout_parts.hpp"
#include "core/attack_distance.hpp"
#include "core/balance_config.hpp"
#include "core/game_util.hpp"
#include "core/text_table.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "effects/passive/passive_skill.hpp"
#include "engine/core/random.hpp"
#include "engine/ui/ui_button.hpp"
#include "skills/perks/perk_system.hpp"
#include "skills/skill.hpp"

JIANGHU_COMPONENT(LvUpLayout);

using namespace layout_parts;

namespace {

// Rows of the bonus table (0-based) the effects and the one-time removals refer to.
enum Row {
    // The order must match BonusTable row by row: ApplyBonus switches on the row found there, so a
    // moved entry would apply another attribute's effect.
    kAttack,
    kOuterDefence,
    kInnerPower,
    kMaxHp,
    kHpRegen,
    kDodgeRate,
    kCritRate,
    kCritDamage,
    kHealing,
    kShield,
    kInnerDefence,
    kAttackSpeed,
    kMaxShield
};

// The text-table keys of the fixed texts.
constexpr const char* kSeparatorKey = "lvup_separator";
constexpr const char* kPercentKey = "lvup_percent";
constexpr const char* kLevelPrefixKey = "lvup_level_prefix";
constexpr const char* kUpgradeTagKey = "lvup_upgrade_tag";

// A text shorter than the tail is rejected first, since the size difference would wrap around and
// compare would throw.
bool EndsWith(const std::string& text, std::string_view tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

const std::array<AttributeBonus, LvUpLayout::kBonusCount>& LvUpLayout::BonusTable() {
    static const std::array<AttributeBonus, kBonusCount> table = {{
        {"攻击", 8},
        {"外防", 8},
        {"内力", 8},
        {"气血上限", 50},
        {"气血回复", 2},
        {"闪避率", 5},
        {"暴击率", 5},
        {"暴伤率", 20},
        {"疗伤", 100},
        {"护盾", 200},
        {"内防", 8},
        {"攻速", 4},
        {"护盾上限", 50},
    }};
    return table;
}

// Each layout works on its own copy, so rows can be removed while the table keeps its numbering.
LvUpLayout::LvUpLayout() : bonuses(BonusTable().begin(), BonusTable().end()) {}

// Searches the fixed table, not bonuses. Once the dodge row 5 is removed, crit rate moves to place
// 5 in bonuses but is still row 6 here.
int LvUpLayout::RowOf(const std::string& key) {
    const auto& table = BonusTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].key == key) return int(i);
    return -1;
}

// GetSkillPool is called for its effect before the member is handed out by reference, so what Show
// erases is gone from the perk system's own pool.
std::vector<std::shared_ptr<Skill>>& LvUpLayout::skillPool() {
    PerkSystem& perks = PerkSystem::GetInstance();
    perks.GetSkillPool();
    return perks.skillPool;
}

eng::Object* LvUpLayout::Card(int k) const {
    eng::Object* content = contentTr.get();
    return content && k >= 0 ? content->Child(std::size_t(k)) : nullptr;
}

void LvUpLayout::Start() {
    skillPool();
    eng::Object* content = contentTr.get();
    // The buttons are bound once; a doubled listener would turn one tap into a selection and a
    // confirmation.
    if (!content || cardsBound_) return;
    cardsBound_ = true;
    eng::Handle<LvUpLayout> self(this);
    for (std::size_t i = 0; i < content->children().size(); ++i)
        if (auto* button = content->children()[i]->GetComponent<eng::UiButton>())
            button->AddOnClick([self, i] {
                if (LvUpLayout* layout = self.get()) layout->OnCardClicked(int(i));
            });
}

void LvUpLayout::Show() {
    BaseLayout::Show();
    std::vector<std::shared_ptr<Skill>>& pool = skillPool();
    PerkSystem& perks = PerkSystem::GetInstance();
    BattleController* battle = gameCtl ? gameCtl.get() : BattleController::instance;
    Unit* hero = battle ? battle->btlUnit.get() : nullptr;

    // Once the unit holds all the skills it can, the cards offer only what it has learned.
    if (!skillsPruned && int(perks.learnedSkills.size()) >= BalanceConfig::skillSlots) {
        skillsPruned = true;
        // Pool entries are matched by pointer, and going backwards keeps the unvisited indices
        // valid while erasing. The flag makes this a one-time step.
        for (std::size_t i = pool.size(); i-- > 0;) {
            const auto& learned = perks.learnedSkills;
            if (std::find(learned.begin(), learned.end(), pool[i]) == learned.end())
                pool.erase(pool.begin() + std::ptrdiff_t(i));
        }
    }
    // Without a battle or unit the cards are still drawn, but the attribute limits go unchecked.
    UnitAttributes* record = hero ? hero->attributes.get() : nullptr;
    auto removeRow = [this](int row) {
        const std::string& key = BonusTable()[std::size_t(row)].key;
        std::erase_if(bonuses, [&](const AttributeBonus& b) { return b.key == key; });
    };
    // Checked at each showing until it takes effect: a rate of 65 keeps the row, 70 removes it,
    // and a later drop does not bring it back.
    if (record && !dodgeBonusRemoved && record->GetDodgeRate() >= 70) {
        dodgeBonusRemoved = true;
        removeRow(kDodgeRate);
    }
    if (record && !critBonusRemoved && record->GetCritRate() >= 100) {
        critBonusRemoved = true;
        removeRow(kCritRate);
    }

    // The number shown rises by one per opening of this panel; it is not read from the unit.
    levelCounter += 1;
    if (battle)
        if (eng::UiText* level = battle->textLv.get())
            level->SetText(TextTable::GetText(kLevelPrefixKey) + std::to_string(levelCounter));

    bonusOrder = GameUtil::ShuffledRange(0, int(bonuses.size()) - 1);
    skillOrder = GameUtil::ShuffledRange(0, int(pool.size()) - 1);
    for (int k = 0; k < kCardCount; ++k) {
        cardKinds[std::size_t(k)] = eng::Random::Range(0, 2);
        // A pool shorter than the row of cards (never in a shipped battle) gives bonus cards.
        if (k >= int(skillOrder.size())) cardKinds[std::size_t(k)] = 0;
        eng::Object* card = Card(k);
        // With a skillOrder of 5, 2, 7, card 1 shows pool[2]; as a bonus card it would use
        // bonusOrder[1].
        if (cardKinds[std::size_t(k)] == 1)
            FillSkillCard(card, *pool[std::size_t(skillOrder[std::size_t(k)])], hero);
        else if (k < int(bonusOrder.size()))
            FillBonusCard(card, bonuses[std::size_t(bonusOrder[std::size_t(k)])]);
    }
}

// The same card objects are filled again at each showing with either kind, so both fill methods
// set the markers and clear the texts of the other kind.
void LvUpLayout::FillSkillCard(eng::Object* card, Skill& skill, Unit* hero) {
    const bool chinese = TextTable::languageIndex == 0;
    SetShown(card, kHiddenChild, false);
    SetShown(card, kBonusMarkerChild, false);
    const bool inner = skill.powerKind == 4;
    SetShown(card, kInnerMarkerChild, inner);
    SetShown(card, kOuterMarkerChild, !inner);
    SetShown(card, kIconChild, true);
    SetSprite(ImageOf(card, kIconChild), skill.icon);
    SetText(TextOf(card, kBonusLabelChild), "");
    eng::UiText* name = TextOf(card, kNameChild);
    eng::UiText* description = TextOf(card, kDescriptionChild);
    SetText(name, skill.skillName);
    SetFontSize(name, chinese ? 30 : 20);
    SetFontSize(description, chinese ? 20 : 15);
    bool owned = false;
    if (hero)
        owned = std::any_of(hero->psvSkills.begin(), hero->psvSkills.end(),
                            [&](const auto& s) { return s.get() == &skill; });
    // An owned skill previews its next level: at level 2 the text is that of level 3, behind the
    // upgrade tag. The smaller Chinese size must come after the general size set above.
    if (owned) {
        std::string tag = GameUtil::FormatHighlighted(TextTable::GetText(kUpgradeTagKey),
                                                      TextTable::Translate(kUpgradeWord));
        SetText(description, tag + skill.GetDescription(skill.level + 1));
        if (chinese) SetFontSize(description, 16);
    } else {
        SetText(description, skill.GetDescription(1));
    }
}

std::string LvUpLayout::BonusLabel(const AttributeBonus& bonus) {
    std::string label = TextTable::Translate(bonus.key) + TextTable::GetText(kSeparatorKey) +
                        std::to_string(bonus.amount);
    // The test is on the untranslated key, so whether the percent text is added does not depend on
    // the language.
    if (EndsWith(bonus.key, kPercentMarker)) label += TextTable::GetText(kPercentKey);
    return label;
}

void LvUpLayout::FillBonusCard(eng::Object* card, const AttributeBonus& bonus) {
    const bool chinese = TextTable::languageIndex == 0;
    SetShown(card, kHiddenChild, false);
    SetShown(card, kBonusMarkerChild, true);
    SetShown(card, kInnerMarkerChild, false);
    SetShown(card, kOuterMarkerChild, false);
    SetShown(card, kIconChild, true);
    const int row = RowOf(bonus.key);
    if (row >= 0 && row < int(images.size()))
        SetSprite(ImageOf(card, kIconChild), images[std::size_t(row)]);
    eng::UiText* name = TextOf(card, kNameChild);
    eng::UiText* description = TextOf(card, kDescriptionChild);
    SetText(name, "");
    SetText(description, "");
    SetFontSize(name, chinese ? 30 : 26);
    SetFontSize(description, chinese ? 20 : 16);
    SetText(TextOf(card, kBonusLabelChild), BonusLabel(bonus));
}

void LvUpLayout::ApplyBonus(const AttributeBonus& bonus, Unit& unit) {
    UnitAttributes* record = unit.attributes.get();
    // Without a record no bonus is given, not even the ones that go through the unit alone.
    if (!record) return;
    const int amount = bonus.amount;
    switch (RowOf(bonus.key)) {
        case kAttack:
            unit.AddAttackBonus(amount);
            break;
        case kOuterDefence:
            unit.AddOuterDefenceBonus(amount);
            break;
        case kInnerPower:
            unit.AddInnerPowerBonus(amount);
            break;
        case kMaxHp:
            record->AddMaxHp(amount);
            break;
        case kHpRegen:
            record->AddHpRegenBonus(amount);
            break;
        case kDodgeRate:
            record->AddDodgeBonus(amount);
            break;
        case kCritRate:
            record->AddCritRateBonus(amount);
            break;
        case kCritDamage:
            record->AddCritDamageBonus(amount);
            break;
        case kHealing:
            unit.ChangeHp(amount, nullptr, nullptr, true, 2, AttackDistance::None);
            break;
        case kShield:
            // RaiseShield is given the new total, not the increase: at a hudun of 30 it gets 230.
            unit.RaiseShield(unit.hudun + amount);
            break;
        case kInnerDefence:
            record->AddInnerDefenceBonus(amount);
            break;
        case kAttackSpeed:
            record->AddAttackSpeedBonus(amount);
            break;
        case kMaxShield:
            // The shield rises before its maximum does, so a full shield stays at the old one.
            unit.RaiseShield(unit.hudun + amount);
            record->AddShieldBase(amount);
            break;
        default:
            break;
    }
}

void LvUpLayout::ChooseCard(int k) {
    if (k < 0 || k >= kCardCount) return;
    const auto i = std::size_t(k);
    if (cardKinds[i] == 1) {
        auto& pool = skillPool();
        if (i < skillOrder.size() && std::size_t(skillOrder[i]) < pool.size())
            PerkSystem::GetInstance().LearnSkill(pool[std::size_t(skillOrder[i])]);
    } else if (i < bonusOrder.size() && std::size_t(bonusOrder[i]) < bonuses.size()) {
        BattleController* battle = gameCtl ? gameCtl.get() : BattleController::instance;
        if (Unit* hero = battle ? battle->btlUnit.get() : nullptr)
            ApplyBonus(bonuses[std::size_t(bonusOrder[i])], *hero);
    }
    // Reached even if no unit or entry was found, so a card number in range ends in Close.
    Close();
}

void LvUpLayout::OnCardClicked(int k) {
    if (k < 0 || k >= kCardCount) return;
    if (selectedCard == k) {
        // Reset first, as ChooseCard closes the panel: the confirmed card is back at rest size for
        // the next showing.
        SetScale(Card(k), kRestScale);
        selectedCard = -1;
        ChooseCard(k);
        return;
    }
    SetScale(Card(k), kSelectedScale);
    if (selectedCard >= 0) SetScale(Card(selectedCard), kRestScale);
    selectedCard = k;
}

// TakeNumberKey gives 0 for no key, otherwise a number from 1, so key 2 chooses card 1.
void LvUpLayout::Update() {
    // The number keys choose directly; Escape does not close the choice.
    if (int key = TakeNumberKey(kCardCount)) ChooseCard(key - 1);
}

void LvUpLayout::Read(eng::FieldReader& f) {
    BaseLayout::Read(f);
    f.Field("contentTr", contentTr);
    // The pictures are looked up by table row, so their order must follow BonusTable: entry 0 for
    // 攻击, entry 5 for 闪避率.
    f.Field("images", images);
}
