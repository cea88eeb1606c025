#pragma once
// The frame the level-up perks share: a passive skill of the battle unit whose timer starts
// full (the first tick comes on the first update after the perk is bound), whose name comes from
// the text table once, and whose texts show the numbers that grow with its level.
#include <string>
#include <vector>

#include "effects/passive/passive_skill.hpp"

class PerkSkill : public PassiveSkill {
  public:
    // The text that follows every value a perk's effect text shows.
    static constexpr const char* kValueSuffixKey = "perk_value_suffix";

    // The text-table keys of a perk: its name, the lead-in of its description and the format
    // its level values fill.
    struct TextKeys {
        const char* name;
        const char* lead;
        const char* format;
    };

    // The format filled with the level values, each followed by the shared suffix; -1 means
    // the current level.
    std::string GetEffectText(int level) override;
    // The lead-in followed directly by the effect text.
    std::string GetDescription(int level) override;

    const TextKeys& textKeys() const { return keys_; }
    // The numbers the effect text shows for a level.
    virtual std::vector<int> LevelValues(int level) const = 0;

  protected:
    // `image` is the perk's position in the library's `images` list.
    PerkSkill(TextKeys keys, float interval, int powerKind, int image);

  private:
    TextKeys keys_;
};
