/*
 * Spawns entities from small JSON templates and checks how they play actions, turn, measure
 * themselves, carry effects, find the ground and switch their physics. The fixture's constructor
 * registers the shared templates, which has to happen before Spawn can use them. Calls such as
 * PlayAction or SetFaceLeft show their result at once, while following, shrinking and expiry of
 * effects need Frames to step the scene. Effects also need a started battle, and the place lookup
 * needs the controller's placeMap, which is filled from placeTr on the next frame.
 */
#include "core/base_entity.hpp"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <vector>

#include "battle/battle_controller.hpp"
#include "battle/world/map_place.hpp"
#include "combat/states/fsm.hpp"
#include "core/message_bus.hpp"
#include "core/unit.hpp"
#include "core_fixture.hpp"
#include "engine/animation/animation_clip.hpp"
#include "engine/animation/animator.hpp"
#include "engine/core/assets.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/edge_collider.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/sprite_renderer.hpp"

using eng::Object;
using eng::Vec2;
using eng::Vec3;

namespace {

eng::Data Json(const char* text) {
    return eng::Data::Parse(text, "base entity test");
}

// Compares each axis on its own with a tolerance of 1e-4. A failure is reported at these lines and
// not at the caller's, so the text in what is the way to tell which check broke.
void ExpectVec(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

struct DeathListener : eng::Lifetime {
    std::vector<BaseEntity*> dead;
    void On(MessageKind kind, const std::any& obj) {
        // The kind is tested before the cast because any_cast wants the exact type: a payload
        // holding another pointer type, even one to a derived class, would throw bad_any_cast.
        if (kind == MessageKind::EntityDead) dead.push_back(std::any_cast<BaseEntity*>(obj));
    }
};

class BaseEntityTest : public core_testing::CoreTest {
  protected:
    BaseEntityTest() {
        const char* clip = R"({"length": 1, "loop": true})";
        eng::AnimationClip::Add("bet_idle", Json(clip));
        eng::AnimationClip::Add("bet_attack", Json(clip));
        eng::AnimationClip::Add("bet_death", Json(R"({"length": 1})"));
        // The uneven body scale (2, 3, 1) shows which axes a turn touches. The animator has no
        // state for Spell, which the case of the missing state relies on.
        eng::Assets::AddTemplate("BeTActor", Json(R"({"name": "Actor",
            "components": [{"type": "BaseEntity", "animator": "Anim", "body": "Body"}],
            "children": [{"name": "Body", "scale": [2, 3, 1]},
                         {"name": "Anim", "components": [{"type": "Animator", "controller": [
                             {"name": "Idle", "clip": "bet_idle"},
                             {"name": "Attack", "clip": "bet_attack"},
                             {"name": "Death", "clip": "bet_death"}]}]}]})"));
        // A unit four units tall (its box is 2 high, counted twice), facing left.
        eng::Assets::AddTemplate("BeTUnit", Json(R"({"name": "Fighter",
            "components": [{"type": "BoxCollider", "size": [1, 2], "isTrigger": true},
                           {"type": "Unit", "body": "Body"}],
            "children": [{"name": "Body"}]})"));
        // The capsule is 1 wide, so its edges lie 0.5 to either side of the centre; the expected
        // points of the ground cases are worked out from that. Its layer, Unit, is the one the
        // terrain switch must return to.
        eng::Assets::AddTemplate("BeTWalker", Json(R"({"name": "Walker",
            "components": [{"type": "BaseEntity"}],
            "children": [{"name": "Physics", "layer": "Unit",
                          "components": [{"type": "CapsuleCollider", "size": [1, 2]}]}]})"));
        // The x scale of 2 keeps that axis apart from the others when mirroring or shrinking is
        // checked.
        eng::Assets::AddTemplate("BeTSpark", Json(R"({"name": "Spark", "scale": [2, 1, 1]})"));
        eng::Assets::AddTemplate("BeTBurst", Json(R"({"name": "Burst", "scale": [2, 1, 1],
            "components": [{"type": "ParticleEmitter"}]})"));
    }

    // The template must carry a T, since the component is dereferenced straight away. Use
    // Spawn<Unit> for BeTUnit when the test needs Unit's own members.
    template <class T = BaseEntity>
    T& Spawn(const char* templ, Vec3 at = {}) {
        return *scene.Instantiate(templ, at)->GetComponent<T>();
    }

    // A place object under the container with its ground line.
    Object* AddPlace(Object* container, const char* name, std::vector<Vec2> points) {
        Object* place = scene.CreateObject(name, container);
        Object* edge = scene.CreateObject("Edge", place);
        edge->AddComponent<eng::EdgeCollider>().SetPoints(std::move(points));
        // Returns the line's object and not the place, because placeMap is keyed by the object
        // that holds the collider.
        return edge;
    }
};

// ------------------------------------------------------------------------------ actions

TEST_F(BaseEntityTest, PlayActionFollowsTheHeldActionAndTheDeathRules) {
    using Setup = std::function<void(BaseEntity&)>;
    struct Case {
        const char* name;
        Setup setup;
        ActionType action;
        bool force;
        ActionType expectAction;
        // Can differ from the action: in the Spell case currentAction becomes Spell while the
        // animator stays in Attack and its time runs on.
        const char* expectState;
        // True when the state time is back at 0 right after the call, false when it is still what
        // it was just before.
        bool expectRestart;
    };
    // The ten frames bring the state time above 0; without them a restart and a state left alone
    // would look the same.
    auto attacking = [this](BaseEntity& e) {
        e.PlayAction(ActionType::Attack);
        Frames(10);
    };
    const Case cases[] = {
        {"same action, not forced", attacking, ActionType::Attack, false, ActionType::Attack,
         "Attack", false},
        {"same action, forced", attacking, ActionType::Attack, true, ActionType::Attack, "Attack",
         true},
        {"another action", attacking, ActionType::Idle, false, ActionType::Idle, "Idle", true},
        {"held action blocks even forced",
         [this](BaseEntity& e) {
             // SetAction holds the action, so that even a forced PlayAction is refused until
             // ClearAction. The attacking setup uses PlayAction, which holds nothing.
             e.SetAction(ActionType::Attack);
             Frames(10);
         },
         ActionType::Idle, true, ActionType::Attack, "Attack", false},
        {"released action plays on",
         [this](BaseEntity& e) {
             e.SetAction(ActionType::Attack);
             Frames(10);
             e.ClearAction();
         },
         ActionType::Idle, false, ActionType::Idle, "Idle", true},
        {"after death only the animator comes back",
         [this](BaseEntity& e) {
             e.PlayAction(ActionType::Death);
             Frames(10);
             // Switched off by hand so that the call has something to bring back: the animator
             // must be enabled again, still in Death and at the same time.
             e.animator->SetEnabled(false);
         },
         ActionType::Idle, true, ActionType::Death, "Death", false},
        {"missing state still sets the action", attacking, ActionType::Spell, false,
         ActionType::Spell, "Attack", false},
    };
    for (const Case& c : cases) {
        BaseEntity& e = Spawn("BeTActor");
        eng::Animator& anim = *e.animator;
        c.setup(e);
        // Read after the setup with no frame before the call, so an untouched state must show
        // exactly this time.
        float before = anim.stateTime();
        e.PlayAction(c.action, c.force);
        EXPECT_EQ(e.currentAction, c.expectAction) << c.name;
        EXPECT_EQ(anim.currentState(), c.expectState) << c.name;
        EXPECT_TRUE(anim.enabled()) << c.name;
        EXPECT_FLOAT_EQ(anim.stateTime(), c.expectRestart ? 0.0f : before) << c.name;
        // Guards the test itself: with a time of 0 before the call, the restart check could not
        // fail.
        EXPECT_GT(before, 0) << c.name;
        scene.Destroy(&e.object());
    }
}

TEST_F(BaseEntityTest, FacingMirrorsTheBodyOnlyWhenItChanges) {
    BaseEntity& e = Spawn("BeTActor");
    Object& body = *e.body;
    // Facing left already: nothing changes, not even the depth scale.
    e.SetFaceLeft(true);
    EXPECT_EQ(e.faceX, -1);
    ExpectVec(body.transform().localScale(), {2, 3, 1}, "left again");
    // A turn flips the sign of x and sets z to 0, so (2, 3, 1) becomes (-2, 3, 0). The old z does
    // not return: facing left again gives (2, 3, 0).
    e.SetFaceLeft(false);
    EXPECT_EQ(e.faceX, 1);
    ExpectVec(body.transform().localScale(), {-2, 3, 0}, "turned right");
    e.SetFaceLeft(false);
    ExpectVec(body.transform().localScale(), {-2, 3, 0}, "right again");
    e.SetFaceLeft(true);
    ExpectVec(body.transform().localScale(), {2, 3, 0}, "back left");
}

TEST_F(BaseEntityTest, TemplateFacingRightStartsTurned) {
    eng::Assets::AddTemplate("BeTRightFacer", Json(R"({"name": "Right",
        "components": [{"type": "BaseEntity", "body": "Body", "faceLeft": false}],
        "children": [{"name": "Body"}]})"));
    // The template's facing goes through the same turn as SetFaceLeft(false), before any frame has
    // run: the body's scale (1, 1, 1) is already (-1, 1, 0).
    BaseEntity& e = Spawn("BeTRightFacer");
    EXPECT_EQ(e.faceX, 1);
    ExpectVec(e.body->transform().localScale(), {-1, 1, 0}, "template facing");
}

// ------------------------------------------------------------------------------ sizes

TEST_F(BaseEntityTest, SizesComeFromTheBoxesAndThePicture) {
    eng::Assets::AddTemplate("BeTBare", Json(R"({"name": "Bare",
        "components": [{"type": "BaseEntity"}]})"));
    // The negative x scale separates the two widths: GetWidth takes its absolute value,
    // GetSpriteWidth keeps the sign.
    eng::Assets::AddTemplate("BeTBoxed", Json(R"({"name": "Boxed", "scale": [-2, 3, 1],
        "components": [{"type": "BoxCollider", "size": [1.5, 2]}, {"type": "BaseEntity"}]})"));
    eng::Assets::AddTemplate("BeTPictured", Json(R"({"name": "Pictured", "scale": [2, 3, 1],
        "components": [{"type": "BaseEntity", "sprite": "Pic", "boxCollider": "Top"}],
        "children": [{"name": "Pic", "scale": [1, 0.5, 1], "components": [
                          {"type": "SpriteRenderer", "sprite": "test_square"}]},
                     {"name": "Top", "components": [
                          {"type": "BoxCollider", "size": [1, 4], "offset": [0, 1]}]}]})"));

    BaseEntity& bare = Spawn("BeTBare");
    // With neither box nor picture the width falls back to 1, while the height and the sprite
    // width are 0.
    EXPECT_FLOAT_EQ(bare.GetWidth(), 1);
    EXPECT_FLOAT_EQ(bare.GetHeight(), 0);
    EXPECT_FLOAT_EQ(bare.GetSpriteWidth(), 0);

    BaseEntity& boxed = Spawn("BeTBoxed");
    EXPECT_FLOAT_EQ(boxed.GetWidth(), 3);         // 1.5 × |−2|
    EXPECT_FLOAT_EQ(boxed.GetSpriteWidth(), -6);  // twice the box, signed scale
    EXPECT_FLOAT_EQ(boxed.GetHeight(), 12);       // twice the box × 3

    BaseEntity& pictured = Spawn("BeTPictured");
    // Read from the loaded sprite, so the expectations hold whatever size the test picture has.
    float pictureWidth = pictured.sprite->size().x;
    ASSERT_GT(pictureWidth, 0);
    EXPECT_FLOAT_EQ(pictured.GetSpriteWidth(), pictureWidth * 2);
    // The height box wins over the picture: (4 + 1) × 0.5 × 3.
    EXPECT_FLOAT_EQ(pictured.GetHeight(), 7.5f);
    // Without the height box the picture decides: its own height, times 0.5 from the Pic child,
    // times 3 from the root.
    pictured.boxCollider = nullptr;
    EXPECT_FLOAT_EQ(pictured.GetHeight(), pictured.sprite->size().y * 0.5f * 3);
}

// ------------------------------------------------------------------------------ effects

TEST_F(BaseEntityTest, EffectOnAUnitIsPlacedMirroredAndFollowsWithItsDepthShift) {
    StartBattle(nullptr);
    // Its height of 4 is what the numbers below rest on: a centred effect is raised by 2.
    Unit& u = Spawn<Unit>("BeTUnit", {10, 5, 2});
    u.SetFaceLeft(false);

    // After the template come the lifetime in seconds, the offset, whether to add half the height,
    // whether to follow, and how a still effect behaves (0 shrinks it, 1 shakes it).
    Object* centred = u.SpawnEffect("BeTSpark", 1, {1, 0, 0}, true, true, 2);
    Object* low = u.SpawnEffect("BeTSpark", 1, {0, 1, 0}, false, true, 2);
    Object* still = u.SpawnEffect("BeTSpark", 1, {0, 1, 0}, false, false, 2);
    ASSERT_EQ(u.trackedEffects.size(), 3u);
    // Facing right mirrors following effects in all three axes; a still one keeps its scale.
    ExpectVec(centred->transform().localScale(), {-2, -1, -1}, "mirrored");
    ExpectVec(still->transform().localScale(), {2, 1, 1}, "not mirrored");
    // Offset and half the height (4) at spawn.
    ExpectVec(centred->transform().position(), {11, 7, 2}, "centred spawn");
    ExpectVec(low->transform().position(), {10, 6, 2}, "plain spawn");

    u.transform().SetPosition({20, 0, 3});
    // The depth shift comes with the follow step, not at spawn. From the unit's new depth of 3 the
    // centred effect goes to 3 - 2 = 1 and the plain one to 3 - 5 = -2, while the still one keeps
    // the place where it was spawned.
    Frames(1);
    ExpectVec(centred->transform().position(), {21, 2, 1}, "centred follows, depth - h/2");
    ExpectVec(low->transform().position(), {20, 1, -2}, "plain follows, depth - 5");
    ExpectVec(still->transform().position(), {10, 6, 2}, "still stays");

    // Facing left leaves a following effect's scale as it is.
    u.SetFaceLeft(true);
    Object* leftFx = u.SpawnEffect("BeTSpark", 1, {}, false, true, 2);
    ExpectVec(leftFx->transform().localScale(), {2, 1, 1}, "facing left");
}

TEST_F(BaseEntityTest, EffectOnAnotherEntityStartsOnItAndTakesTheOffsetOnTheFollowStep) {
    StartBattle(nullptr);
    BaseEntity& e = Spawn("BeTActor", {3, 4, 2});
    e.SetFaceLeft(false);
    Object* fx = e.SpawnEffect("BeTSpark", 1, {1, 2, 0}, false, true, 2);
    // Not a unit: no offset, no mirroring at spawn.
    ExpectVec(fx->transform().position(), {3, 4, 2}, "spawn");
    ExpectVec(fx->transform().localScale(), {2, 1, 1}, "scale");
    // The first follow step adds what the spawn left out: (3, 4, 2) plus the offset (1, 2, 0),
    // with 5 taken off the depth, is (4, 6, -3).
    Frames(1);
    ExpectVec(fx->transform().position(), {4, 6, -3}, "after one frame");
}

TEST_F(BaseEntityTest, TwoEffectsOfOneTemplateGoSeparatelyAfterTheirTime) {
    StartBattle(nullptr);
    Unit& u = Spawn<Unit>("BeTUnit");
    // Handles and not raw pointers, since the objects are destroyed during the test and a handle
    // then tests false.
    eng::Handle<Object> first = u.SpawnEffect("BeTSpark", 0.5f, {}, false, true, 2);
    eng::Handle<Object> second = u.SpawnEffect("BeTSpark", 1.0f, {}, false, true, 2);
    // At 60 frames a second the first effect lives 30 frames and the second 60. The checks fall at
    // 25, 35 and 65 frames, clear of both limits.
    Frames(25);
    EXPECT_TRUE(first && second);
    Frames(10);  // past 0.5 s
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    ASSERT_EQ(u.trackedEffects.size(), 1u);
    // The entry is removed by its object and not by its template, or the first effect's end could
    // drop the second one from the list.
    EXPECT_EQ(u.trackedEffects[0].object.get(), second.get());
    Frames(30);  // past 1 s
    EXPECT_FALSE(second);
    EXPECT_TRUE(u.trackedEffects.empty());
}

TEST_F(BaseEntityTest, EffectIsRemovedAfterItsTimeEvenWhenTheEntityIsGone) {
    StartBattle(nullptr);
    BaseEntity& e = Spawn("BeTActor");
    eng::Handle<Object> fx = e.SpawnEffect("BeTSpark", 0.5f, {}, false, true, 2);
    // The entity goes first, so the effect's countdown cannot depend on it. After 5 frames the
    // effect is still there; after 35 its 30 are over.
    scene.Destroy(&e.object());
    Frames(5);
    ASSERT_TRUE(fx);  // outlives its entity until its time is up
    Frames(30);
    EXPECT_FALSE(fx);
}

TEST_F(BaseEntityTest, StillEffectsShrinkOrShakeAndSelfAnimatedOnesAreLeftAlone) {
    StartBattle(nullptr);
    BaseEntity& e = Spawn("BeTActor");
    Object* shrinking = e.SpawnEffect("BeTSpark", 1, {}, false, false, 0);
    Object* shaking = e.SpawnEffect("BeTSpark", 1, {}, false, false, 1);
    // Asks for shrinking like the first one, but its template has a ParticleEmitter, and that
    // makes the effect keep its scale.
    Object* burst = e.SpawnEffect("BeTBurst", 1, {}, false, false, 0);
    // Half of the one second lifetime: the shrinking effect must have dropped from 2 to below 1.5
    // by now and is not yet removed.
    Frames(30);
    EXPECT_LT(shrinking->transform().localScale().x, 1.5f);
    EXPECT_NE(shaking->transform().localScale(), (Vec3{2, 1, 1}));
    ExpectVec(burst->transform().localScale(), {2, 1, 1}, "particles keep their scale");
}

TEST_F(BaseEntityTest, EffectNeedsATemplateAndABattleController) {
    BaseEntity& e = Spawn("BeTActor");
    // No battle is running here, so the null result shows that the empty template is checked
    // before the controller is asked for. With a real template the same call throws, and it leaves
    // nothing in trackedEffects.
    EXPECT_EQ(e.SpawnEffect({}, 1, {}, false, false, 0), nullptr);
    EXPECT_THROW(e.SpawnEffect("BeTSpark", 1, {}, false, false, 0), std::logic_error);
    EXPECT_TRUE(e.trackedEffects.empty());
}

// ------------------------------------------------------------------------------ ground

TEST_F(BaseEntityTest, GroundRaysTryCentreThenLeftThenRightEdgeThenFarBelow) {
    // Two ground lines with a narrow gap at x = 0 (narrower than the walker's half width),
    // a third far below.
    Object* container = scene.CreateObject("Places");
    // The right line lies 1 lower than the left one, so the height of the ground point also tells
    // which line was hit.
    const Object* left = AddPlace(container, "Left", {{-10, 0}, {-0.1f, 0}});
    const Object* right = AddPlace(container, "Right", {{0.1f, -1}, {10, -1}});
    AddPlace(container, "Deep", {{-50, -40}, {50, -40}});
    auto& bc = StartBattle(nullptr);
    // Set before the frame below, on which the controller collects the places in the order of the
    // container's children: Left is 0, Right 1, Deep 2.
    bc.placeTr = container;
    Frames(1);
    ASSERT_EQ(bc.plcInfoList.size(), 3u);
    ASSERT_EQ(bc.placeMap.at(left), bc.GetPlace(0));
    ASSERT_EQ(bc.placeMap.at(right), bc.GetPlace(1));

    struct Case {
        const char* name;
        Vec3 at;
        int place;  // -1: none
        // A hit comes back with z 0 although the walker stands at z 7. With no hit the walker's
        // own position comes back, z included.
        Vec3 ground;
    };
    // At x 0.3 the left edge, at -0.2, is over the left line, yet the centre finds the right one
    // first. At x 0 the centre falls into the gap and the left edge, at -0.5, decides. At 5 up
    // over the gap the short rays reach nothing and the long one, from the centre, passes between
    // the lines down to -40.
    const Case cases[] = {
        {"centre over the left line", {-5, 1, 7}, 0, {-5, 0, 0}},
        {"centre wins over an edge", {0.3f, 1, 7}, 1, {0.3f, -1, 0}},
        {"left edge before right edge", {0, 1, 7}, 0, {-0.5f, 0, 0}},
        {"left edge past the right end", {10.3f, 1, 7}, 1, {9.8f, -1, 0}},
        {"right edge past the left end", {-10.3f, 1, 7}, 0, {-9.8f, 0, 0}},
        {"too high for the short rays", {-5, 3.5f, 7}, 0, {-5, 0, 0}},
        {"over the gap, too high", {0, 5, 7}, 2, {0, -40, 0}},
        {"nothing below", {100, 1, 7}, -1, {100, 1, 7}},
    };
    BaseEntity& walker = Spawn("BeTWalker");
    for (const Case& c : cases) {
        // One walker serves all cases and no frame runs in between, so both lookups must work from
        // the position just set.
        walker.transform().SetPosition(c.at);
        MapPlace* place = walker.FindPlaceBelow();
        EXPECT_EQ(place, c.place < 0 ? nullptr : bc.GetPlace(c.place)) << c.name;
        ExpectVec(walker.GetGroundPoint(), c.ground, c.name);
    }
}

TEST_F(BaseEntityTest, GroundPointWithoutPhysicsIsThePositionAndAnUnmappedGroundIsAnError) {
    Object* stray = scene.CreateObject("StrayGround");
    // On the Ground layer, so the rays hit it, but not under any placeTr, so placeMap has no entry
    // for it.
    stray->SetLayer(eng::Layers::FromName("Ground"));
    stray->AddComponent<eng::EdgeCollider>().SetPoints({{-5, 0}, {5, 0}});
    StartBattle(nullptr);
    Frames(1);
    BaseEntity& bare = Spawn("BeTActor", {1, 1, 4});
    // There is ground right below at y 0, but without a physics child no ray finds it and the
    // position comes back as it is.
    ExpectVec(bare.GetGroundPoint(), {1, 1, 4}, "no physics child");
    BaseEntity& walker = Spawn("BeTWalker", {1, 1, 0});
    // The ground point needs only the hit; FindPlaceBelow has to look the hit up in the map as
    // well, and fails on it.
    ExpectVec(walker.GetGroundPoint(), {1, 0, 0}, "stray ground");
    try {
        walker.FindPlaceBelow();
        ADD_FAILURE() << "an unmapped ground line was accepted";
    } catch (const std::out_of_range& e) {
        // The error must name the ground object, which the message of a plain failed map lookup
        // would not do.
        EXPECT_NE(std::string(e.what()).find("StrayGround"), std::string::npos) << e.what();
    }
}

// ------------------------------------------------------------------------------ physics

TEST_F(BaseEntityTest, IgnoreTerrainPicksTheLayerOfTheBattleUnitsSide) {
    Unit& hero = MakeUnit(0, "hero");
    StartBattle(&hero);
    BaseEntity& bare = Spawn("BeTActor");
    bare.SetIgnoreTerrain(true);
    EXPECT_FALSE(bare.isIgnoreTRN);  // no physics child, nothing stored

    BaseEntity& friendly = Spawn("BeTWalker");
    // The side is judged against the battle unit: hero is player 0, so this walker gets the
    // player's layer and the one of player 1 gets the other.
    friendly.defaultPlayerId = 0;
    BaseEntity& foe = Spawn("BeTWalker");
    foe.defaultPlayerId = 1;
    const int unitLayer = eng::Layers::FromName("Unit");
    // The layer the template gave the Physics child is kept in defaultLayer, and switching the
    // terrain back on restores it from there.
    ASSERT_EQ(friendly.defaultLayer, unitLayer);
    friendly.SetIgnoreTerrain(true);
    foe.SetIgnoreTerrain(true);
    EXPECT_TRUE(friendly.isIgnoreTRN);
    EXPECT_EQ(friendly.phyObj->layer(), eng::Layers::FromName("IgnoreTerrainPlayer"));
    EXPECT_EQ(foe.phyObj->layer(), eng::Layers::FromName("IgnoreTerrainOther"));
    friendly.SetIgnoreTerrain(false);
    EXPECT_FALSE(friendly.isIgnoreTRN);
    EXPECT_EQ(friendly.phyObj->layer(), unitLayer);
}

TEST_F(BaseEntityTest, PhysicsSwitchesTouchTheCapsuleAndTheBody) {
    eng::Assets::AddTemplate("BeTBody", Json(R"({"name": "Body2d",
        "components": [{"type": "Rigidbody"}, {"type": "BaseEntity"}],
        "children": [{"name": "Physics", "components": [{"type": "CapsuleCollider"}]}]})"));
    BaseEntity& e = Spawn("BeTBody");
    // The template's BaseEntity names neither part: the body on the root and the capsule on the
    // Physics child are found without being listed.
    ASSERT_TRUE(e.rb && e.phyCollider);
    e.SetPhysicsEnabled(false);
    EXPECT_FALSE(e.phyCollider->enabled());
    EXPECT_EQ(e.rb->bodyType(), eng::Rigidbody::BodyType::Static);
    e.SetPhysicsEnabled(true);
    EXPECT_TRUE(e.phyCollider->enabled());
    EXPECT_EQ(e.rb->bodyType(), eng::Rigidbody::BodyType::Dynamic);
    // Leaves the body Kinematic, unlike SetPhysicsEnabled(false), which makes it Static and
    // switches the capsule off too.
    e.SetDynamic(false);
    EXPECT_EQ(e.rb->bodyType(), eng::Rigidbody::BodyType::Kinematic);
}

// ------------------------------------------------------------------------------ misc

TEST_F(BaseEntityTest, StateMachineIsLookedUpUntilFoundAndDeathIsAnnounced) {
    BaseEntity& e = Spawn("BeTActor");
    // A lookup that finds nothing must not be remembered, or the FSM added on the next line would
    // stay unseen.
    EXPECT_EQ(e.GetFSM(), nullptr);
    FSM& fsm = e.object().AddComponent<FSM>();
    EXPECT_EQ(e.GetFSM(), &fsm);

    DeathListener listener;
    // Must be added before NotifyDead, as the test runs no frame and expects the message to have
    // arrived when the call returns.
    MessageBus::GetInstance().AddListener(MessageDelegate::Of<&DeathListener::On>(&listener));
    e.NotifyDead(nullptr);
    ASSERT_EQ(listener.dead.size(), 1u);
    EXPECT_EQ(listener.dead[0], &e);
    // The bus is a singleton and the listener a local object, so it is taken off before it goes
    // out of scope.
    MessageBus::GetInstance().RemoveListener(MessageDelegate::Of<&DeathListener::On>(&listener));
}

}  // namespace
