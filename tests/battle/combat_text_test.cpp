// Floating combat text: which texts share an anchor, how long anchors live, and what they do
// when their target goes away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/ui/combat_text_anchor.hpp"
#include "battle/ui/combat_text_label.hpp"
#include "battle/ui/combat_text_manager.hpp"
#include "battle_fixture.hpp"
#include "engine/render/camera.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "engine/ui/ui_text.hpp"

namespace {

using FT = FloatingTextType;

// The fixture builds a camera, a canvas with a CombatTextManager and a target with a display
// point, and the tests then call the manager's static ShowNumber and ShowText. The manager makes
// anchors as its own child objects, each with a label and a handle to its target, and the tests
// read them back through Anchors(). Frames() ages the anchors at 60 frames a second, and they go
// after 2 seconds. The manager's dictionaries, which track anchors by target and by text type, are
// checked for leftovers.
class CombatTextTest : public battle_testing::BattleTest {
  protected:
    CombatTextTest() {
        eng::Object* cam = scene.CreateObject("MainCamera");
        cam->SetTag("MainCamera");
        camera = &cam->AddComponent<eng::Camera>();
        eng::Object* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<eng::UiCanvas>();
        eng::Object* texts = scene.CreateObject("CombatTexts", canvas);
        texts->AddComponent<eng::UiRect>();
        manager = &texts->AddComponent<CombatTextManager>();
        // The camera must be set before the first frame below, because a manager without one
        // throws there.
        manager->mainCamera = camera;
        // A unit-like target: numbers rise from its first child, its display point.
        unit = scene.CreateObject("Hero");
        unit->transform().SetPosition({2, 1, 0});
        // This has to be the unit's first child, as that is the one numbers attach to.
        display = scene.CreateObject("Display", unit);
        display->transform().SetLocalPosition({0, 1.5f, 0});
        Frames(1);
    }

    // Returns only active anchors, in child order, so pooled ones that are switched off do not
    // count and the first text shown comes first.
    std::vector<CombatTextAnchor*> Anchors() {
        std::vector<CombatTextAnchor*> out;
        for (eng::Object* o : manager->object().children())
            if (auto* a = o->GetComponent<CombatTextAnchor>(); a && o->activeSelf())
                out.push_back(a);
        return out;
    }
    static std::string Shown(CombatTextAnchor* a) { return a->textLabel->shownText(); }

    // Plain pointers to things the scene owns; unit and display must not be used once a test has
    // destroyed the unit.
    eng::Camera* camera = nullptr;
    CombatTextManager* manager = nullptr;
    eng::Object* unit = nullptr;
    eng::Object* display = nullptr;
};

TEST_F(CombatTextTest, TwoHealsWithinTheReuseTimeShareOneAnchor) {
    CombatTextManager::ShowNumber(unit, FT::Heal, 5);
    Frames(30);  // 0.5 s
    CombatTextManager::ShowNumber(unit, FT::Heal, 7);
    auto anchors = Anchors();
    ASSERT_EQ(anchors.size(), 1u);
    // The second heal replaces the number shown; the two are not added up to 12.
    EXPECT_EQ(Shown(anchors[0]), "7");
    EXPECT_EQ(anchors[0]->targetObject.get(), display);
    // The shared anchor keeps its age: it still goes 2 s after the first heal.
    Frames(80);  // 1.83 s
    EXPECT_EQ(Anchors().size(), 1u);
    Frames(15);  // 2.08 s
    EXPECT_TRUE(Anchors().empty());
}

TEST_F(CombatTextTest, AHealAfterTheReuseTimeGetsItsOwnAnchor) {
    CombatTextManager::ShowNumber(unit, FT::Heal, 5);
    // 1.4 s is past the reuse time but short of the 2 s life, so the first anchor is still there
    // to be counted beside the new one.
    Frames(84);  // 1.4 s
    CombatTextManager::ShowNumber(unit, FT::Heal, 6);
    EXPECT_EQ(Anchors().size(), 2u);
}

TEST_F(CombatTextTest, HitsInOneFrameStackOnTheirOwnAnchors) {
    CombatTextManager::ShowNumber(unit, FT::Hit, 12);
    CombatTextManager::ShowNumber(unit, FT::Hit, 30);
    CombatTextManager::ShowNumber(unit, FT::Def, 5);
    auto anchors = Anchors();
    ASSERT_EQ(anchors.size(), 3u);
    EXPECT_EQ(Shown(anchors[0]), "12");
    EXPECT_EQ(Shown(anchors[1]), "30");
    // Numbers are filed under the display point they rise from, not under the unit.
    EXPECT_EQ(manager->textDictionary.at(display).size(), 3u);
    // Hits are never offered for reuse, so their list stays empty, though at() needs the entry
    // itself to exist.
    EXPECT_TRUE(manager->combatTextAnchorDictionary.at(FT::Hit).empty());
    // Once they have expired the target's list is gone with them.
    Frames(130);
    EXPECT_TRUE(Anchors().empty());
    EXPECT_TRUE(manager->textDictionary.empty());
}

TEST_F(CombatTextTest, NumbersCarryTheirKindsPrefix) {
    // The language is a static setting and has to be chosen before the prefixes are formatted.
    TextTable::languageIndex = 1;
    struct Case {
        FT type;
        std::string want;
    } cases[] = {
        {FT::Def, "Guard 5"},
        {FT::CriticalHit, "Crit 5"},
        {FT::CriticalHitBk, "Wounded 5"},
        {FT::Normal, "5"},
        {FT::Hit, "5"},
        {FT::Heal, "5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CombatTextLabel::FormatNumber(c.type, 5), c.want) << int(c.type);
}

TEST_F(CombatTextTest, TextsFollowTheirTargetAndStayPutWhenItIsGone) {
    CombatTextManager::ShowText(unit, FT::Miss, "Miss");
    CombatTextAnchor* anchor = Anchors().at(0);
    EXPECT_EQ(anchor->targetObject.get(), unit);  // texts sit on the object itself
    unit->transform().SetPosition({4, 1, 0});
    Frames(1);
    EXPECT_EQ(anchor->worldPosition(), (eng::Vec3{4, 1, 0}));
    eng::Vec2 screen = camera->WorldToScreen({4, 1, 0});
    EXPECT_NEAR(anchor->GetComponent<eng::UiRect>()->ScreenPosition().x, screen.x, 1e-3);

    scene.Destroy(unit);
    Frames(1);
    // The anchor holds a handle, which turns empty when the unit is destroyed, so it can tell and
    // keep its last position.
    EXPECT_FALSE(anchor->targetObject);
    Frames(30);
    ASSERT_EQ(Anchors().size(), 1u);
    EXPECT_EQ(anchor->worldPosition(), (eng::Vec3{4, 1, 0}));
    // This makes 132 frames, or 2.2 s, since the text was shown: losing the target neither
    // shortens nor extends its life.
    Frames(100);
    EXPECT_TRUE(Anchors().empty());
}

TEST_F(CombatTextTest, PooledAnchorsAreSwitchedOffAndUsedAgain) {
    manager->poolDamage = true;
    CombatTextManager::ShowNumber(unit, FT::Hit, 1);
    Frames(130);
    EXPECT_TRUE(Anchors().empty());
    EXPECT_EQ(manager->PooledCount(), 1u);
    // Counted after the first anchor has gone to the pool, so an unchanged count after the next
    // hit proves that nothing new was created.
    std::size_t objects = scene.ObjectCount();
    CombatTextManager::ShowNumber(unit, FT::Hit, 2);
    EXPECT_EQ(scene.ObjectCount(), objects);
    auto anchors = Anchors();
    ASSERT_EQ(anchors.size(), 1u);
    EXPECT_EQ(Shown(anchors[0]), "2");
    // The age must start again on reuse; with the old one, above 2 s, the text would expire at
    // once.
    EXPECT_LT(anchors[0]->ageInSeconds, 0.01f);
}

// A plain TEST, because the fixture would create a manager and this case needs none.
TEST(CombatTextWithoutManager, OnlyWarns) {
    std::vector<std::string> warnings;
    eng::Log::SetSink([&](eng::LogLevel level, std::string_view, std::string_view msg) {
        if (level == eng::LogLevel::Warn) warnings.emplace_back(msg);
    });
    ASSERT_EQ(CombatTextManager::instance, nullptr);
    eng::Scene scene;
    eng::Object* target = scene.CreateObject("Target");
    CombatTextManager::ShowNumber(target, FT::Hit, 3);
    CombatTextManager::ShowText(target, FT::Secret, "hidden");
    // The sink refers to the local warnings list, so it has to be removed before that list goes
    // out of scope.
    eng::Log::SetSink(nullptr);
    EXPECT_EQ(warnings.size(), 2u);
    // Only the target exists, so neither call created an anchor.
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST_F(CombatTextTest, ASecondManagerDoesNotTakeOver) {
    auto& second = scene.CreateObject("Second")->AddComponent<CombatTextManager>();
    EXPECT_EQ(CombatTextManager::instance, manager);
    second.mainCamera = camera;
}

TEST_F(CombatTextTest, AManagerWithoutCameraSwitchesItselfOff) {
    eng::Object* o = scene.CreateObject("NoCamera");
    o->AddComponent<CombatTextManager>();
    // The missing camera is noticed on the first frame, not when the component is added, and the
    // exception comes out through Frames().
    EXPECT_THROW(Frames(1), std::logic_error);
    EXPECT_FALSE(o->activeSelf());
}

}  // namespace
