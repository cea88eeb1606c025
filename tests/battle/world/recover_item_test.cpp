// Pickups: collections, the flight to the gauge, the effects by kind and perk, the shrink.
#include "battle/world/recover_item.hpp"

#include <gtest/gtest.h>

#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_rect.hpp"
#include "skills/perks/perk_system.hpp"
#include "world_fixture.hpp"

namespace {

// Takes pickups through their whole cycle: shown or hidden on the first frame, touched by the
// hero, flown to the gauge, then hidden until they reappear or switched off after the third
// collection. Pickup scripts the first roll, WaitUntilShown steps frames until the picture is
// visible, and Collect touches the item and steps until it arrives. That order matters, since a
// hidden pickup ignores a touch. Results are read from the battle's gauge value, the hero's
// attributes and the picture's transform.
class RecoverItemTest : public world_testing::WorldTest {
  protected:
    RecoverItemTest() {
        hero = &Body(0, 100, 100, "hero");
        MakeHero(*hero);
        eng::Object* gauge = scene.CreateObject("gauge");
        gauge->AddComponent<eng::UiRect>();
        // The button shares its object with the UiRect, because GaugePoint finds the rect through
        // hksBtn's object.
        battle->hksBtn = &gauge->AddComponent<eng::UiButton>();
        battle->mCamera = camera;
    }
    // A pickup 40 units from the gauge; `shown` scripts its first-frame roll.
    RecoverItem& Pickup(RecoverKind kind, bool shown, eng::Vec3 scale = {1, 1, 1}) {
        eng::Object* o = scene.CreateObject("pickup");
        o->transform().SetPosition({40, 0, 0});
        auto& pic = scene.CreateObject("Sprite", o)->AddComponent<eng::SpriteRenderer>();
        pic.transform().SetLocalScale(scale);
        auto& item = o->AddComponent<RecoverItem>();
        item.sprite = &pic;
        item.rvType = kind;
        // A roll of 0 shows the pickup at once and 30 leaves it hidden for a while. Clearing the
        // script after that frame makes later rolls random again.
        eng::Random::Script({shown ? 0.0 : 30.0});
        Frames(1);
        eng::Random::ClearScript();
        return item;
    }
    eng::Vec3 GaugePoint() const {
        return battle->hksBtn->object().GetComponent<eng::UiRect>()->WorldPosition(camera);
    }
    eng::Object& Picture(RecoverItem& item) { return item.sprite->object(); }
    // Touches it and flies it home; the frames it took.
    int Collect(RecoverItem& item) {
        item.OnEntityEnter(hero);
        int frames = 0;
        // A refused touch leaves collected false, so the result is 0 frames; the cap ends a flight
        // that does not arrive.
        while (item.collected && frames < 2000) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
    // Gives up after 24000 frames (400 s at 60 a second), or as soon as the item's own object is
    // off, since it will not reappear after its last collection.
    void WaitUntilShown(RecoverItem& item) {
        for (int i = 0; i < 400 * 60 && !Picture(item).activeSelf() && item.object().activeSelf();
             ++i)
            Frames(1);
    }
    Unit* hero = nullptr;
};

TEST_F(RecoverItemTest, ThreeCollectionsWhetherItStartsShownOrHidden) {
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        RecoverItem& item = Pickup(RecoverKind::LingZhi, shown);
        EXPECT_EQ(Picture(item).activeSelf(), shown);
        EXPECT_EQ(item.appearancesLeft, 3);
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(n);
            WaitUntilShown(item);
            ASSERT_TRUE(Picture(item).activeSelf());
            Collect(item);
            EXPECT_FALSE(Picture(item).activeSelf());
            EXPECT_EQ(item.object().activeSelf(), n < 3);
        }
        EXPECT_EQ(battle->hksVal, 30);
        // Both rounds share one battle, so the 3 × 10 gained here must not count towards the
        // second round.
        battle->hksVal = 0;
    }
}

TEST_F(RecoverItemTest, OthersAndAHiddenPickupChangeNothing) {
    RecoverItem& shown = Pickup(RecoverKind::TaoZi, true);
    Unit& bandit = Body(1, 100, 100, "bandit");
    shown.OnEntityEnter(&bandit);
    EXPECT_FALSE(shown.collected);
    RecoverItem& hidden = Pickup(RecoverKind::TaoZi, false);
    hidden.OnEntityEnter(hero);
    EXPECT_FALSE(hidden.collected);
}

TEST_F(RecoverItemTest, ItFliesToTheGaugeAndArrivesWithinFiveOfIt) {
    RecoverItem& item = Pickup(RecoverKind::LingZhi, true);
    item.OnEntityEnter(hero);
    EXPECT_TRUE(item.collected);
    const eng::Vec3 start = Picture(item).transform().position();
    Frames(1);
    // The flight aims one unit past the gauge point on each axis.
    const eng::Vec3 target = GaugePoint() + eng::Vec3{1, 1, 1};
    EXPECT_EQ(item.flightTarget.x, target.x);
    EXPECT_EQ(item.flightTarget.y, target.y);
    const eng::Vec3 p = Picture(item).transform().position();
    // Each frame covers 3 × 1/60 = 5 % of the way that is left, so the first one covers 5 % of the
    // whole distance.
    EXPECT_NEAR(p.x, start.x + (target.x - start.x) * 3 * (1.0f / 60), 1e-3);
    eng::Vec3 last = p;
    while (item.collected) {
        // Read before the step, so after the loop it holds the place from which the last frame
        // arrived.
        last = Picture(item).transform().position();
        Frames(1);
    }
    const float dx = last.x - target.x, dy = last.y - target.y;
    EXPECT_GE(std::sqrt(dx * dx + dy * dy), 5.0f)
        << "the frame before arrival was still out of reach";
    EXPECT_EQ(battle->hksVal, 10);
    EXPECT_EQ(Picture(item).transform().position().x, 40.0f) << "back home, hidden";
}

TEST_F(RecoverItemTest, EffectsByKindAndPerkBit) {
    struct Case {
        RecoverKind kind;
        int spareMask;
        int shield, maxShield, hp, maxHp;
        bool toast;
    };
    // Mask bit 1 turns the shield gain from 10 into 20 and raises the maximum from 50 to 70. Bit 2
    // does the same for peaches: healing goes from 10 to 20, and maximum hit points from 100 to
    // 120.
    const Case cases[] = {
        {RecoverKind::LingZhi, 0, 10, 50, 60, 100, false},
        {RecoverKind::LingZhi, 1, 20, 70, 60, 100, true},
        {RecoverKind::TaoZi, 0, 0, 50, 70, 100, false},
        {RecoverKind::TaoZi, 2, 0, 50, 80, 120, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.spareMask);
        // The cases share one hero, and the perks raise his maxima, so every base value is set
        // back before the next pickup.
        hero->attributes->hdBase = 50;
        hero->hudun = 0;
        hero->attributes->maxHpBase = 100;
        hero->attributes->hp = 60;
        PerkSystem::GetInstance().spareMask = c.spareMask;
        toast->SetText("");
        RecoverItem& item = Pickup(c.kind, true);
        Collect(item);
        EXPECT_EQ(hero->hudun, c.shield);
        EXPECT_EQ(hero->attributes->GetMaxShield(), c.maxShield);
        EXPECT_EQ(hero->attributes->GetHp(), c.hp);
        EXPECT_EQ(hero->attributes->GetMaxHp(), c.maxHp);
        EXPECT_EQ(!toast->text().empty(), c.toast) << toast->text();
    }
}

TEST_F(RecoverItemTest, APeachAtFullHitPointsDoesNothing) {
    RecoverItem& item = Pickup(RecoverKind::TaoZi, true);
    Collect(item);
    EXPECT_EQ(hero->attributes->GetHp(), 100);
    EXPECT_EQ(hero->attributes->GetMaxHp(), 100);
}

TEST_F(RecoverItemTest, TheShrinkRestoresTheHomeScaleAndARespawnShowsAtOne) {
    RecoverItem& item = Pickup(RecoverKind::LingZhi, true, {2, 3, 1});
    EXPECT_EQ(item.homeScale.x, 2.0f);
    item.OnEntityEnter(hero);
    // 24 frames (0.4 s) fall inside the shrink; after 49 (about 0.82 s) it is over and x and y are
    // back, although the flight may still go on.
    Frames(24);
    EXPECT_LT(Picture(item).transform().localScale().x, 2.0f);
    Frames(25);
    const eng::Vec3 s = Picture(item).transform().localScale();
    EXPECT_EQ(s.x, 2.0f);
    EXPECT_EQ(s.y, 3.0f);
    EXPECT_EQ(s.z, 0.0f);
    while (item.collected) Frames(1);
    WaitUntilShown(item);
    // The reappearing picture has scale 1, not the home scale of 2 by 3.
    EXPECT_EQ(Picture(item).transform().localScale().x, 1.0f);
    EXPECT_EQ(Picture(item).transform().localScale().y, 1.0f);
}

}  // namespace
