// The title overlay: once a run, its layers swinging, the enter button shaking in.
#include "battle/ui/entry_display.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animator.hpp"
#include "hub_fixture.hpp"

namespace {

class EntryDisplayTest : public hub_testing::HubTest {
  protected:
    EntryDisplayTest() { BalanceConfig::introShown = false; }
    EntryDisplay& Entry() { return *Find("Entry")->GetComponent<EntryDisplay>(); }
    // Frames until `seconds` of scaled time have passed (the hub runs at the game speed).
    void Seconds(float seconds) {
        Frames(static_cast<int>(
            std::ceil(seconds / (testing_support::kFrame * eng::Time::timeScale))));
    }
};

TEST_F(EntryDisplayTest, TheIntroRunsOnceARunItsButtonShakingIn) {
    Hub();
    EntryDisplay& entry = Entry();
    EXPECT_TRUE(BalanceConfig::introShown);
    EXPECT_TRUE(Shown(&entry));
    EXPECT_FALSE(entry.anim->enabled());
    EXPECT_FALSE(Shown(entry.btnEnter.get()));
    Seconds(1.05f);
    EXPECT_TRUE(entry.anim->enabled());
    EXPECT_FALSE(Shown(entry.btnEnter.get()));
    Seconds(2.05f);
    ASSERT_TRUE(Shown(entry.btnEnter.get()));
    Frames(3);
    EXPECT_NE(entry.btnEnter->transform().localScale().x, 1.0f);  // shaking
    EXPECT_EQ(entry.text->text(), "");
    Seconds(0.55f);
    EXPECT_EQ(entry.text->text(), TextTable::Translate("轻触按钮，踏入江湖"));

    // Pressed during its shake, the overlay goes at once.
    entry.btnEnter->Click();
    EXPECT_FALSE(Shown(&entry));
    EXPECT_FALSE(Shown(entry.btnEnter.get()));

    // Back in the hub in the same run: hidden at the first frame, its routine never runs.
    scene.Load("hub");
    Frames(1);
    EntryDisplay& again = Entry();
    EXPECT_FALSE(again.object().activeSelf());
    EXPECT_FALSE(again.btnEnter->object().activeSelf());
    Seconds(4);
    EXPECT_FALSE(again.anim->enabled());
    EXPECT_EQ(again.text->text(), "");
}

TEST_F(EntryDisplayTest, TheLayersSwingAroundWhereTheyStarted) {
    Hub();
    EntryDisplay& entry = Entry();
    ASSERT_GE(entry.objs.size(), 3u);
    float start[3];
    for (int i = 0; i < 3; ++i) start[i] = entry.objs[i]->transform().position().x;
    const float dt = testing_support::kFrame * eng::Time::timeScale;
    const int tenSeconds = static_cast<int>(10 / dt);
    Frames(tenSeconds);
    const float speeds[3] = {2.0f, -1.6f, -1.2f};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        float moved = entry.objs[i]->transform().position().x - start[i];
        EXPECT_NEAR(moved, speeds[i] * 10, 0.2f);
    }
    Frames(tenSeconds + 1);  // the same way back
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(entry.objs[i]->transform().position().x, start[i], 0.2f);
}

}  // namespace
