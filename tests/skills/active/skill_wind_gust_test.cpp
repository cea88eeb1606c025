// The gust: its push as a change of velocity per frame, the floats it gives back however its
// units leave, and the wind gust skill that releases it on the caster's facing side.
#include "effects/entities/wind.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "combat/fight_fixture.hpp"
#include "core/balance_config.hpp"
#include "core/template_library.hpp"
#include "engine/physics/rigidbody.hpp"
#include "skills/active/skill_wind_gust.hpp"

namespace {

// Puts Wind entities next to standing units and reads their effect from the rigidbody's velocity
// and gravity scale and from floatCount, which rises by one for each gust holding the unit. Most
// cases spawn a gust directly by its slot; the last one goes through SkillWindGust. A gust needs a
// frame or two to notice a unit that enters or leaves, so the tests step frames before they look.
class WindTest : public fight_testing::FightTest {
  protected:
    WindTest() {
        AddPlace({{-60, 0}, {60, 0}});
        BuildPlaces();
        auto& shelf = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        // Sized by the kHorn slot; the two wind slots are filled by index and must lie inside.
        shelf.skEntitys.assign(SkillEntity::kHorn + 1, eng::TemplateRef());
        shelf.skEntitys[SkillEntity::kWindRight] = "sk_wind_right";
        shelf.skEntitys[SkillEntity::kWindLeft] = "sk_wind_left";
        TemplateLibrary::instance = &shelf;
    }
    Unit& Still(eng::Vec2 at, int side) {
        Unit& u = Walker(at, side);
        Ai(u).SetEnabled(false);
        return u;
    }
    Wind& Gust(Unit& owner, int slot, eng::Vec3 at) {
        Wind& w = *SkillEntity::SpawnFromSlot(scene, slot, at)->GetComponent<Wind>();
        w.Bind(owner, nullptr);
        return w;
    }
    static float Vx(Unit& u) { return u.rb->velocity().x; }
    // The gusts the scene holds.
    std::vector<Wind*> Winds() {
        std::vector<Wind*> found;
        for (eng::Object* o : scene.roots())
            if (Wind* w = o->GetComponent<Wind>(); w && !o->IsDestroying()) found.push_back(w);
        return found;
    }
};

}  // namespace

TEST_F(WindTest, PushesByAChangeOfVelocityEachFrameUpToFour) {
    Unit& owner = Still({-40, 0}, 0);
    Unit& foe = Still({3, 0}, 1);
    Gust(owner, SkillEntity::kWindRight, {0, 1, 0});
    Frames(2);
    ASSERT_EQ(foe.floatCount, 1);
    foe.rb->SetVelocity({-3, 0});
    // The figures fit a gain of 4 minus the present speed: -3 gains 1, -2 gains 2, 0 gains 4, and
    // at 4 the gain is nothing.
    const float expected[] = {-2, 0, 4, 4};
    for (float vx : expected) {
        Frames(1);
        EXPECT_NEAR(Vx(foe), vx, 0.05f);
    }
}

TEST_F(WindTest, LeavesItsOwnSideAlone) {
    Unit& owner = Still({-40, 0}, 0);
    Unit& friendUnit = Still({3, 0}, 0);
    Gust(owner, SkillEntity::kWindRight, {0, 1, 0});
    Frames(3);
    EXPECT_EQ(friendUnit.floatCount, 0);
    EXPECT_NEAR(Vx(friendUnit), 0, 0.05f);
}

TEST_F(WindTest, AUnitInTwoWindsFloatsUntilItHasLeftBoth) {
    Unit& owner = Still({-40, 0}, 0);
    Unit& foe = Still({3, 0}, 1);
    Wind& a = Gust(owner, SkillEntity::kWindRight, {0, 1, 0});
    // Centred at 0 and 6, the two gusts both cover the foe at 3.
    Gust(owner, SkillEntity::kWindLeft, {6, 1, 0});
    Frames(2);
    ASSERT_EQ(foe.floatCount, 2);
    // One is destroyed with the unit inside: its float is given back, the other holds.
    scene.Destroy(&a.object());
    Frames(2);
    EXPECT_EQ(foe.floatCount, 1);
    // Gravity stays reduced while any float is left; giving it back with the first gust would drop
    // a unit the second still holds.
    EXPECT_FLOAT_EQ(foe.rb->gravityScale(), 0.1f);
    // Out of the second one too.
    foe.transform().SetPosition({30, 0, 0});
    Frames(3);
    EXPECT_EQ(foe.floatCount, 0);
    EXPECT_FLOAT_EQ(foe.rb->gravityScale(), 1.0f);
}

TEST_F(WindTest, TheGustFacesTheCasterAndIsGoneAfterFifteenSeconds) {
    eng::Time::timeScale = BalanceConfig::gameSpeed;
    for (int face : {1, -1}) {
        // Facing right the caster stands at -40, facing left at -10, since (face < 0) adds 30.
        Unit& caster = Still({-40.0f + 30 * (face < 0), 0}, 0);
        caster.faceX = face;
        auto skill = std::make_shared<SkillWindGust>();
        skill->Bind(caster);
        EXPECT_TRUE(skill->BeginCast(nullptr));
        skill->OnSpellStart();
        std::vector<Wind*> winds = Winds();
        // On the second pass this also needs the first gust to be gone.
        ASSERT_EQ(winds.size(), 1u);
        EXPECT_EQ(winds[0]->left, face < 0);
        EXPECT_NEAR(winds[0]->transform().position().y,
                    caster.transform().position().y + caster.GetHeight() / 2, 1e-4f);
        // A handle turns false once its gust is destroyed, where the plain pointer in the list
        // would dangle.
        eng::Handle<Wind> wind = winds[0];
        // Game seconds at the battle's speed, as whole frames.
        const int frames = static_cast<int>(std::ceil(15 * 60 / BalanceConfig::gameSpeed));
        Frames(frames - 10);
        EXPECT_TRUE(wind);
        Frames(20);
        EXPECT_FALSE(wind);
    }
}
