// A unit's statuses: stacking, the cap, timers, immune bodies, poison, the damage factors and
// the battle unit's icons.
#include "effects/buffs/buff_handler.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/balance_config.hpp"
#include "core/template_library.hpp"
#include "core/unit_fight_fixture.hpp"
#include "effects/buffs/amplify_status.hpp"
#include "effects/buffs/poison_status.hpp"
#include "effects/buffs/vulnerable_status.hpp"
#include "effects/buffs/weaken_status.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/time.hpp"
#include "skills/skill_doubles.hpp"

namespace {

using skills_testing::SkillTest;

// The statuses of one unit live in a BuffHandler, which makes each on first request and hands out
// the same one afterwards. Apply calls raise or stack it, the unit's frames run its timer down,
// and the damage factors and icons are read from the result. The fixture's helper sets the body
// kind and gives the unit a fresh handler, which becomes the one the unit uses. The reference it
// returns is good only while the unit keeps that handler, so a second call for the same unit
// replaces it.
class BuffHandlerTest : public SkillTest {
  protected:
    BuffHandler& Statuses(Unit& unit, UnitCategory body = UnitCategory::Human) {
        unit.attributes->bodyKind = body;
        unit.bufferHandle = std::make_shared<BuffHandler>();
        unit.bufferHandle->BindUnit(unit);
        return *unit.bufferHandle;
    }
};

TEST_F(BuffHandlerTest, AddsStackOrRaiseUpToTheCapAndRefreshAsTheyShould) {
    struct Case {
        std::string what;
        // Stacks and timer are the state before the call, level and stack are its arguments, and
        // the two want fields are the state expected after it.
        int stacks;
        float timer;
        int level;
        bool stack;
        int wantStacks;
        float wantTimer;
    };
    // Without stacking the higher value wins: 20 over 12 takes over and restarts the timer at 10,
    // while 8 or 12 leave both values alone. With stacking the levels add up, 20 + 10 = 30, and a
    // running timer goes on at 4. Both ways stop at 50, so 45 + 10 ends there too. A level of 0 or
    // less is ignored before either rule applies.
    const std::vector<Case> cases = {
        {"first application", 0, 0, 8, false, 8, 10},
        {"a weaker one changes nothing", 12, 4, 8, false, 12, 4},
        {"an equal one changes nothing", 12, 4, 12, false, 12, 4},
        {"a stronger one takes over and restarts", 12, 4, 20, false, 20, 10},
        {"raising is capped", 0, 0, 70, false, 50, 10},
        {"stacking adds and keeps a running timer", 20, 4, 10, true, 30, 4},
        {"stacking is capped", 45, 4, 10, true, 50, 4},
        {"stacking onto nothing starts the timer", 0, 0, 3, true, 3, 10},
        {"level 0 does nothing", 5, 4, 0, true, 5, 4},
        {"a negative level does nothing", 5, 4, -3, false, 5, 4},
    };
    // The capped rows are written for a limit of 50. If the constant changes, the test stops here
    // instead of failing row by row.
    ASSERT_EQ(BalanceConfig::maxStatusStacks, 50);
    Unit& unit = Fighter(0);
    BuffHandler& handler = Statuses(unit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first pass makes the four statuses in this order, and later passes get the same
        // objects back. Their state is then overwritten directly, so no row depends on the one
        // before it.
        StatusElement* elements[] = {&handler.GetEffectSlot0(), &handler.GetPoisonSlot(),
                                     &handler.GetWeakenSlot(), &handler.GetEffectSlot3()};
        for (StatusElement* e : elements) {
            e->stacks = c.stacks;
            e->timer = c.timer;
        }
        handler.ApplySlot0Effect(c.level, c.stack);
        handler.ApplyPoisonEffect(c.level, c.stack);
        // The thunder effect is the one that fills the weaken slot; the names do not match, but
        // the calls and getters belong together in this order.
        handler.ApplyThunderEffect(c.level, c.stack);
        handler.ApplySlot3Effect(c.level, c.stack);
        for (StatusElement* e : elements) {
            EXPECT_EQ(e->stacks, c.wantStacks);
            EXPECT_FLOAT_EQ(e->timer, c.wantTimer);
        }
    }
    // Four statuses, each made once, in the order they were first asked for.
    EXPECT_EQ(handler.elements().size(), 4u);
}

TEST_F(BuffHandlerTest, OnlyHumanAndAnimalBodiesTakeStatuses) {
    const UnitCategory bodies[] = {UnitCategory::Normal,  UnitCategory::Build, UnitCategory::Boss,
                                   UnitCategory::Guard,   UnitCategory::Human, UnitCategory::Animal,
                                   UnitCategory::Rock,    UnitCategory::Iron,  UnitCategory::Other,
                                   UnitCategory::Tactical};
    for (UnitCategory body : bodies) {
        SCOPED_TRACE(static_cast<int>(body));
        bool takes = body == UnitCategory::Human || body == UnitCategory::Animal;
        Unit& unit = Fighter(1);
        BuffHandler& handler = Statuses(unit, body);
        EXPECT_EQ(handler.IsImmune(), !takes);
        handler.ApplySlot0Effect(5, false);
        handler.ApplyPoisonEffect(5, true);
        handler.ApplyThunderEffect(5, false);
        handler.ApplySlot3Effect(5, true);
        // From 0 stacks, raising to 5 and stacking 5 give the same result, so one expected value
        // serves both modes. The getters still return a status for an immune body, just one with 0
        // stacks.
        int want = takes ? 5 : 0;
        EXPECT_EQ(handler.GetEffectSlot0().stacks, want);
        EXPECT_EQ(handler.GetPoisonSlot().stacks, want);
        EXPECT_EQ(handler.GetWeakenSlot().stacks, want);
        EXPECT_EQ(handler.GetEffectSlot3().stacks, want);
    }
}

TEST_F(BuffHandlerTest, DamageFactorsAsNumbers) {
    Unit& unit = Fighter(0);
    BuffHandler& handler = Statuses(unit);
    // With no stacks a factor is exactly 0, meaning nothing is added.
    EXPECT_EQ(handler.GetSlot0DamageFactor(), 0);
    EXPECT_EQ(handler.GetSlot1DamageFactor(), 0);
    // Asking made the vulnerable and weaken statuses, not the amplifier.
    EXPECT_EQ(handler.elements().size(), 2u);
    handler.ApplySlot0Effect(4, false);
    EXPECT_FLOAT_EQ(handler.GetSlot0DamageFactor(), 0.3f);
    // The weaken stacks set here are read back through the slot 1 factor.
    handler.ApplyThunderEffect(5, false);
    EXPECT_FLOAT_EQ(handler.GetSlot1DamageFactor(), 0.21f);
    // An amplifier without stacks leaves both alone; with two it adds 0.64 of each.
    EXPECT_EQ(handler.GetAmplifyFactor(), 0);
    EXPECT_FLOAT_EQ(handler.GetSlot0DamageFactor(), 0.3f);
    handler.ApplySlot3Effect(2, false);
    EXPECT_FLOAT_EQ(handler.GetAmplifyFactor(), 0.64f);
    EXPECT_FLOAT_EQ(handler.GetSlot0DamageFactor(), 0.3f * 1.64f);
    EXPECT_FLOAT_EQ(handler.GetSlot1DamageFactor(), 0.21f * 1.64f);
    handler.factorScale = 2;
    // The scale acts once, on the status's own share: 0.3 × 2 × 1.64 = 0.984. If it doubled the
    // amplifier's 0.64 as well, the result would be 0.6 × 2.28 = 1.368.
    EXPECT_FLOAT_EQ(handler.GetSlot0DamageFactor(), 0.6f * 1.64f);
}

// Statuses on units bound the way the battle binds them, counting down in the unit's frame.
class StatusTimeTest : public fight_testing::FightTest {
  protected:
    // At this scale a frame of 1/60 real second is 0.03 game seconds, and the frame counts in
    // these tests rest on that. Ten game seconds last a little over 333 frames.
    StatusTimeTest() { eng::Time::timeScale = BalanceConfig::gameSpeed; }
};

TEST_F(StatusTimeTest, AStatusRunsTenGameSecondsAndClearingEndsItAtOnce) {
    Unit& unit = Fighter(0);
    BuffHandler& handler = *unit.bufferHandle;
    handler.ApplySlot0Effect(6, false);
    Frames(330);  // 9.9 game seconds
    EXPECT_EQ(handler.GetEffectSlot0().stacks, 6);
    // The total is now 335 frames or 10.05 game seconds, just past the end.
    Frames(5);
    EXPECT_EQ(handler.GetEffectSlot0().stacks, 0);
    // A timer that runs out may stop slightly below 0, since a frame rarely ends exactly on it.
    // ClearEffects instead sets it to 0, which allows the exact check further down.
    EXPECT_LE(handler.GetEffectSlot0().timer, 0);
    handler.ApplyThunderEffect(4, false);
    handler.ApplySlot3Effect(2, false);
    // No frame runs between this call and the checks, so the clearing cannot be left to the unit's
    // next update.
    handler.ClearEffects();
    EXPECT_EQ(handler.GetWeakenSlot().stacks, 0);
    EXPECT_EQ(handler.GetWeakenSlot().timer, 0);
    EXPECT_EQ(handler.GetEffectSlot3().stacks, 0);
}

TEST_F(StatusTimeTest, PoisonBitesOncePerRealSecondForItsStacks) {
    Unit& unit = Fighter(0, 200);
    BuffHandler& handler = *unit.bufferHandle;
    handler.ApplyPoisonEffect(3, false);
    std::vector<int> hp;
    int frames = 0;
    std::vector<int> biteFrames;
    int shown = 0;
    // Seven real seconds are 12.6 game seconds, long enough to show that no bite follows once the
    // ten have passed.
    while (frames < 60 * 7) {
        Frames(1);
        ++frames;
        int now = unit.attributes->GetHp();
        // The first pass always records the starting hp of 200, so entry 0 is no bite and the five
        // bites are entries 1 to 5.
        if (hp.empty() || now != hp.back()) {
            hp.push_back(now);
            biteFrames.push_back(frames);
            for (const auto& t : Texts())
                if (t.type == FloatingTextType::Bleeding && t.number == 9) {
                    // Counting stops at the first matching text, so a bite adds at most one to the
                    // total.
                    ++shown;
                    break;
                }
            ClearTexts();
            // This counts the frame that ClearTexts takes. Without it the gaps would come out one
            // short of 61.
            ++frames;
        }
    }
    // 2 × 3 + 3 = 9 a bite, five bites in the ten game seconds, then the poison is over.
    EXPECT_EQ(hp, (std::vector<int>{200, 191, 182, 173, 164, 155}));
    EXPECT_EQ(handler.GetPoisonSlot().stacks, 0);
    // A bite once more than 1.8 game seconds have passed: every 61 frames of 0.03 s.
    ASSERT_EQ(biteFrames.size(), 6u);
    // Starting at 2 compares only bites with bites, because entry 0 marks the start. A gap is 61 ×
    // 0.03 = 1.83 game seconds; five of them make 9.15, and a sixth bite would fall after the ten
    // seconds.
    for (std::size_t i = 2; i < biteFrames.size(); ++i)
        EXPECT_EQ(biteFrames[i] - biteFrames[i - 1], 61);
    // Each bite shows its number as bleeding.
    EXPECT_EQ(shown, 5);
}

class StatusIconTest : public BuffHandlerTest {
  protected:
    StatusIconTest() {
        auto& library = scene.CreateObject("library")->AddComponent<TemplateLibrary>();
        for (const char* name : {"IconVulnerable", "IconPoison", "IconWeaken", "IconAmplify"}) {
            eng::Data t = eng::Data::MakeObject();
            t["name"] = name;
            // The template is registered under a prefixed key such as TestIconPoison, while the
            // name in its data stays IconPoison. The reference put in the library must use that
            // same key to find it.
            eng::Assets::AddTemplate(std::string("Test") + name, t);
            library.buffers.push_back(eng::TemplateRef(std::string("Test") + name));
        }
    }
    // A unit with three icon anchors beside it, at x = 10, 20, 30, and an icon parent.
    Unit& Decorated(int side) {
        Unit& unit = Fighter(side);
        eng::Object* anchors = scene.CreateObject(BuffHandler::kAnchorContainer, &unit.object());
        // The x position doubles as the anchor's number, so a test can tell from an icon's place
        // which anchor it took.
        for (int i = 1; i <= 3; ++i)
            scene.CreateObject("anchor", anchors)
                ->transform()
                .SetPosition({10.0f * static_cast<float>(i), 0, 0});
        scene.CreateObject(BuffHandler::kIconParent, &unit.object());
        return unit;
    }
    static float IconX(StatusElement& e) { return e.icon->transform().position().x; }
};

TEST_F(StatusIconTest, TheBattleUnitShowsIconsOnFreeAnchorsAndVulnerabilityOnlyOnTheThird) {
    Unit& hero = Decorated(0);
    // Only the battle unit shows icons, so the hero has to take that role before any status is
    // applied.
    StartBattle(&hero);
    BuffHandler& handler = Statuses(hero);
    handler.BindUnit(hero);  // a second binding gathers no more anchors
    ASSERT_EQ(handler.anchors.size(), 3u);
    handler.ApplySlot0Effect(2, false);
    ASSERT_TRUE(handler.GetEffectSlot0().icon);
    EXPECT_TRUE(handler.GetEffectSlot0().icon->activeSelf());
    // Vulnerability goes straight to the third anchor although the first two are free. The others
    // take the first free one, which gives poison 10 and weaken 20.
    EXPECT_EQ(IconX(handler.GetEffectSlot0()), 30);
    handler.ApplyPoisonEffect(2, false);
    handler.ApplyThunderEffect(2, false);
    EXPECT_EQ(IconX(handler.GetPoisonSlot()), 10);
    EXPECT_EQ(IconX(handler.GetWeakenSlot()), 20);
    // No anchor left: the amplifier's icon stays hidden.
    handler.ApplySlot3Effect(2, false);
    EXPECT_FALSE(handler.GetEffectSlot3().icon->activeSelf());
    // A stronger application keeps its place; an ended status frees its anchor.
    handler.ApplyPoisonEffect(9, false);
    EXPECT_EQ(IconX(handler.GetPoisonSlot()), 10);
    handler.GetPoisonSlot().Reset();
    EXPECT_FALSE(handler.GetPoisonSlot().icon->activeSelf());
    // Level 5 beats the 2 stacks already held, so the application takes effect and the status
    // looks for an anchor again. It finds the one at 10 that the poison just gave up.
    handler.ApplySlot3Effect(5, false);
    EXPECT_TRUE(handler.GetEffectSlot3().icon->activeSelf());
    EXPECT_EQ(IconX(handler.GetEffectSlot3()), 10);
    // Icons hang under the unit's icon parent and go with it.
    EXPECT_EQ(handler.GetEffectSlot3().icon->parent(),
              hero.object().FindChild(BuffHandler::kIconParent));
}

TEST_F(StatusIconTest, VulnerabilityWaitsForTheThirdAnchorAndOthersNeverShow) {
    Unit& hero = Decorated(0);
    Unit& foe = Decorated(1);
    StartBattle(&hero);
    BuffHandler& mine = Statuses(hero);
    // The anchor is marked as taken by hand, leaving the first two free. The icon must stay hidden
    // even so, because vulnerability does not fall back to them.
    mine.anchors[2].occupant = &mine.GetPoisonSlot();  // the third anchor is taken
    mine.ApplySlot0Effect(3, false);
    EXPECT_FALSE(mine.GetEffectSlot0().icon->activeSelf());
    // The foe has the same anchors and icon parent as the hero, so its hidden icons come from not
    // being the battle unit. It must not occupy any anchor either.
    BuffHandler& theirs = Statuses(foe);
    theirs.ApplySlot0Effect(3, false);
    theirs.ApplyPoisonEffect(3, false);
    EXPECT_FALSE(theirs.GetEffectSlot0().icon->activeSelf());
    EXPECT_FALSE(theirs.GetPoisonSlot().icon->activeSelf());
    for (const IconAnchor& a : theirs.anchors) EXPECT_EQ(a.occupant, nullptr);
}

TEST_F(StatusIconTest, EachStatusKindHasItsTipEntry) {
    Unit& hero = Decorated(0);
    BuffHandler& handler = Statuses(hero);
    // The tip numbers do not follow the slot order: weaken comes first, ahead of slot 0.
    EXPECT_EQ(handler.GetWeakenSlot().GetTipIndex(), 0);
    EXPECT_EQ(handler.GetEffectSlot0().GetTipIndex(), 1);
    EXPECT_EQ(handler.GetPoisonSlot().GetTipIndex(), 2);
    EXPECT_EQ(handler.GetEffectSlot3().GetTipIndex(), 3);
}

}  // namespace
