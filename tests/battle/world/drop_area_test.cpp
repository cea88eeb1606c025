// The fall pit: who falls, what it costs, where they come back, and what the pit ignores.
#include "battle/world/drop_area.hpp"

#include <gtest/gtest.h>

#include "effects/entities/skill_entity.hpp"
#include "world_fixture.hpp"

namespace {

using world_testing::WorldTest;

// Hands colliders straight to the pit's OnTriggerEnter, without the physics pass, then steps
// frames to watch the unit come back. A fall takes its health and moves the unit to a drop point
// at once, while a whirl plays and the unit stays out of play for 2 s. The two usable drop points
// stand at x = 10 and x = 20 with y = 5, so a unit's position alone tells whether it was moved.
class DropAreaTest : public WorldTest {
  protected:
    DropAreaTest() {
        eng::Object* pit = scene.CreateObject("River");
        area = &pit->AddComponent<DropArea>();
        Frames(1);
    }
    // Whirls are scene roots, and one already marked for destruction is not counted, so the count
    // drops as soon as a whirl ends.
    int WhirlCount() const {
        int n = 0;
        for (eng::Object* o : scene.roots())
            if (o->name() == kWhirl && !o->IsDestroying()) ++n;
        return n;
    }
    bool AtADropPointButTheLast(const Unit& u) const {
        const float x = u.transform().position().x;
        return (x == 10.0f || x == 20.0f) && u.transform().position().y == 5.0f;
    }
    DropArea* area = nullptr;
};

struct FallCase {
    const char* name;
    bool boss;
    int hp;
    int hpAfter;
    bool comesBack;
};

// A fall costs 25 of 100 health: 30 leaves 5, while 20 runs out and the unit dies where it is,
// with no return. A boss is moved like the others but loses nothing.
TEST_F(DropAreaTest, FallTable) {
    const FallCase cases[] = {
        {"boss", true, 100, 100, true},
        {"wounded", false, 30, 5, true},
        {"weak", false, 20, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Unit& u = Body(1, 100, c.hp, c.name);
        if (c.boss) u.attributes->category = UnitCategory::Boss;
        // This spot is no drop point, so staying and being moved cannot be confused.
        u.transform().SetPosition({-7, -3, 0});
        area->OnTriggerEnter(ColliderOf(u));
        EXPECT_EQ(u.attributes->GetHp(), c.hpAfter);
        if (!c.comesBack) {
            EXPECT_TRUE(u.IsDead());
            EXPECT_EQ(u.transform().position().x, -7.0f) << "a unit that dies stays where it fell";
            EXPECT_TRUE(u.object().activeSelf());
            continue;
        }
        EXPECT_FALSE(u.object().activeSelf());
        EXPECT_EQ(u.transform().localScale().x, 0.0f);
        EXPECT_TRUE(AtADropPointButTheLast(u));
        EXPECT_EQ(WhirlCount(), 1);
        // 119 frames end just short of 2 s and two more pass it. The unit is active again at that
        // point but still growing from scale 0, which takes about another second.
        Frames(119);
        EXPECT_FALSE(u.object().activeSelf()) << "still out of play before 2 s";
        Frames(2);
        EXPECT_TRUE(u.object().activeSelf());
        EXPECT_EQ(WhirlCount(), 0);
        Frames(61);
        EXPECT_EQ(u.transform().localScale().x, 1.0f);
        EXPECT_EQ(u.transform().localScale().z, 0.0f);
    }
}

TEST_F(DropAreaTest, TheLastDropPointIsNeverUsed) {
    // One fall could miss the last point by luck, so thirty give a wrong choice many chances to
    // show.
    for (int i = 0; i < 30; ++i) {
        Unit& u = Body(1, 100, 100);
        area->OnTriggerEnter(ColliderOf(u));
        EXPECT_TRUE(AtADropPointButTheLast(u));
    }
}

TEST_F(DropAreaTest, WithoutDropPointsTheUnitStaysWhereItFell) {
    // With nowhere to send the unit, the pit neither moves it nor leaves it hidden.
    battle->dropPointsTr = nullptr;
    Unit& u = Body(1, 100, 100);
    u.transform().SetPosition({-7, -3, 0});
    area->OnTriggerEnter(ColliderOf(u));
    EXPECT_EQ(u.transform().position().x, -7.0f);
    Frames(200);
    EXPECT_TRUE(u.object().activeSelf());
}

TEST_F(DropAreaTest, TheHeroHidesOnlyItsSpriteAndComesBackInControlWithNoStates) {
    Unit& hero = Body(0, 100, 100, "hero");
    MakeHero(hero);
    battle->canControl = true;
    eng::Object* picture = &hero.sprite->object();
    // The sprite starts off centre so the return can be seen to set its x to 0 while its height is
    // kept.
    picture->transform().SetLocalPosition({0.7f, 0.2f, 0});
    area->OnTriggerEnter(ColliderOf(hero));
    EXPECT_TRUE(hero.object().activeSelf());
    EXPECT_FALSE(picture->activeSelf());
    EXPECT_FALSE(battle->canControl);
    EXPECT_EQ(hero.attributes->GetHp(), 75);
    // The walk is ordered during the fall, so an empty state machine afterwards shows that states
    // are cleared on return and not only on entry.
    hero.GetFSM()->WalkTo({500, 5, 0});
    ASSERT_FALSE(hero.GetFSM()->HasNoState());
    Frames(121);
    EXPECT_TRUE(picture->activeSelf());
    EXPECT_TRUE(battle->canControl);
    EXPECT_EQ(picture->transform().localPosition().x, 0.0f);
    EXPECT_EQ(picture->transform().localPosition().y, 0.2f);
    EXPECT_TRUE(hero.GetFSM()->HasNoState());
}

// The unit is walking as it falls in. Its old walk must be gone on return, and a new order must be
// accepted.
TEST_F(DropAreaTest, AComputerUnitKnockedInComesBackAbleToWalk) {
    Unit& u = Body(1, 100, 100);
    u.GetFSM()->WalkTo({500, 5, 0});
    area->OnTriggerEnter(ColliderOf(u));
    Frames(125);
    EXPECT_TRUE(u.GetFSM()->HasNoState());
    u.GetFSM()->WalkTo({-500, 5, 0});
    EXPECT_FALSE(u.GetFSM()->HasNoState());
}

// The areaDestroy flag alone decides whether the entity is destroyed, and neither case starts a
// whirl.
TEST_F(DropAreaTest, SkillEntitiesDieOnlyWhenMarked) {
    for (bool marked : {true, false}) {
        SCOPED_TRACE(marked);
        eng::Object* o = scene.CreateObject("blade wind");
        o->AddComponent<eng::Rigidbody>().SetGravityScale(0);
        auto& box = o->AddComponent<eng::BoxCollider>();
        o->AddComponent<SkillEntity>().areaDestroy = marked;
        Frames(1);
        area->OnTriggerEnter(&box);
        EXPECT_EQ(o->IsDestroying(), marked);
        EXPECT_EQ(WhirlCount(), 0);
    }
}

TEST_F(DropAreaTest, SceneryIsIgnored) {
    eng::Object* wall = scene.CreateObject("wall");
    auto& box = wall->AddComponent<eng::BoxCollider>();
    Unit& u = Body(1, 100, 100);
    // A static body makes even a unit count as scenery, just like the wall with no body at all.
    u.GetComponent<eng::Rigidbody>()->SetBodyType(eng::Rigidbody::BodyType::Static);
    Frames(1);
    area->OnTriggerEnter(&box);
    area->OnTriggerEnter(ColliderOf(u));
    EXPECT_TRUE(u.object().activeSelf());
    EXPECT_EQ(u.attributes->GetHp(), 100);
}

// Each fall keeps its own unit and whirl, so a second fall in the same frame must not replace the
// first one's pending return.
TEST_F(DropAreaTest, TwoFallsInOneFrameEachGetTheirOwnWhirlAndReturn) {
    Unit& a = Body(1, 100, 100, "a");
    Unit& b = Body(1, 100, 100, "b");
    area->OnTriggerEnter(ColliderOf(a));
    area->OnTriggerEnter(ColliderOf(b));
    EXPECT_EQ(WhirlCount(), 2);
    Frames(122);
    EXPECT_EQ(WhirlCount(), 0);
    EXPECT_TRUE(a.object().activeSelf());
    EXPECT_TRUE(b.object().activeSelf());
}

// The whirl grows from 0 during the 2 s of the fall and reaches its full scale of 2 only at the
// end, so it is measured at frame 119, before it is removed.
TEST_F(DropAreaTest, TheWhirlGrowsToItsTemplateHeight) {
    Unit& u = Body(1, 100, 100);
    area->OnTriggerEnter(ColliderOf(u));
    eng::Object* whirl = nullptr;
    for (eng::Object* o : scene.roots())
        if (o->name() == kWhirl) whirl = o;
    ASSERT_TRUE(whirl);
    EXPECT_EQ(whirl->transform().localScale().y, 0.0f);
    Frames(60);
    EXPECT_GT(whirl->transform().localScale().x, 0.5f);
    Frames(59);
    EXPECT_NEAR(whirl->transform().localScale().x, 2.0f, 1e-3);
    EXPECT_NEAR(whirl->transform().localScale().y, 2.0f, 1e-3);
}

TEST_F(DropAreaTest, AnEmptyWhirlSlotIsAnErrorNamingTheArea) {
    // The slot is emptied before the new area is created, as the effect is looked up on the area's
    // first frame and not at the first fall. The fixture's own area has already started and is not
    // affected.
    library->effects[DropArea::kFallEffect] = eng::TemplateRef{};
    scene.CreateObject("Chasm")->AddComponent<DropArea>();
    try {
        Frames(1);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Chasm"), std::string::npos) << e.what();
    }
}

}  // namespace
