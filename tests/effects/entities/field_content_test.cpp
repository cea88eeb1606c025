// What the fields need from the shipped content: their kinds in the slots of every battle
// scene's library, each with a range trigger that sees units, the blast effect, the strike's
// own template, and the sounds they play.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "combat/trigger_entity.hpp"
#include "core/core_fixture.hpp"
#include "core/template_library.hpp"
#include "effects/entities/bomb.hpp"
#include "effects/entities/caltrop.hpp"
#include "effects/entities/flame_hood.hpp"
#include "effects/entities/fountain.hpp"
#include "effects/entities/lighting_storm.hpp"
#include "effects/entities/lightning_tjf.hpp"
#include "effects/entities/poisonous_circle.hpp"
#include "effects/entities/thunder_power.hpp"
#include "effects/entities/thunderous.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/circle_collider.hpp"
#include "engine/physics/physics_layers.hpp"

namespace {

// Loads the shipped scenes and templates and checks the wiring that the fields depend on, with no
// fighting. For each battle scene the tests go from a slot number through that scene's
// TemplateLibrary to a template name, instantiate it, and check its component kind and its range
// trigger. The strike is instantiated by name, and the sounds are checked through their duration.
// ExpectRangeTrigger is shared by the slot test and the strike test.
class FieldContentTest : public core_testing::CoreTest {
  protected:
    // The trigger check asks for layers by name and for the pairs that collide, so the layer table
    // has to be loaded before any test body runs.
    FieldContentTest() { eng::PhysicsLayers::Reload(); }
    // The range child's collider: a trigger on a layer that meets the units' boxes.
    static void ExpectRangeTrigger(eng::Object& o) {
        eng::Collider* range = nullptr;
        // Only direct children are searched, and the one that carries a TriggerEntity counts. If
        // several do, the last is taken.
        for (eng::Object* child : o.children())
            if (child->GetComponent<TriggerEntity>()) range = child->GetComponent<eng::Collider>();
        // A failed ASSERT returns from this helper alone; the calling test goes on with its next
        // check. The object's name in the message tells which template failed.
        ASSERT_NE(range, nullptr) << o.name();
        EXPECT_TRUE(range->isTrigger()) << o.name();
        // Being a trigger is not enough: on a layer that does not meet "Unit" it would report no
        // fighter, and the field would do nothing.
        EXPECT_TRUE(
            eng::PhysicsLayers::Collides(range->object().layer(), eng::Layers::FromName("Unit")))
            << o.name();
    }
};

template <class Kind>
std::function<bool(eng::Object&)> Is() {
    // Wrapping the typed lookup in a std::function lets checks for different component types sit
    // in one table.
    return [](eng::Object& o) { return o.GetComponent<Kind>() != nullptr; };
}

TEST_F(FieldContentTest, EveryBattleSceneShelvesTheFieldsInTheirSlots) {
    const std::pair<int, std::function<bool(eng::Object&)>> slots[] = {
        {SkillEntity::kFlameHood, Is<FlameHood>()},
        {SkillEntity::kPoisonousCircle, Is<PoisonousCircle>()},
        {SkillEntity::kCaltrop, Is<Caltrop>()},
        {SkillEntity::kLightingStorm, Is<LightingStorm>()},
        {SkillEntity::kBomb, Is<Bomb>()},
        {SkillEntity::kFountain, Is<Fountain>()},
        {SkillEntity::kThunderPower, Is<ThunderPower>()},
        {SkillEntity::kThunderous, Is<Thunderous>()},
    };
    for (const char* sceneName : {"fight", "battle_test", "battle", "weapons"}) {
        SCOPED_TRACE(sceneName);
        ASSERT_NO_THROW(scene.Load(sceneName));
        Frames(1);
        // The library is fetched after each load because every scene brings its own, and the
        // reference is not used after the Clear at the end of the round.
        TemplateLibrary& library = TemplateLibrary::Get();
        for (const auto& [slot, isKind] : slots) {
            SCOPED_TRACE(slot);
            // Checked by itself first, so that a bad slot is told apart from a template that
            // cannot be instantiated.
            ASSERT_NO_THROW(library.GetSkEntity(slot));
            eng::Object* o = nullptr;
            // The pointer is declared outside the macro because the macro runs its statement in a
            // scope of its own.
            ASSERT_NO_THROW(o = scene.Instantiate(library.GetSkEntity(slot).name));
            EXPECT_TRUE(isKind(*o));
            ExpectRangeTrigger(*o);
            EXPECT_GT(o->GetComponent<SkillEntity>()->GetHeight(), 0);
        }
        // The blast effect sits in the library's effect slots, not among the skill entities, so it
        // needs its own lookup.
        ASSERT_NO_THROW(library.GetEffect(Bomb::kBoomEffect));
        EXPECT_NO_THROW(scene.Instantiate(library.GetEffect(Bomb::kBoomEffect).name));
        // The bomb's star is there to pulse, the circle's trigger is its own circle.
        auto* bomb =
            scene.Instantiate(library.GetSkEntity(SkillEntity::kBomb).name)->GetComponent<Bomb>();
        EXPECT_TRUE(bomb->star);
        auto* circle = scene.Instantiate(library.GetSkEntity(SkillEntity::kPoisonousCircle).name)
                           ->GetComponent<PoisonousCircle>();
        EXPECT_TRUE(circle->circleCollider);
        scene.Clear();
    }
}

TEST_F(FieldContentTest, TheStrikeTemplateWarnsWithItsBoxOffAndCarriesItsThunder) {
    eng::Object* o = scene.Instantiate("sk_lightning_strike");
    auto* strike = o->GetComponent<LightningTJF>();
    ASSERT_NE(strike, nullptr);
    ASSERT_TRUE(strike->boxCollider);
    // No frame has run since the instantiation, so this is the state the template ships with: box
    // off and bolt hidden, as the warning phase needs.
    EXPECT_FALSE(strike->boxCollider->enabled());
    EXPECT_TRUE(strike->boxCollider->isTrigger());
    EXPECT_NE(strike->boxCollider->object().GetComponent<TriggerEntity>(), nullptr);
    ASSERT_TRUE(strike->bolt);
    EXPECT_FALSE(strike->bolt->activeSelf());
    auto* thunder = o->GetComponent<eng::AudioSource>();
    ASSERT_NE(thunder, nullptr);
    EXPECT_EQ(thunder->clip(), "thunder");
    ExpectRangeTrigger(*o);
}

TEST_F(FieldContentTest, TheFieldSoundsAreThere) {
    for (const char* sound : {"thunder", "sizzle", "spout", "fuse_tick", "boom"}) {
        SCOPED_TRACE(sound);
        // A duration above zero shows that the name leads to a clip with something in it.
        EXPECT_GT(eng::Audio::Duration(sound), 0.0f);
    }
}

}  // namespace
