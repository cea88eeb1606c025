// What the traits need from the shipped content: their effects in the slots of every battle
// scene's library, their sounds, the six trait units built from their templates with their
// traits, and the traits scene with the walking bombs going off.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/battle_fixture.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/player_registry.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "effects/passive/attach_effect_trait.hpp"
#include "effects/passive/blast_on_death_trait.hpp"
#include "effects/passive/poison_trait.hpp"
#include "effects/passive/skill_dun_chong.hpp"
#include "effects/passive/skill_fan.hpp"
#include "effects/passive/skill_lightning_chain.hpp"
#include "effects/passive/stat_growth_trait.hpp"
#include "effects/passive/status_state_trait.hpp"
#include "effects/passive/swelling_blast_trait.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/physics/physics_layers.hpp"

namespace {

// Loads scenes and templates by name through the battle fixture and checks what comes out of them.
// The effect test goes from a loaded scene to its template library and from a library slot to a
// live object. The other two read passives, either from a weapon's own list or from the units on
// the field. Units and weapons may sit at any depth of the tree, so both are found by walking
// children rather than by looking at the roots alone. Loading always comes first, since the
// library and the units are read from the loaded scene.
class TraitContentTest : public battle_testing::BattleTest {
  protected:
    TraitContentTest() { eng::PhysicsLayers::Reload(); }

    // Every unit of the scene, found through the scene tree.
    std::vector<Unit*> Units() {
        // The walk keeps its own stack, which starts as a copy of the roots. Units come out in no
        // useful order (the last root is visited first), so callers must not rely on one.
        std::vector<Unit*> out;
        std::vector<eng::Object*> open(scene.roots().begin(), scene.roots().end());
        while (!open.empty()) {
            eng::Object* o = open.back();
            open.pop_back();
            if (Unit* u = o->GetComponent<Unit>()) out.push_back(u);
            for (eng::Object* c : o->children()) open.push_back(c);
        }
        return out;
    }
};

TEST_F(TraitContentTest, EveryBattleSceneShelvesTheTraitEffects) {
    const int slots[] = {BlastOnDeathTrait::kBlastEffect,
                         SwellingBlastTrait::kBlastEffect,
                         AttachEffectTrait::kDeflectEffect,
                         StatGrowthTrait::kAbsorbEffect,
                         SkillFan::kGustEffect,
                         15};
    for (const char* sceneName :
         {"fight", "battle_test", "battle", "weapons", "companions", "traits"}) {
        SCOPED_TRACE(sceneName);
        ASSERT_NO_THROW(scene.Load(sceneName));
        // The library is fetched again after each load, because each scene has to fill the slots
        // itself.
        TemplateLibrary& library = TemplateLibrary::Get();
        for (int slot : slots) {
            SCOPED_TRACE(slot);
            ASSERT_NO_THROW(library.GetEffect(slot));
            EXPECT_NO_THROW(scene.Instantiate(library.GetEffect(slot).name));
        }
        // The blasts, the spark and the swirl are heard.
        for (int slot : {9, 10, 13, 14}) {
            eng::Object* o = scene.Instantiate(library.GetEffect(slot).name);
            auto* sound = o->GetComponent<eng::AudioSource>();
            ASSERT_NE(sound, nullptr) << slot;
            EXPECT_GT(eng::Audio::Duration(sound->clip()), 0.0f) << slot;
        }
        // Drops the effects made above, so that nothing from one scene is left when the next one
        // loads.
        scene.Clear();
    }
    for (const char* sound : {"boom", "clang", "absorb"})
        EXPECT_GT(eng::Audio::Duration(sound), 0.0f) << sound;
}

TEST_F(TraitContentTest, TheHandWeaponsListTheirPassives) {
    struct Case {
        const char* templ;
        SkillKind kind;
    };
    for (const Case c : {Case{"wp_shan", SkillKind::Fan}, Case{"wp_dun", SkillKind::DunChong}}) {
        SCOPED_TRACE(c.templ);
        eng::Object* o = scene.Instantiate(c.templ);
        std::vector<Weapon*> found;
        std::vector<eng::Object*> open{o};
        while (!open.empty()) {
            eng::Object* x = open.back();
            open.pop_back();
            if (Weapon* w = x->GetComponent<Weapon>()) found.push_back(w);
            for (eng::Object* ch : x->children()) open.push_back(ch);
        }
        // Exactly one weapon in the whole template and one passive on it: a second of either
        // fails, and an empty list stops here before the indexing below.
        ASSERT_EQ(found.size(), 1u);
        ASSERT_EQ(found[0]->skTypes.size(), 1u);
        EXPECT_EQ(found[0]->skTypes[0], c.kind);
    }
}

TEST_F(TraitContentTest, TheTraitsSceneSetsTheSixTraitUnitsAgainstTheHerosSide) {
    scene.Load("traits");
    Frames(2);
    // A set, so several units with the same trait count once and a size of 6 means that all six
    // kinds were seen.
    std::set<std::string> traits;
    int bombs = 0;
    for (Unit* u : Units()) {
        bool carries = false;
        for (const auto& p : u->psvSkills) {
            Skill* s = p.get();
            // A failed cast gives null, which arrives here as false and leaves both the set and
            // the flag alone.
            auto note = [&](bool is, const char* name) {
                if (!is) return;
                traits.insert(name);
                carries = true;
            };
            note(dynamic_cast<SwellingBlastTrait*>(s), "BaoTu");
            note(dynamic_cast<BlastOnDeathTrait*>(s), "TieTong");
            note(dynamic_cast<StatusStateTrait*>(s), "WuSeng");
            note(dynamic_cast<PoisonTrait*>(s), "DuShi");
            note(dynamic_cast<AttachEffectTrait*>(s), "CiKe");
            note(dynamic_cast<StatGrowthTrait*>(s), "JuRen");
            // Counts skills, not kinds: each skill that is one of the two blast traits adds 1.
            bombs += dynamic_cast<SwellingBlastTrait*>(s) || dynamic_cast<BlastOnDeathTrait*>(s);
        }
        // Every trait unit is a foe of the hero's side.
        if (carries) {
            EXPECT_EQ(u->defaultPlayerId, 1) << u->unitName;
        }
    }
    EXPECT_EQ(traits.size(), 6u);
    ASSERT_GE(bombs, 2);
    // The bombs meet the hero's side and go off within the first ten seconds.
    bool blew = false;
    // Looks after every frame and stops at the first blast, since a blast object may be gone again
    // before the 600 frames are over.
    for (int i = 0; i < 600 && !blew; ++i) {
        Frames(1);
        for (eng::Object* o : scene.roots())
            blew |= (o->name() == "FxBoom" || o->name() == "FxDeathBlast") && !o->IsDestroying();
    }
    EXPECT_TRUE(blew);
}

}  // namespace
