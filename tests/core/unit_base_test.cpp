/*
 * Checks what a unit adds on top of its attribute record: the shield, counted effect records,
 * action poses, the hit point bar and the death test. The fixture registers a template with a
 * sprite, an animator and a bar, and each fighter made from it gets its own record of 100 hit
 * points. Tests then change the unit or its record and read the result from the fields, the
 * sprites or the floating texts. Those texts can be read only after ShowTexts has built the text
 * manager and its camera.
 */
#include "core/unit_base.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/ui/combat_text_anchor.hpp"
#include "battle/ui/combat_text_label.hpp"
#include "battle/ui/combat_text_manager.hpp"
#include "core/player_registry.hpp"
#include "core/unit.hpp"
#include "core_fixture.hpp"
#include "engine/animation/animator.hpp"
#include "engine/core/assets.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "engine/ui/ui_rect.hpp"

namespace {

eng::Data Json(const char* text) {
    return eng::Data::Parse(text, "unit base test");
}

class UnitBaseTest : public core_testing::CoreTest {
  protected:
    UnitBaseTest() {
        // The action list gives poses 0 to 2 in this order, and the pose test relies on both the
        // length and the names. The bar's inner object starts at a height of 0.2, which the bar
        // test expects to survive a change of width.
        eng::Assets::AddTemplate("UbTFighter", Json(R"({"name": "Fighter",
            "components": [{"type": "Unit", "sprite": "Body/Pic", "animator": "Body/Pic",
                            "hpProgress": "Bar", "hpPrigressInside": "Bar/Inside",
                            "actions": ["test_square", "white", "disc"]}],
            "children": [
                {"name": "Body", "children": [{"name": "Pic", "components": [
                    {"type": "SpriteRenderer", "sprite": "test_square"},
                    {"type": "Animator"}]}]},
                {"name": "Bar", "children": [{"name": "Inside", "scale": [1, 0.2, 1],
                    "components": [{"type": "SpriteRenderer", "sprite": "white"}]}]}]})"));
    }

    // A unit with a record of 100 hit points and the given maximum shield.
    Unit& Fighter(int maxShield = 0) {
        Unit& u = *scene.Instantiate("UbTFighter")->GetComponent<Unit>();
        u.attributes = std::make_shared<UnitAttributes>();
        u.attributes->SetBaseStats(100, 10, 0, 0, 0, 0, 100);
        // This sets only the capacity. The current shield is the separate field hudun, which the
        // tests write themselves.
        u.attributes->AddShieldBase(maxShield);
        return u;
    }

    // The floating numbers shown so far: a text manager with its camera, as in a battle.
    void ShowTexts() {
        eng::Object* cam = scene.CreateObject("MainCamera");
        cam->SetTag("MainCamera");
        eng::Object* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<eng::UiCanvas>();
        eng::Object* texts = scene.CreateObject("CombatTexts", canvas);
        texts->AddComponent<eng::UiRect>();
        texts_ = &texts->AddComponent<CombatTextManager>();
        texts_->mainCamera = &cam->AddComponent<eng::Camera>();
        Frames(1);
    }
    // Needs ShowTexts first, since texts_ is null until then. Inactive children are skipped, so
    // numbers that have already faded are not counted again.
    std::vector<std::string> ShownDefs() const {
        std::vector<std::string> out;
        for (eng::Object* o : texts_->object().children())
            if (auto* a = o->GetComponent<CombatTextAnchor>();
                a && o->activeSelf() && a->combatTextType == FloatingTextType::Def)
                out.push_back(a->textLabel->shownText());
        return out;
    }

    CombatTextManager* texts_ = nullptr;
};

// The result is the larger of the current shield and the raise cut to the maximum. The raise is a
// target level and not an addition: 10 raised to 40 gives 40, not 50.
TEST_F(UnitBaseTest, ShieldRisesToTheAmountButNeverDropsOrPassesItsMaximum) {
    struct Case {
        int shield, maxShield, raise, expect;
    } cases[] = {
        {50, 100, 30, 50},  // below the current shield: kept
        {50, 100, 50, 50},
        {10, 80, 40, 40},
        {0, 80, 100, 80},  // above the maximum: the maximum
    };
    for (const Case& c : cases) {
        Unit& u = Fighter(c.maxShield);
        u.hudun = c.shield;
        u.RaiseShield(c.raise);
        EXPECT_EQ(u.hudun, c.expect) << c.shield << " raised to " << c.raise;
    }
}

// Damage is passed as a negative change, and the return value is the part the shield could not
// take. With 20 against -30 the shield drops to 0, -10 is left over, and the text shows the 20
// absorbed, not the 30 dealt.
TEST_F(UnitBaseTest, ShieldAbsorbsWhatItCanAndShowsTheAbsorbedAmount) {
    ShowTexts();
    struct Case {
        int shield, change, left, shieldAfter;
        const char* shown;  // the absorbed number, or none
    } cases[] = {
        {50, -30, 0, 20, "30"},
        {20, -30, -10, 0, "20"},
        {0, -30, -30, 0, nullptr},
    };
    for (const Case& c : cases) {
        Unit& u = Fighter(100);
        u.hudun = c.shield;
        EXPECT_EQ(u.AbsorbWithShield(c.change), c.left) << "shield " << c.shield;
        EXPECT_EQ(u.hudun, c.shieldAfter) << "shield " << c.shield;
        std::vector<std::string> shown = ShownDefs();
        if (!c.shown) {
            EXPECT_TRUE(shown.empty()) << "shield " << c.shield;
        } else {
            ASSERT_EQ(shown.size(), 1u) << "shield " << c.shield;
            // The label may hold more than the number, so a substring is enough.
            EXPECT_NE(shown[0].find(c.shown), std::string::npos) << shown[0];
        }
        Frames(150);  // the numbers fade before the next case
    }
}

// Records are shared by name: a second acquire returns the existing one and raises its count. Each
// holder must therefore release once, and the record leaves effectDir when the count reaches 0.
TEST_F(UnitBaseTest, EffectRecordsCountTheirUsersAndLeaveWithTheLast) {
    Unit& u = Fighter();
    auto first = u.AcquireEffect("slow", {0.3f});
    auto again = u.AcquireEffect("slow", {0.9f});
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->useCount, 2);
    EXPECT_EQ(first->values, std::vector<float>{0.3f});  // a later holder's values are ignored

    auto released = u.ReleaseEffect("slow");
    EXPECT_EQ(released, first);
    EXPECT_EQ(released->useCount, 1);
    EXPECT_TRUE(u.effectDir.count("slow"));

    released = u.ReleaseEffect("slow");
    ASSERT_EQ(released, first);  // still handed back, so the caller can undo it
    EXPECT_EQ(released->useCount, 0);
    EXPECT_FALSE(u.effectDir.count("slow"));
    // One release too many finds no record and returns null, so callers must check the result
    // before undoing an effect.
    EXPECT_EQ(u.ReleaseEffect("slow"), nullptr);
}

TEST_F(UnitBaseTest, PoseStopsTheAnimatorAndPoseZeroHandsThePictureBack) {
    Unit& u = Fighter();
    eng::SpriteRenderer& pic = *u.sprite;
    eng::Animator& anim = *u.animator;

    // With three poses the last valid index is 2, and an index past the end leaves the current
    // pose alone.
    u.SetActionPose(3);  // past the pose list
    EXPECT_EQ(u.poseIndex, 0);
    u.SetActionPose(2);
    EXPECT_EQ(u.poseIndex, 2);
    EXPECT_EQ(pic.spriteName(), "disc");
    EXPECT_FALSE(anim.enabled());
    u.SetActionPose(0);
    EXPECT_EQ(pic.spriteName(), "test_square");
    EXPECT_TRUE(anim.enabled());

    // Taking the full 100 hit points makes the unit dead, so the request for pose 1 changes
    // neither the index nor the picture.
    u.attributes->AddHp(-100);  // dead units keep their pose
    u.SetActionPose(1);
    EXPECT_EQ(u.poseIndex, 0);
    EXPECT_EQ(pic.spriteName(), "test_square");
}

TEST_F(UnitBaseTest, HitPointBarFollowsTheRatioAndTheSideColour) {
    Unit& u = Fighter();
    eng::Object& inside = *u.hpPrigressInside;
    auto& registry = PlayerRegistry::GetInstance();
    // Coloured at creation by the template's side.
    EXPECT_EQ(inside.GetComponent<eng::SpriteRenderer>()->color(),
              registry.GetSideColor(registry.GetPlayers()[0].get()));
    // Changing the side recolours the bar at once, without a call to RefreshHpBar.
    u.SetPlayer(registry.GetPlayers()[1].get());
    EXPECT_EQ(inside.GetComponent<eng::SpriteRenderer>()->color(),
              registry.GetSideColor(registry.GetPlayers()[1].get()));

    u.attributes->AddHp(-25);
    u.RefreshHpBar();
    // 75 of 100 hit points scale only the width; height and depth keep the template's values. At
    // zero the whole scale becomes 0.
    EXPECT_EQ(inside.transform().localScale(), (eng::Vec3{0.75f, 0.2f, 1}));
    u.attributes->AddHp(-75);
    u.RefreshHpBar();
    EXPECT_EQ(inside.transform().localScale(), (eng::Vec3{0, 0, 0}));  // flat at zero
}

TEST_F(UnitBaseTest, DeathCritAndAForwardedBonus) {
    Unit& u = Fighter();
    EXPECT_FALSE(u.IsDead());
    // The unit adds its own share to the record's rate as whole per cent: 0.155 is 15.5, cut to
    // 15. The bonus of 5 goes into the record and so appears on both sides of the comparison.
    u.bj = 0.155f;
    u.attributes->AddCritRateBonus(5);
    EXPECT_EQ(u.GetCritRate(), u.attributes->GetCritRate() + 15);
    u.AddAttackBonus(-50);  // the record's clamp keeps attack at 0
    EXPECT_EQ(u.GetAttack(), 0);
    u.attributes->AddHp(-100);
    EXPECT_TRUE(u.IsDead());
    // A unit without a record counts as dead, so IsDead has to cope with a null pointer.
    u.attributes.reset();
    EXPECT_TRUE(u.IsDead());
}

}  // namespace
