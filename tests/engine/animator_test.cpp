/*
 * Drives an Animator over small test clips and checks what it does to a unit: which state is
 * current, how the named children are posed and which events go out. Animator and Listener sit on
 * the same object, where the listener notes each event with the scaled time. Some tests step whole
 * frames, so that time scale and animator speed both count; others call Update with chosen seconds
 * to land on exact clip times. A state ties a name to a clip and may name a follower, which is how
 * Attack runs on into Idle.
 */
#include "engine/animation/animator.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_clip.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"
#include "engine/core/fields.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/core/time.hpp"
#include "support/test_scene.hpp"

using eng::Animator;
using eng::Object;
using testing_support::SceneTest;

namespace {
// Hears the unit's animation events and notes when each arrived (scaled time).
class Listener : public eng::Component {
  public:
    std::vector<std::pair<std::string, double>> heard;
    void Awake() override {
        // The name is captured by value, because the handler runs long after the loop has ended.
        for (const char* n : {"AttackCallBack", "AttackEndCallBack", "IdleBeat"})
            OnMessage(n, [this, n] { heard.push_back({n, eng::Time::time}); });
    }
    int Count(const std::string& n) const {
        int c = 0;
        for (const auto& h : heard) c += h.first == n;
        return c;
    }
};

class Animation : public SceneTest {
  protected:
    Animation() {
        unit = scene.CreateObject("Unit");
        body = scene.CreateObject("Body", unit);
        listener = &unit->AddComponent<Listener>();
        animator = &unit->AddComponent<Animator>();
        // Name, clip, following state, speed. Idle names no follower, while Attack goes on to Idle
        // when its clip ends.
        animator->AddState({"Idle", "test_idle", "", 1});
        animator->AddState({"Attack", "test_attack", "Idle", 1});
    }
    // The time scale is static, so a test that changed it must not pass it on to the next.
    ~Animation() override { eng::Time::timeScale = 1; }
    Object* unit;
    Object* body;
    Listener* listener;
    Animator* animator;
};
}  // namespace

TEST_F(Animation, AttackEventFiresAfterItsTimeOverTheSpeedOncePerPlay) {
    eng::Time::timeScale = 1.8f;  // battle speed
    animator->SetSpeed(1.9f);
    Frames(1);
    double start = eng::Time::time;
    animator->Play("Attack");
    // About 0.263 scaled seconds. A frame is 1.8 / 60 = 0.03, so eight frames reach 0.24 and the
    // ninth, at 0.27, is the first past it.
    const double due = 0.5 / 1.9;  // the event's time in the clip over the animator speed
    while (listener->Count("AttackCallBack") == 0 && eng::Time::time - start < 2) Frames(1);
    ASSERT_EQ(listener->Count("AttackCallBack"), 1);
    double at = listener->heard.back().second - start;
    EXPECT_GE(at, due);
    EXPECT_LT(at - eng::Time::deltaTime, due);  // the first frame past it
    Frames(300);                                // on into Idle: the strike does not come again
    EXPECT_EQ(listener->Count("AttackCallBack"), 1);
    EXPECT_EQ(listener->Count("AttackEndCallBack"), 1);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(Animation, SpeedZeroHoldsTheClipAndItsEvents) {
    animator->Play("Attack");
    // Speed is set after Play, so a clip already started is held at time 0 through all 300 frames
    // and resumes from there.
    animator->SetSpeed(0);
    Frames(300);
    EXPECT_EQ(listener->Count("AttackCallBack"), 0);
    EXPECT_EQ(animator->stateTime(), 0);
    animator->SetSpeed(1);
    // 31 frames are about 0.517 s, one frame more than the 0.5 s of the event, so rounding cannot
    // decide the result.
    Frames(31);
    EXPECT_EQ(listener->Count("AttackCallBack"), 1);
}

TEST_F(Animation, AForcedReplayRestartsTheStateAndItsEvents) {
    animator->Play("Attack");
    Frames(24);  // 0.4 s: before the strike
    animator->Play("Attack");
    EXPECT_EQ(animator->stateTime(), 0);
    // 48 frames have now been played, 0.8 s in all, but only 0.4 s since the restart. Seven more
    // make 31 and pass the event.
    Frames(24);
    EXPECT_EQ(listener->Count("AttackCallBack"), 0);  // the restart pushed it back
    Frames(7);
    EXPECT_EQ(listener->Count("AttackCallBack"), 1);
    animator->Play("Attack");  // after the strike: it comes once more
    Frames(31);
    EXPECT_EQ(listener->Count("AttackCallBack"), 2);
}

TEST_F(Animation, AMissingStatePlaysNothing) {
    animator->Play("Attack");
    Frames(6);
    EXPECT_FALSE(animator->HasState("Spell"));
    animator->Play("Spell");
    EXPECT_EQ(animator->currentState(), "Attack");  // what was playing goes on
    // 6 + 30 frames are 0.6 s of an unbroken Attack, enough to pass its event. Had the missing
    // state restarted or stopped the clip, the event would not have come by now.
    Frames(30);
    EXPECT_EQ(listener->Count("AttackCallBack"), 1);

    Object* bare = scene.CreateObject("Bare");
    auto& l = bare->AddComponent<Listener>();
    auto& a = bare->AddComponent<Animator>();
    // This animator has no states at all, so the current state stays an empty string and no events
    // are sent.
    a.Play("Attack");
    Frames(120);
    EXPECT_EQ(a.currentState(), "");
    EXPECT_TRUE(l.heard.empty());
}

TEST_F(Animation, KeyframesPoseNamedChildrenAndLoopsRepeatTheirEvents) {
    animator->Play("Attack");
    animator->Update(0);  // the first pose at once
    EXPECT_FLOAT_EQ(body->transform().localRotation(), 0);
    animator->Update(0.25f);
    EXPECT_NEAR(body->transform().localRotation(), -30, 1e-4);
    EXPECT_NEAR(body->transform().localPosition().x, 0.25f, 1e-5);
    EXPECT_NEAR(body->transform().localPosition().y, 0.125f, 1e-5);
    // 0.25 + 0.8 = 1.05 s in a clip of 1 s. The excess is carried over into Idle and not dropped.
    animator->Update(0.8f);  // past the end: on to Idle, 0.05 s in
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_NEAR(body->transform().localScale().y, 1.02f, 1e-4);
    int beats = listener->Count("IdleBeat");
    EXPECT_EQ(beats, 1);
    // Two seconds in one step wrap the half-second clip four times, and each round sends its event
    // instead of one for the whole step.
    animator->Update(2.0f);  // four more rounds of the looping clip
    EXPECT_EQ(listener->Count("IdleBeat"), beats + 4);
}

TEST_F(Animation, AClipReplacedUnderItsNameOrAStateGivenAnotherClipPosesAnew) {
    // Builds a looping clip with a single rotation key, so the pose is the same at any time and
    // shows which clip is in use.
    auto turn = [](float degrees) {
        return eng::Data::Parse(R"({"length": 1, "loop": true, "curves": [{"path": "Body",
            "property": "rotation", "keys": [{"time": 0, "value": )" +
                                    std::to_string(degrees) + "}]}]}",
                                "test");
    };
    eng::AnimationClip::Add("test_turn", turn(10));
    animator->AddState({"Turn", "test_turn", "", 1});
    animator->Play("Turn");
    animator->Update(0.1f);
    EXPECT_FLOAT_EQ(body->transform().localRotation(), 10);
    // Nothing is played or added to the animator in between, so the next Update has to notice by
    // itself that the clip behind the name has changed.
    eng::AnimationClip::Add("test_turn", turn(20));  // the same name, new keys
    animator->Update(0.1f);
    EXPECT_FLOAT_EQ(body->transform().localRotation(), 20);
    eng::AnimationClip::Add("test_turn_other", turn(30));
    animator->AddState({"Turn", "test_turn_other", "", 1});  // the playing state, another clip
    animator->Update(0.1f);
    EXPECT_FLOAT_EQ(body->transform().localRotation(), 30);
}

TEST_F(Animation, ColourAndSpriteKeysDriveTheSpriteRenderer) {
    // Placed below Body and not directly below the unit, so the clip has to reach a grandchild.
    Object* skin = scene.CreateObject("Skin", body);
    auto& sr = skin->AddComponent<eng::SpriteRenderer>();
    animator->AddState({"Hurt", "test_flash", "", 1});
    animator->Play("Hurt");
    animator->Update(0.1f);
    EXPECT_EQ(sr.spriteName(), "white");
    EXPECT_NEAR(sr.color().g, 0.75f, 1e-4);
    EXPECT_NEAR(sr.color().a, 0.75f, 1e-4);
    animator->Update(0.2f);
    EXPECT_EQ(sr.spriteName(), "disc");
    // 1.3 s in all. The state has no follower and its clip does not loop, so it finishes and stays
    // on its last keys.
    animator->Update(1.0f);  // holds the last pose
    EXPECT_TRUE(animator->finished());
    EXPECT_NEAR(sr.color().a, 0, 1e-5);
}

TEST_F(Animation, TemplatesDeclareTheControllerParametersAndTransitions) {
    eng::Assets::AddTemplate("AnimTplUnit", eng::Data::Parse(R"({
        "name": "Fighter",
        "children": [{"name": "Body"}],
        "components": [
          {"type": "Animator", "speed": 1.5, "defaultState": "Idle",
           "controller": [{"name": "Idle", "clip": "test_idle"},
                          {"name": "Attack", "clip": "test_attack", "next": "Idle", "speed": 2},
                          {"name": "Death", "clip": ""}],
           "parameters": {"dead": false, "combo": 0},
           "transitions": [{"from": "*", "to": "Death", "param": "dead", "equals": true},
                           {"from": "Idle", "to": "Attack", "param": "combo", "equals": 2}]}]})",
                                                             "test"));
    Object* o = scene.Instantiate("AnimTplUnit");
    auto* a = o->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->HasState("Attack"));
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_FLOAT_EQ(a->speed(), 1.5f);
    // The transition compares for equality: 2 leads from Idle to Attack at the next frame, without
    // a call to Play.
    a->SetInteger("combo", 2);
    Frames(1);
    EXPECT_EQ(a->currentState(), "Attack");
    a->SetInteger("combo", 0);
    // The "*" transition applies from whichever state is current, here Attack. Death has an empty
    // clip name, which is accepted.
    a->SetBool("dead", true);
    Frames(1);
    EXPECT_EQ(a->currentState(), "Death");

    eng::Assets::AddTemplate("AnimTplBad", eng::Data::Parse(R"({"components": [
          {"type": "Animator", "controller": [{"name": "Idle", "clip": "no_such_clip"}]}]})",
                                                            "test"));
    // The template itself is added without complaint; the unknown clip name is refused when an
    // object is made from it.
    EXPECT_THROW(scene.Instantiate("AnimTplBad"), eng::FieldError);
}
