// The skill entity's target list fed by a real range trigger, its binding and target tests.
#include "effects/entities/skill_entity.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/trigger_entity.hpp"
#include "core/balance_config.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/core/time.hpp"
#include "skills/skill_doubles.hpp"

namespace {

using skills_testing::SkillTest;
using skills_testing::TestPassive;

// Notes how many targets remain after every exit, so the end of a destroyed entity shows.
class RecordingEntity : public SkillEntity {
  public:
    // Shared so that a test can keep its own hold on the log and read it after the entity is gone.
    std::shared_ptr<std::vector<std::size_t>> afterExit =
        std::make_shared<std::vector<std::size_t>>();
    // The base class removes the target first, so the size noted is what remains after the exit.
    void OnEntityExit(BaseEntity* other) override {
        SkillEntity::OnEntityExit(other);
        afterExit->push_back(targets.size());
    }
};

class SkillEntityTest : public SkillTest {
  protected:
    SkillEntityTest() { eng::PhysicsLayers::Reload(); }

    // An entity at the origin with a 4 × 4 range trigger child.
    RecordingEntity& Field() {
        // The entity goes on the root before the trigger goes on the child, because the trigger
        // takes its entity from the parent. Nothing is bound here: owner and skill stay empty
        // until a test calls Bind.
        eng::Object* root = scene.CreateObject("field");
        auto& entity = root->AddComponent<RecordingEntity>();
        eng::Object* range = scene.CreateObject("Range", root);
        auto& box = range->AddComponent<eng::BoxCollider>();
        // Centred on the origin, the box reaches 2 to each side, so bodies placed at 1 are inside
        // it.
        box.SetSize({4, 4});
        box.SetTrigger(true);
        range->AddComponent<TriggerEntity>();
        return entity;
    }
    // A moving body with `colliders` boxes on its own object.
    template <class T>
    T& Body(T& component, eng::Vec2 at, int colliders) {
        eng::Object& o = component.object();
        o.transform().SetPosition({at.x, at.y, 0});
        auto& rb = o.AddComponent<eng::Rigidbody>();
        // Kinematic and without gravity, the body counts as moving for the trigger yet stays where
        // it was put.
        rb.SetBodyType(eng::Rigidbody::BodyType::Kinematic);
        rb.SetGravityScale(0);
        for (int i = 0; i < colliders; ++i)
            o.AddComponent<eng::BoxCollider>().SetSize({0.5f, 0.5f});
        return component;
    }
    Unit& Walker(int side, eng::Vec2 at, int colliders) {
        return Body(Fighter(side, at), at, colliders);
    }
    static eng::Collider* RangeOf(SkillEntity& e) {
        return e.object().FindChild("Range")->GetComponent<eng::BoxCollider>();
    }
};

TEST_F(SkillEntityTest, TheRangeChildTakesItsParentEntity) {
    RecordingEntity& field = Field();
    auto* trigger = field.object().FindChild("Range")->GetComponent<TriggerEntity>();
    EXPECT_EQ(trigger->entity.get(), &field);
    // With no state machine behind it, the trigger is neither an attack range nor an alert range
    // and simply reports to its entity.
    EXPECT_FALSE(trigger->fsm);
    EXPECT_FALSE(trigger->IsAttackRange());
    EXPECT_FALSE(trigger->IsAlertRange());
}

TEST_F(SkillEntityTest, AUnitWithTwoCollidersIsListedTwiceAndOneExitRemovesOne) {
    RecordingEntity& field = Field();
    Unit& twin = Walker(1, {1, 0}, 2);
    Unit& single = Walker(0, {-1, 0}, 1);
    Frames(1);
    // One entry for each collider: two from the twin and one from the single. Both sides are
    // listed, as the list does not filter by side; that is left to the target tests.
    ASSERT_EQ(field.targets.size(), 3u);
    EXPECT_EQ(std::count(field.targets.begin(), field.targets.end(), &twin), 2);
    EXPECT_EQ(std::count(field.targets.begin(), field.targets.end(), &single), 1);
    // Disabling a collider reports its exit at once, with no frame in between, and takes away one
    // of the twin's two entries.
    twin.object().GetComponents<eng::BoxCollider>()[0]->SetEnabled(false);
    ASSERT_EQ(field.targets.size(), 2u);
    EXPECT_EQ(std::count(field.targets.begin(), field.targets.end(), &twin), 1);
    // An exit of a unit that is not listed changes nothing.
    Unit& stranger = Fighter(1, {9, 9});
    field.OnEntityExit(&stranger);
    field.OnEntityExit(nullptr);
    EXPECT_EQ(field.targets.size(), 2u);
}

TEST_F(SkillEntityTest, OnlyMovingUnitsAreListed) {
    RecordingEntity& field = Field();
    // Fixed scenery that happens to carry a unit, and a moving entity that is no unit.
    Unit& scenery = Fighter(1, {1, 1});
    // It has a collider but is given no rigidbody, unlike the units made by Walker.
    scenery.object().AddComponent<eng::BoxCollider>().SetSize({0.5f, 0.5f});
    eng::Object* crate = scene.CreateObject("crate");
    // This one has the body and the collider, but it is a BaseEntity and not a Unit.
    Body(crate->AddComponent<BaseEntity>(), {-1, 1}, 1);
    Frames(1);
    EXPECT_TRUE(field.targets.empty());
}

TEST_F(SkillEntityTest, EveryWayOutEmptiesTheList) {
    enum class Way { DestroyEntity, DisableTrigger, DestroyUnit, DeactivateUnit };
    for (Way way :
         {Way::DestroyEntity, Way::DisableTrigger, Way::DestroyUnit, Way::DeactivateUnit}) {
        SCOPED_TRACE(static_cast<int>(way));
        RecordingEntity& field = Field();
        Unit& twin = Walker(1, {1, 0}, 2);
        Frames(1);
        ASSERT_EQ(field.targets.size(), 2u);
        // Taken before the switch, since one of the ways destroys the field and its own pointer
        // with it.
        auto log = field.afterExit;
        switch (way) {
            case Way::DestroyEntity:
                scene.Destroy(&field.object());
                break;
            case Way::DisableTrigger:
                RangeOf(field)->SetEnabled(false);
                break;
            case Way::DestroyUnit:
                scene.Destroy(&twin.object());
                break;
            case Way::DeactivateUnit:
                twin.object().SetActive(false);
                break;
        }
        Frames(1);
        // The two entries leave one after the other, so the log reads 1 and then 0 whichever way
        // out was taken.
        EXPECT_EQ(*log, (std::vector<std::size_t>{1, 0}));
        // After DestroyEntity the field reference is dead, so the list is read, and the field
        // destroyed, just for the other ways.
        if (way != Way::DestroyEntity) {
            EXPECT_TRUE(field.GetTargets().empty());
            scene.Destroy(&field.object());
        }
        if (way != Way::DestroyUnit) scene.Destroy(&twin.object());
        // Lets the destruction finish, so that no old box overlaps the field of the next round.
        Frames(1);
    }
}

TEST_F(SkillEntityTest, DestroyedUnitsDropOutWhenTheListIsRead) {
    RecordingEntity& field = Field();
    Unit& a = Fighter(1);
    Unit& b = Fighter(1);
    // Entered by hand and not through the trigger, so it is the reading of the list that has to
    // drop the destroyed unit.
    field.OnEntityEnter(&a);
    field.OnEntityEnter(&b);
    scene.Destroy(&a.object());
    Frames(1);
    ASSERT_EQ(field.GetTargets().size(), 1u);
    EXPECT_EQ(field.GetTargets()[0].get(), &b);
}

TEST_F(SkillEntityTest, BindingGivesTheOwnersSideAndTheTargetTestsFollowIt) {
    RecordingEntity& field = Field();
    Unit& owner = Fighter(1);
    auto skill = std::make_shared<TestPassive>();
    field.Bind(owner, skill);
    EXPECT_EQ(field.owner.get(), &owner);
    // The entity holds the skill weakly, so the local pointer is what keeps it alive here.
    EXPECT_EQ(field.skill.lock(), skill);
    EXPECT_EQ(field.GetPlayer(), owner.GetPlayer());

    Unit& foe = Fighter(0);
    Unit& ally = Fighter(1);
    Unit& shielded = Fighter(0);
    shielded.invincibleTime = 1;
    Unit& fallen = Fighter(0);
    fallen.attributes->hp = 0;
    struct Case {
        Unit* unit;
        bool validEnemy, enemy, otherSide;
    };
    // IsOtherSide compares sides alone, so the fallen foe still passes it. IsEnemy also turns away
    // the fallen, and a unit with invincible time left fails all three tests.
    const Case cases[] = {
        {&foe, true, true, true},
        {&ally, false, false, false},
        {&shielded, false, false, false},
        {&fallen, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit->name());
        EXPECT_EQ(field.IsValidEnemy(*c.unit), c.validEnemy);
        EXPECT_EQ(field.IsEnemy(*c.unit), c.enemy);
        EXPECT_EQ(field.IsOtherSide(*c.unit), c.otherSide);
    }
    // An owner held back hits nobody, though its enemies stay enemies.
    owner.isIgnore = true;
    EXPECT_FALSE(field.IsValidEnemy(foe));
    EXPECT_TRUE(field.IsEnemy(foe));

    EXPECT_FALSE(field.IsBattleUnit(foe));
    // Battle membership comes from the battle itself: the foe named here passes, the owner does
    // not.
    StartBattle(&foe);
    EXPECT_TRUE(field.IsBattleUnit(foe));
    EXPECT_FALSE(field.IsBattleUnit(owner));
}

TEST_F(SkillEntityTest, AnUnboundEntityKeepsItsTemplateSideAndPassesNoTest) {
    RecordingEntity& field = Field();
    field.defaultPlayerId = 2;
    Unit& foe = Fighter(0);
    // Without an owner the side comes from defaultPlayerId. The foe is of side 0 and the entity of
    // side 2, yet all three tests below fail, because they need a bound owner.
    EXPECT_EQ(field.GetPlayer(), PlayerRegistry::GetInstance().GetPlayers()[2].get());
    EXPECT_FALSE(field.IsValidEnemy(foe));
    EXPECT_FALSE(field.IsEnemy(foe));
    EXPECT_FALSE(field.IsOtherSide(foe));
}

TEST_F(SkillEntityTest, RealTimeRunsAtTheBattleSpeedOverGameTime) {
    eng::Time::timeScale = BalanceConfig::gameSpeed;
    Frames(1);
    // One frame is 1.8 / 60 = 0.03 game seconds. Dividing by the battle speed gives back 1/60 of a
    // real second.
    EXPECT_FLOAT_EQ(SkillEntity::GameDeltaTime(), 1.8f / 60);
    EXPECT_FLOAT_EQ(SkillEntity::RealDeltaTime(), 1.0f / 60);
}

}  // namespace
