// The seven spare skills describe themselves in Chinese and in English.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/text_table.hpp"
#include "skills/active/laser_skill.hpp"
#include "skills/active/lightning_lift_skill.hpp"
#include "skills/active/poison_lob_skill.hpp"
#include "skills/active/skill_horn_blast.hpp"
#include "skills/active/skill_pounce.hpp"
#include "skills/active/skill_wind_gust.hpp"
#include "skills/active/swallow_skill.hpp"

// Asks each skill for its description under both values of the global language index and compares
// the two texts.
TEST(SpareSkillTexts, EachSkillDescribesItselfInBothLanguages) {
    const std::shared_ptr<Skill> skills[] = {
        std::make_shared<LightningLiftSkill>(), std::make_shared<PoisonLobSkill>(),
        std::make_shared<LaserSkill>(),         std::make_shared<SwallowSkill>(),
        std::make_shared<SkillWindGust>(),      std::make_shared<SkillPounce>(),
        std::make_shared<SkillHornBlast>()};
    // The index is shared by the whole program, so it is put back at the end. The checks are
    // EXPECTs, which do not leave the test early and skip that.
    const int kept = TextTable::languageIndex;
    for (const auto& s : skills) {
        TextTable::languageIndex = 0;
        const std::string chinese = s->GetDescription(1);
        TextTable::languageIndex = 1;
        const std::string english = s->GetDescription(1);
        EXPECT_FALSE(chinese.empty());
        EXPECT_FALSE(english.empty());
        EXPECT_NE(chinese, english);
        // Read while the index is still 1, so the fallback is in English too: a skill without its
        // own text would match it.
        EXPECT_NE(english, TextTable::GetText("skill_description_default"));
    }
    TextTable::languageIndex = kept;
}
