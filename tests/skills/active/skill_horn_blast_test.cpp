// The horn blast: one blow of ten times the owner's attack for each entry into it, none for
// staying inside, its growth and flattening, and the skill that blows it at a target.
#include "effects/entities/horn.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/fight_fixture.hpp"
#include "core/attack_distance.hpp"
#include "core/damage_flags.hpp"
#include "core/template_library.hpp"
#include "core/unit_attributes.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "skills/active/skill_horn_blast.hpp"

namespace {

class HornTest : public fight_testing::FightTest {
  protected:
    HornTest() {
        AddPlace({{-60, 0}, {60, 0}});
        BuildPlaces();
        auto& shelf = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        shelf.skEntitys.assign(SkillEntity::kHorn + 1, eng::TemplateRef());
        shelf.skEntitys[SkillEntity::kHorn] = "sk_horn";
        TemplateLibrary::instance = &shelf;
        // A plain entity with the horn's own box: it lists each entry, the horn does not.
        eng::Assets::AddTemplate("HnProbe", eng::Data::Parse(R"({"name": "Probe",
          "components": [{"type": "Rigidbody", "bodyType": "Kinematic"}, {"type": "SkillEntity"}],
          "children": [{"name": "Box", "layer": "Trigger", "components": [
            {"type": "BoxCollider", "size": [1, 1.2], "offset": [0.5, 0], "isTrigger": true},
            {"type": "TriggerEntity"}]}]})",
                                                             "horn_test"));
    }
    Unit& Still(eng::Vec2 at, int side) {
        Unit& u = Walker(at, side);
        Ai(u).SetEnabled(false);
        u.attributes->crtBase = 0;
        return u;
    }
    Horn& Blast(Unit& owner, eng::Vec3 at) {
        Horn& h = *SkillEntity::SpawnFromSlot(scene, SkillEntity::kHorn, at)->GetComponent<Horn>();
        h.Bind(owner, nullptr);
        return h;
    }
    static int Hp(Unit& u) { return u.attributes->GetHp(); }
    // What one blow of the amount from the attacker takes off a fresh unit of the same kind.
    int BlowOf(Unit& attacker, int amount) {
        Unit& control = Still({-50, 0}, 1);
        const int before = Hp(control);
        control.DealDamage(&attacker, amount, DamageFlags::WaiGong, AttackDistance::Far, nullptr,
                           nullptr);
        const int blow = before - Hp(control);
        scene.Destroy(&control.object());
        return blow;
    }
};

}  // namespace

TEST_F(HornTest, OneBlowPerEntryAndNoneForStayingInside) {
    Unit& owner = Still({-30, 0}, 0);
    owner.attributes->SetBaseStats(100000, 3, 0, 0, 0, 0, 100);
    owner.attributes->AddHp(100000);
    Unit& foe = Still({0.5f, 0}, 1);
    foe.attributes->SetBaseStats(100000, 1, 0, 0, 0, 0, 100);
    foe.attributes->AddHp(100000);
    Unit& friendUnit = Still({0.5f, 0}, 0);
    Frames(1);
    eng::Object* probe = scene.Instantiate("HnProbe", {0, 1, 0});
    probe->GetComponent<SkillEntity>()->Bind(owner, nullptr);
    const int blow = BlowOf(owner, 10 * owner.attributes->GetAttack());
    ASSERT_GT(blow, 0);
    const int before = Hp(foe), friendBefore = Hp(friendUnit);
    Blast(owner, {0, 1, 0});
    Frames(2);
    std::size_t entries = 0;
    for (auto& h : probe->GetComponent<SkillEntity>()->targets) entries += h.get() == &foe;
    ASSERT_GE(entries, 1u);
    EXPECT_EQ(before - Hp(foe), static_cast<int>(entries) * blow);
    // Staying inside costs nothing more.
    const int afterEntry = Hp(foe);
    Frames(30);
    EXPECT_EQ(Hp(foe), afterEntry);
    EXPECT_EQ(Hp(friendUnit), friendBefore);
}

TEST_F(HornTest, AnAimedBlastGrowsForASecondThenFlattensAway) {
    Unit& owner = Still({-30, 0}, 0);
    Frames(1);
    eng::Handle<Horn> horn = &Blast(owner, {0, 1, 0});
    Frames(30);
    // Unaimed: nothing moves.
    EXPECT_FLOAT_EQ(horn->renderer->size().x, 1);
    horn->SetPositionAndAim({0, 11, 0}, {0, 1, 0});
    EXPECT_NEAR(horn->transform().rotation(), 90, 1e-3f);
    Frames(60);
    // Speed 15 rising by 10 a second: about 20 units in the first second.
    EXPECT_NEAR(horn->renderer->size().x, 1 + 20, 0.5f);
    EXPECT_FALSE(horn->shrinking);
    Frames(2);
    EXPECT_TRUE(horn->shrinking);
    Frames(120);
    EXPECT_FALSE(horn);
}

TEST_F(HornTest, TheSkillNeedsATargetAndBlowsTowardWhereItStoodAtTheCast) {
    Unit& caster = Still({0, 0}, 0);
    caster.faceX = 1;
    Unit& foe = Still({10, 0}, 1);
    Frames(1);
    auto skill = std::make_shared<SkillHornBlast>();
    skill->Bind(caster);
    EXPECT_FALSE(skill->BeginCast(nullptr));
    ASSERT_TRUE(skill->BeginCast(&foe));
    EXPECT_FALSE(skill->isReady);
    foe.transform().SetPosition({10, 10, 0});
    skill->OnSpellStart();
    Horn* horn = nullptr;
    for (eng::Object* o : scene.roots())
        if (Horn* h = o->GetComponent<Horn>()) horn = h;
    ASSERT_NE(horn, nullptr);
    EXPECT_TRUE(horn->aimed);
    EXPECT_NEAR(horn->transform().position().x, 1, 1e-4f);
    EXPECT_NEAR(horn->transform().position().y,
                caster.transform().position().y + caster.GetHeight() / 2, 1e-4f);
    // The target point is where the foe stood when the cast began.
    EXPECT_NEAR(horn->transform().rotation(), 0, 1e-3f);
    skill->EndCast();
    EXPECT_TRUE(skill->isReady);
}
