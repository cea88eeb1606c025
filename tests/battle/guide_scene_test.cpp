// The guide as the shipped battle scene holds it: over the HUD, hidden, its overlay darkening
// the whole screen, step 1 around where the boss countdown and tracker stand with its box
// below, step 2 around the skill gauge with its box on its left, and step 2's question asked
// through the scene's own question layout.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/ui/guide_panel.hpp"
#include "battle/ui/select_layout.hpp"
#include "battle/ui/ui_hollow_out_image.hpp"
#include "battle_fixture.hpp"
#include "core/text_table.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/time.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/ui_button.hpp"
#include "engine/ui/ui_canvas.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_text.hpp"
#include "support/scene_driver.hpp"

namespace {

// Loads the shipped battle scene and checks where the guide stands, what it says and what its
// buttons leave behind. Load must run before the other members are used, because it fills bc,
// guide and canvas. Positions are compared in canvas units, so Hole converts the overlay's cut-out
// before it is held against a box from BoxOf. The middle cases open a step directly on the panel,
// while the last one goes through a SceneDriver built from JSON steps.
class GuideSceneTest : public battle_testing::BattleTest {
  protected:
    // The three pointers are taken anew on each call, so a case that clears the scene has to call
    // this again before it touches them.
    void Load() {
        scene.Load("battle");
        bc = BattleController::instance;
        ASSERT_NE(bc, nullptr);
        guide = bc->guidePanel.get();
        ASSERT_NE(guide, nullptr);
        canvas = scene.Find("Battle/Canvas");
        ASSERT_NE(canvas, nullptr);
    }
    static eng::UiBox BoxOf(const eng::Object& o) { return o.GetComponent<eng::UiRect>()->Box(); }
    eng::UiBox BoxOf(const char* path) const { return BoxOf(*scene.Find(path)); }
    // The hole in canvas units.
    eng::UiBox Hole() const {
        // The overlay keeps its hole in the local space of its own rect. Each corner is converted
        // separately, which makes the result comparable with the boxes of other objects.
        UIHollowOutImage& overlay = *guide->hollowImage;
        const eng::UiRect& own = *overlay.object().GetComponent<eng::UiRect>();
        return {own.LocalToCanvas(overlay.holeMin()), own.LocalToCanvas(overlay.holeMax())};
    }
    static eng::UiText& Label(eng::UiButton* b) {
        return *b->object().GetComponentInChildren<eng::UiText>(true);
    }
    // Both axes must lie within 0.01 units, which leaves room for float rounding: 100 and 100.005
    // match, 100 and 100.02 do not.
    static bool Near(eng::Vec2 a, eng::Vec2 b) {
        return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
    }

    // A driver from its steps, written as a window check's fixture writes them.
    SceneDriver& Driver(const std::string& steps) {
        // The counter gives each driver of a case its own template name: GuideStepsDriver0, then
        // GuideStepsDriver1, and so on.
        const std::string name = "GuideStepsDriver" + std::to_string(drivers_++);
        // The steps text is pasted into the JSON unquoted, so it must itself be a complete JSON
        // array.
        eng::Assets::AddTemplate(
            name, eng::Data::Parse(R"({"name": ")" + name +
                                       R"(", "components": [{"type": "SceneDriver", "steps": )" +
                                       steps + "}]}",
                                   "guide_scene_test"));
        return *scene.Instantiate(name)->GetComponent<SceneDriver>();
    }

    BattleController* bc = nullptr;
    GuidePanel* guide = nullptr;
    int drivers_ = 0;
    eng::Object* canvas = nullptr;
};

}  // namespace

TEST_F(GuideSceneTest, ItLiesHiddenOverTheHudWithEveryPartLinked) {
    Load();
    EXPECT_FALSE(guide->shown());
    EXPECT_TRUE(guide->obj1 && guide->obj2 && guide->panel1 && guide->panel2);
    EXPECT_TRUE(guide->textXW && guide->texBS && guide->btnXWL && guide->btnXWR && guide->btnBS);
    ASSERT_TRUE(guide->hollowImage);
    // The second step's target is the gauge button's own rect and not a copy, so moving the button
    // moves the target with it.
    EXPECT_EQ(guide->panel2.get(), bc->hksBtn->object().GetComponent<eng::UiRect>());
    // Drawn after the HUD, before the layouts; the question layout over everything.
    int hud = -1, panel = -1, question = -1;
    // An index stays at -1 when its object is not among the canvas's children. With neither the
    // HUD nor the guide found, the first check below compares -1 with 0 and fails.
    for (std::size_t i = 0; i < canvas->children().size(); ++i) {
        const eng::Object* c = canvas->children()[i];
        if (c->name() == "Hud") hud = static_cast<int>(i);
        if (c == &guide->object()) panel = static_cast<int>(i);
        if (bc->sltLayout && c == &bc->sltLayout->object()) question = static_cast<int>(i);
    }
    EXPECT_EQ(panel, hud + 1);
    EXPECT_EQ(question, static_cast<int>(canvas->children().size()) - 1);
    EXPECT_EQ(SelectLayout::instance, bc->sltLayout.get());
    // Black at 0.7 over the whole screen.
    const eng::Color c = guide->hollowImage->color();
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
    EXPECT_FLOAT_EQ(c.a, 0.7f);
    const eng::UiBox screen = canvas->GetComponent<eng::UiCanvas>()->Box();
    const eng::UiBox overlay = BoxOf(guide->hollowImage->object());
    EXPECT_TRUE(Near(overlay.min, screen.min) && Near(overlay.max, screen.max));
}

TEST_F(GuideSceneTest, StepOneCutsAroundTheCountdownAndTrackerWithItsTextBelow) {
    Load();
    Frames(1);
    guide->ShowFirstGuide();
    Frames(1);
    ASSERT_TRUE(guide->shown());
    EXPECT_TRUE(guide->obj1->activeSelf());
    EXPECT_FALSE(guide->obj2->activeSelf());
    // Opening a step stops scaled time and takes control away from the player.
    EXPECT_EQ(eng::Time::timeScale, 0);
    EXPECT_FALSE(bc->canControl);
    const eng::UiBox screen = canvas->GetComponent<eng::UiCanvas>()->Box();
    const eng::UiBox hole = Hole();
    const eng::UiBox target = guide->panel1->Box();
    EXPECT_TRUE(Near(hole.min, target.min) && Near(hole.max, target.max));
    // The countdown's label, 24 high at the top centre, and the tracker's first row under the
    // top-right block.
    const eng::UiBox topRight = BoxOf("Battle/Canvas/Hud/TopRight");
    const float cx = screen.center().x;
    // These two points are opposite corners of the label's area, 300 wide and from 30 to 54 below
    // the top edge. The hole is an upright rectangle, so holding both corners means holding
    // everything between them.
    EXPECT_TRUE(hole.Contains({cx - 150, screen.max.y - 30}));
    EXPECT_TRUE(hole.Contains({cx + 150, screen.max.y - 54}));
    // The same corner test for the tracker: the full width of the top-right block, from 10 to 80
    // below its lower edge.
    EXPECT_TRUE(hole.Contains({topRight.min.x, topRight.min.y - 80}));
    EXPECT_TRUE(hole.Contains({topRight.max.x, topRight.min.y - 10}));
    EXPECT_LT(hole.max.y, screen.max.y);
    EXPECT_LT(hole.max.x, screen.max.x);
    // The text box below it, centred.
    const eng::UiBox text = BoxOf(*guide->texBS->object().parent());
    // Y grows upwards, so the text box is below when its top edge is under the hole's bottom edge.
    EXPECT_LT(text.max.y, hole.min.y);
    EXPECT_NEAR(text.center().x, cx, 0.01f);
    const eng::UiBox ok = BoxOf(guide->btnBS->object());
    EXPECT_TRUE(text.Contains(ok.min) && text.Contains(ok.max));
    EXPECT_EQ(guide->texBS->text(), TextTable::GetText("guide_boss_countdown"));
    EXPECT_EQ(Label(guide->btnBS.get()).text(), TextTable::Translate("知道了"));

    guide->btnBS->Click();
    EXPECT_FALSE(guide->shown());
    EXPECT_EQ(eng::Prefs::GetInt(GuidePanel::kFirstDoneKey), 1);
    // Closing returns to the configured game speed, which need not be 1.
    EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
}

TEST_F(GuideSceneTest, StepTwoCutsAroundTheGaugeWithItsBoxOnTheLeftAndAsksThroughTheScene) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        // The previous pass ends with this key stored as 1. Deleting it makes the check at the end
        // of the loop prove that this pass wrote it.
        eng::Prefs::DeleteKey(GuidePanel::kSecondDoneKey);
        // The language is chosen before the scene loads, so texts that are filled in during
        // loading already use it.
        TextTable::languageIndex = language;
        scene.Clear();
        Load();
        Frames(1);
        guide->ShowSecondGuide();
        Frames(1);
        ASSERT_TRUE(guide->shown());
        EXPECT_TRUE(guide->obj2->activeSelf());
        EXPECT_FALSE(guide->obj1->activeSelf());
        const eng::UiBox hole = Hole();
        const eng::UiBox gauge = BoxOf(bc->hksBtn->object());
        EXPECT_TRUE(Near(hole.min, gauge.min) && Near(hole.max, gauge.max));
        const eng::UiBox box = BoxOf(*guide->textXW->object().parent());
        EXPECT_LT(box.max.x, hole.min.x);
        // Together with the line above, this keeps the box close to the gauge: for a hole starting
        // at x = 900, the box must end between 860 and 900.
        EXPECT_GT(box.max.x, hole.min.x - 40);
        EXPECT_NEAR(box.center().y, gauge.center().y, 0.01f);
        for (eng::UiButton* b : {guide->btnXWL.get(), guide->btnXWR.get()}) {
            const eng::UiBox r = BoxOf(b->object());
            EXPECT_TRUE(box.Contains(r.min) && box.Contains(r.max));
        }
        EXPECT_EQ(guide->textXW->text(), TextTable::GetText("guide_skill_gauge"));
        EXPECT_EQ(Label(guide->btnXWR.get()).text(), language == 0 ? "知道了" : "Got it");
        EXPECT_EQ(Label(guide->btnXWL.get()).text(),
                  language == 0 ? "不再提示" : "Don't show again");

        // This button does not close the guide by itself; it opens the question, and the answer
        // decides.
        guide->btnXWL->Click();
        SelectLayout& question = *bc->sltLayout;
        ASSERT_TRUE(question.object().activeSelf());
        EXPECT_EQ(question.text->text(),
                  language == 0 ? "以后不再提示？" : "Stop showing this tip?");
        // The button is looked up on each call, so the second round of the question does not rely
        // on one found in the first. Child 0 cancels and child 1 confirms.
        auto answer = [&question](std::size_t i) -> eng::UiButton& {
            return *question.sltTr->Child(i)->GetComponent<eng::UiButton>();
        };
        EXPECT_EQ(Label(&answer(0)).text(), language == 0 ? "取消" : "Cancel");
        EXPECT_EQ(Label(&answer(1)).text(), language == 0 ? "确定" : "Yes");
        Frames(1);
        // Cancelling closes only the question: the guide stays up and time stays stopped.
        answer(0).Click();
        EXPECT_FALSE(question.object().activeSelf());
        EXPECT_TRUE(guide->shown());
        EXPECT_EQ(eng::Time::timeScale, 0);
        // Asked a second time and confirmed, the question closes the guide as well, stores the key
        // and lets time run again.
        guide->btnXWL->Click();
        Frames(1);
        answer(1).Click();
        EXPECT_FALSE(question.object().activeSelf());
        EXPECT_FALSE(guide->shown());
        EXPECT_EQ(eng::Prefs::GetInt(GuidePanel::kSecondDoneKey), 1);
        EXPECT_EQ(eng::Time::timeScale, BalanceConfig::gameSpeed);
    }
}

TEST_F(GuideSceneTest, TheWindowChecksStepHoldsTheBattleTakesItsPictureAndShowsTheStepAFrameOn) {
    Load();
    Frames(1);
    auto& driver = Driver(R"([{"kind": "guide", "at": 0, "step": 2, "before": "before.png"},
                              {"kind": "active", "at": 0, "object": "Battle/Canvas/Hud/TopRight",
                               "on": false}])");
    // Starts from a fresh capture state, so the pending capture found below comes from the
    // driver's guide step.
    eng::Screen::Reset();
    Frames(1);
    // After the first frame the battle is already held but the guide is still hidden, so the
    // picture is requested without the guide in it. The second step, also due at 0, has run in the
    // same frame.
    EXPECT_EQ(eng::Time::timeScale, 0);
    EXPECT_FALSE(guide->shown());
    EXPECT_TRUE(eng::Screen::HasPendingCaptures());  // no window here: nothing draws it
    EXPECT_FALSE(scene.Find("Battle/Canvas/Hud/TopRight")->activeSelf());
    // The guide appears one frame later although the time scale is 0, so this wait does not depend
    // on scaled time.
    Frames(1);
    EXPECT_TRUE(guide->shown());
    EXPECT_TRUE(guide->obj2->activeSelf());
    for (const auto& s : driver.steps) EXPECT_FALSE(s.failed) << s.kind;
    eng::Screen::Reset();

    // Each row pairs faulty steps with a word the error must contain: a step number out of range,
    // a missing step number, and a missing object path.
    struct Case {
        const char* steps;
        const char* error;
    } const cases[] = {
        {R"([{"kind": "guide", "step": 3}])", "step"},
        {R"([{"kind": "guide"}])", "step"},
        {R"([{"kind": "active", "on": true}])", "object"},
    };
    for (const Case& c : cases) {
        // If Driver does not throw, this stays empty, the search for the word finds nothing and
        // the check fails. A silently accepted step is therefore caught too.
        std::string error;
        try {
            Driver(c.steps);
        } catch (const std::exception& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.error), std::string::npos) << c.steps << ": " << error;
    }
}
