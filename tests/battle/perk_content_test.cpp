// What the perks and the guards' rest need from the shipped content: the perk icons in every
// battle scene's library, the texts behind them, and the guards' Spell clip with its sound.
#include <gtest/gtest.h>

#include <string>

#include "battle_fixture.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animator.hpp"
#include "engine/audio/audio.hpp"
#include "engine/render/sprite_asset.hpp"
#include "skills/active/guard_regen_skill.hpp"
#include "skills/perks/perk_option.hpp"
#include "skills/perks/perk_system.hpp"

namespace {

class PerkContentTest : public battle_testing::BattleTest {};

// Each scene is loaded, run for one frame and cleared again, so the second pass checks its own
// library and not what the first scene left behind.
TEST_F(PerkContentTest, EveryBattleSceneShelvesThePerkIcons) {
    for (const char* name : {"fight", "battle_test"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_THROW(scene.Load(name));
        Frames(1);
        TemplateLibrary& library = TemplateLibrary::Get();
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 27}) {
            SCOPED_TRACE(i);
            // Looking the index up first separates a missing library entry, which ends the test,
            // from an entry whose sprite cannot be loaded, which is reported while the loop goes
            // on.
            ASSERT_NO_THROW(library.GetImage(i));
            EXPECT_NO_THROW(eng::SpriteAsset::Get(library.GetImage(i)));
        }
        for (int i = 0; i < 23; ++i) {
            SCOPED_TRACE(i);
            ASSERT_NO_THROW(library.GetImageHKS(i));
            EXPECT_NO_THROW(eng::SpriteAsset::Get(library.GetImageHKS(i)));
        }
        // The pool and every card find their pictures there.
        PerkSystem::ResetInstance();
        // The pool comes from an instance made after the reset, with this scene's library in
        // place.
        for (const auto& skill : PerkSystem::GetInstance().GetSkillPool())
            EXPECT_FALSE(skill->icon.empty()) << skill->skillName;
        for (std::string_view key : PerkSystem::OptionKeys())
            EXPECT_FALSE(PerkSystem::CreateSkillOption(key)->icon.empty()) << key;
        scene.Clear();
    }
}

// The clip plays once and its last event sits exactly at its end, so the callback arrives when the
// whole animation has been shown. Moving that event or looping the clip would break the match
// between the rest and its animation.
TEST_F(PerkContentTest, BothGuardsRestWithAFiveSecondSpellEndingInItsCallBack) {
    const eng::AnimationClip& spell = eng::AnimationClip::Get("fight_guard_spell");
    EXPECT_FALSE(spell.loop());
    // Any length from 4.5 to 5.5 seconds passes.
    EXPECT_NEAR(spell.length(), 5.0f, 0.5f);
    // Must stop the test when the list is empty, because back() on an empty list is undefined.
    ASSERT_FALSE(spell.events().empty());
    EXPECT_EQ(spell.events().back().name, "SpellEndCallBack");
    EXPECT_FLOAT_EQ(spell.events().back().time, spell.length());
    EXPECT_GT(eng::Audio::Duration(GuardRegenSkill::kHealSound), 0.0f);
    for (const char* name : {"unit_guard", "unit_ally_guard"}) {
        SCOPED_TRACE(name);
        eng::Object* o = scene.Instantiate(name);
        Unit& guard = *o->GetComponent<Unit>();
        // Fatal for the same reason: the animator is dereferenced on the next line.
        ASSERT_TRUE(guard.animator);
        EXPECT_TRUE(guard.animator->HasState("Spell"));
        EXPECT_EQ(guard.unitName, "HuWei");
    }
}

}  // namespace
