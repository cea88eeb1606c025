#pragma once
// The level-up choice: four cards, each by chance an attribute bonus or a perk skill from the
// perk system's pool. The player picks one (two taps, or the keys 1 to 4): the bonus goes to
// the battle unit, or the skill is learned (raised a level when the unit has it already), and
// the layout closes. It also counts the levels for the HUD's level label.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battle/ui/base_layout.hpp"

class Skill;
class Unit;

// One attribute bonus of the level-up cards: its key is both its identity and its label
// (translated for display).
struct AttributeBonus {
    std::string key;
    int amount = 0;
};

class LvUpLayout : public BaseLayout {
  public:
    static constexpr int kCardCount = 4;
    static constexpr int kBonusCount = 13;
    // Child names of a card view.
    static constexpr const char* kIconChild = "Icon";
    static constexpr const char* kNameChild = "Name";
    static constexpr const char* kDescriptionChild = "Desc";
    static constexpr const char* kBonusLabelChild = "Bonus";
    static constexpr const char* kBonusMarkerChild = "BonusMark";
    static constexpr const char* kOuterMarkerChild = "OuterMark";
    static constexpr const char* kInnerMarkerChild = "InnerMark";
    static constexpr const char* kHiddenChild = "NewMark";
    // Card scales: at rest and tapped once.
    static constexpr float kRestScale = 0.7f;
    static constexpr float kSelectedScale = 0.9f;
    // The keys of the bonuses, in table order; a key ending in kPercentMarker shows a per cent.
    static const std::array<AttributeBonus, kBonusCount>& BonusTable();
    static constexpr const char* kPercentMarker = "率";
    static constexpr const char* kUpgradeWord = "升级";

    // The container of the four card views (children 0 to 3, each a button).
    eng::Handle<eng::Object> contentTr;
    // One icon per bonus, in the order of the bonus table.
    std::vector<std::string> images;
    // The bonuses still on offer; rows 6 (dodge) and 7 (crit) may go, each once.
    std::vector<AttributeBonus> bonuses;
    // Per card: 0 an attribute bonus, 1 a skill.
    std::array<int, kCardCount> cardKinds{};
    // Drawn at every showing: permutations of the bonuses and of the skill pool.
    std::vector<int> bonusOrder;
    std::vector<int> skillOrder;
    // The card tapped once and not confirmed yet; -1 for none.
    int selectedCard = -1;
    bool skillsPruned = false;
    bool dodgeBonusRemoved = false;
    bool critBonusRemoved = false;
    int levelCounter = 1;

    LvUpLayout();

    // The perk system's own pool (not a copy): pruning it here prunes it for every user.
    std::vector<std::shared_ptr<Skill>>& skillPool();

    void Show() override;
    // Applies card k (0..3) to the battle unit and closes the layout.
    void ChooseCard(int k);
    // Two taps choose: the first enlarges the card, a second on the same card confirms it.
    void OnCardClicked(int k);
    // The effect of a bonus row on the unit, chosen by the bonus's key.
    static void ApplyBonus(const AttributeBonus& bonus, Unit& unit);
    // The row (0..12) of a key in the bonus table; -1 for a key that is not there.
    static int RowOf(const std::string& key);
    // What a bonus card's label reads: the translated key, the separator, the amount and,
    // for the rate bonuses, the per-cent sign.
    static std::string BonusLabel(const AttributeBonus& bonus);

    void Start() override;
    void Update() override;
    void Read(eng::FieldReader& f) override;

  private:
    eng::Object* Card(int k) const;
    void FillSkillCard(eng::Object* card, Skill& skill, Unit* hero);
    void FillBonusCard(eng::Object* card, const AttributeBonus& bonus);
    bool cardsBound_ = false;
};
