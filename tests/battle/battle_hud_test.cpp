// The HUD's frame step: the hit-point bar and its lagging twin, the skill-choice gauge that
// fills, pulses and opens the option list, the stat labels, and the status tip row.
#include <gtest/gtest.h>

#include "core/balance_config.hpp"
#include "core/game_state.hpp"
#include "core/player_data.hpp"
#include "effects/buffs/amplify_status.hpp"
#include "effects/buffs/buff_handler.hpp"
#include "effects/buffs/poison_status.hpp"
#include "engine/core/time.hpp"
#include "hero_battle_fixture.hpp"

namespace {

class HudTest : public battle_testing::HeroBattleTest {
  protected:
    HudTest() {
        Build({.opening = false});
        eng::Time::timeScale = BalanceConfig::gameSpeed;
        bc->canControl = true;
        Frames(1);
    }
    void SetHp(float ratio) {
        UnitAttributes& rec = *hero().attributes;
        rec.hp = int(float(rec.GetMaxHp()) * ratio);
    }
    float Lag() const { return bc->progressHp2->fillAmount(); }
    bool Pulsing() const { return bc->hksBtn->object().GetComponent<eng::Animator>()->enabled(); }
};

TEST_F(HudTest, TheLagBarSnapsWithinAHundredthAndOtherwiseDrainsSlowly) {
    struct Case {
        float to;
        bool snaps;
    } cases[] = {
        {0.995f, true},  // within 0.01: it takes the value at once
        {0.5f, false},   // otherwise 0.05 a game second (0.03 game s a frame here)
    };
    for (const Case& c : cases) {
        SetHp(1);
        Frames(1);
        bc->progressHp2->SetFillAmount(1);
        SetHp(c.to);
        Frames(1);
        float hp = bc->progressHp->fillAmount();
        EXPECT_NEAR(hp, c.to, 0.01f);
        EXPECT_NEAR(Lag(), c.snaps ? hp : 1.0f - 0.05f * 0.03f, 1e-5f) << "to " << c.to;
    }
    // The slow drain: a second of game time takes 0.05 off.
    float before = Lag();
    Frames(33);
    EXPECT_NEAR(before - Lag(), 0.05f * 33 * 0.03f, 1e-3f);
}

TEST_F(HudTest, TheBarsAndLabelsShowTheHerosNumbers) {
    UnitAttributes& rec = *hero().attributes;
    Frames(1);
    EXPECT_EQ(bc->textHP->text(),
              std::to_string(rec.GetHp()) + "/" + std::to_string(rec.GetMaxHp()));
    EXPECT_EQ(bc->textHdd->text(),
              std::to_string(hero().hudun) + "/" + std::to_string(rec.GetMaxShield()));
    EXPECT_EQ(bc->textLingShi->text(), std::to_string(PlayerData::GetInstance()->spiritStones));
    EXPECT_FLOAT_EQ(bc->progressDun->fillAmount(), 1.0f);  // it starts with a full shield
    EXPECT_FLOAT_EQ(bc->progressExp->fillAmount(), hero().GetExpRatio());
}

TEST_F(HudTest, TheGaugeThresholdGrowsByHalfEachFill) {
    const int thresholds[] = {50, 75, 112, 168, 252};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(bc->hksThreshold, thresholds[i]);
        bc->hksVal = thresholds[i] - 1;
        Frames(1);
        EXPECT_FALSE(Shown(bc->hksLayout.get()));
        EXPECT_NEAR(bc->progressHKS->fillAmount(), float(thresholds[i] - 1) / float(thresholds[i]),
                    1e-5f);
        bc->hksVal = thresholds[i];
        Frames(1);
        EXPECT_TRUE(Shown(bc->hksLayout.get()));
        EXPECT_EQ(eng::Time::timeScale, 0);
        EXPECT_EQ(bc->hksVal, 0);
        EXPECT_FALSE(bc->hksPending);
        EXPECT_FALSE(Pulsing());
        EXPECT_EQ(bc->hksBtn->object().transform().localScale(), (eng::Vec3{1, 1, 1}));
        bc->hksLayout->Close();
        Frames(1);
    }
    EXPECT_EQ(bc->hksThreshold, thresholds[4]);
}

TEST_F(HudTest, AGaugeFilledWhileTheHeroIsDeadPulsesButNeverOpens) {
    SetHp(0);
    bc->hksVal = 60;
    Frames(1);
    EXPECT_TRUE(bc->hksPending);
    EXPECT_TRUE(Pulsing());
    EXPECT_FALSE(Shown(bc->hksLayout.get()));
    Frames(30);
    EXPECT_TRUE(Pulsing());
    EXPECT_FALSE(Shown(bc->hksLayout.get()));
    // A click on the gauge shows the description instead.
    bc->OnSkillGaugeClicked();
    EXPECT_TRUE(Shown(bc->hksDesLayout.get()));
}

TEST_F(HudTest, DeathIsForcedEveryFrameAndTheResultComesThreeGameSecondsLater) {
    SetHp(0);
    Frames(1);
    EXPECT_EQ(hero().currentAction, ActionType::Death);
    hero().PlayAction(ActionType::Idle, true);  // something plays over the fall...
    Frames(1);
    EXPECT_EQ(hero().currentAction, ActionType::Death);  // ...and the fall is back
    int shown = FramesUntil([&] { return Shown(bc->slmtLayout.get()); }, 400);
    EXPECT_NEAR(shown, 100 - 2, 2);  // 3 game seconds at 1.8 from the first dead frame
}

TEST_F(HudTest, AStatusOnTheHeroShowsItsTipAndTheRowGoesWithTheLast) {
    BuffHandler& statuses = *hero().bufferHandle;
    eng::Object* row = bc->bufferTip.get();
    const auto& tips = row->children();
    statuses.ApplyPoisonEffect(2, false);
    EXPECT_TRUE(row->activeSelf());
    EXPECT_TRUE(tips[3]->activeSelf());  // poison is tip 2, child 3
    statuses.ApplySlot3Effect(2, false);
    EXPECT_TRUE(tips[4]->activeSelf());
    EXPECT_TRUE(tips[0]->activeSelf());  // the frame is never switched
    statuses.GetPoisonSlot().Reset();
    EXPECT_FALSE(tips[3]->activeSelf());
    EXPECT_TRUE(row->activeSelf());  // one tip is left
    statuses.GetEffectSlot3().Reset();
    EXPECT_FALSE(row->activeSelf());
}

TEST_F(HudTest, ATipIndexWithoutItsTipStillShowsAndHidesTheRow) {
    bc->SetBuffTip(7, true);  // no such tip: only the row shows
    EXPECT_TRUE(bc->bufferTip->activeSelf());
    bc->SetBuffTip(7, false);
    EXPECT_FALSE(bc->bufferTip->activeSelf());
}

}  // namespace
