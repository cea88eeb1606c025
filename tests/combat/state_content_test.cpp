// The content the control states ask for: every unit template carries the star mount, the
// Fly, Down and HitFly clips and its poses, is light enough to jump, and every battle scene's
// shelf holds the stars, the landing dust and the jump and landing sounds.
#include <gtest/gtest.h>

#include <string>

#include "battle/battle_fixture.hpp"
#include "combat/states/discarded_state.hpp"
#include "combat/states/dizzy_state.hpp"
#include "combat/states/sd_fly_state.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/assets.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/sprite_asset.hpp"

namespace {
using StateContentTest = battle_testing::BattleTest;

TEST_F(StateContentTest, EveryUnitTemplateCanJumpBeStunnedThrownAndFlung) {
    for (const char* name : {"WuXia", "unit_bandit", "unit_guard", "unit_ally_guard",
                             "unit_swordsman", "unit_ally_swordsman"}) {
        eng::Object* o = scene.Instantiate(name);
        Unit& u = *o->GetComponent<Unit>();
        EXPECT_NE(o->FindChild(DizzyState::kStarMountChild), nullptr) << name;
        ASSERT_TRUE(u.animator) << name;
        for (const char* state : {"Fly", "Down", "HitFly"})
            EXPECT_TRUE(u.animator->HasState(state)) << name << " " << state;
        ASSERT_EQ(u.actions.size(), 8u) << name;
        for (const std::string& pose : u.actions)
            EXPECT_TRUE(eng::SpriteAsset::Exists(pose)) << name << " " << pose;
        // The rising and falling poses are the unit's own, not its standing one.
        EXPECT_NE(u.actions[3], u.actions[0]) << name;
        EXPECT_NE(u.actions[4], u.actions[3]) << name;
        ASSERT_TRUE(u.rb) << name;
        // The kick must rise past the apex test, and the push at the top must turn the rise.
        EXPECT_GT(SDFlyState::kJumpForce / 2 / u.rb->mass(), SDFlyState::kApexSpeed) << name;
        EXPECT_GT(SDFlyState::kApexPush / u.rb->mass(), SDFlyState::kApexSpeed) << name;
        scene.Destroy(o);
    }
}

TEST_F(StateContentTest, EveryBattleScenesShelfHoldsTheStatesEffectsAndSounds) {
    for (const char* sceneName : {"fight", "battle_test"}) {
        scene.Clear();
        scene.Load(sceneName);
        TemplateLibrary& library = TemplateLibrary::Get();
        EXPECT_EQ(library.GetEffect(DizzyState::kStarEffect).name, "FxStars") << sceneName;
        EXPECT_EQ(library.GetEffect(DiscardedState::kLandingEffect).name, "FxLandDust") << sceneName;
        for (int slot : {DizzyState::kStarEffect, DiscardedState::kLandingEffect}) {
            eng::Object* fx = scene.Instantiate(library.GetEffect(slot).name);
            EXPECT_NE(fx, nullptr);
            scene.Destroy(fx);
        }
        ASSERT_GE(library.audios.size(), 5u) << sceneName;
        ASSERT_TRUE(library.audios[0]) << sceneName;
        ASSERT_TRUE(library.audios[4]) << sceneName;
        EXPECT_EQ(library.audios[0]->clip(), "jump") << sceneName;
        EXPECT_EQ(library.audios[4]->clip(), "land") << sceneName;
        EXPECT_TRUE(eng::Assets::Exists("sounds", "jump", ".json"));
        EXPECT_TRUE(eng::Assets::Exists("sounds", "land", ".json"));
    }
}

}  // namespace
