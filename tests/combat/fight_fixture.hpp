#pragma once
// A battle map built in code for walking, AI and fight tests: map places with their ground
// lines under a battle controller, and walking units with a state machine and a brain.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_controller.hpp"
#include "battle/battle_fixture.hpp"
#include "battle/world/map_place.hpp"
#include "combat/ai/human_ai.hpp"
#include "combat/states/fsm.hpp"
#include "core/player.hpp"
#include "core/player_registry.hpp"
#include "core/unit.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"
#include "engine/physics/edge_collider.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/core/time.hpp"
#include "skills/active_skill.hpp"

namespace fight_testing {

// An active skill that notes when the brain tried it, and refuses (so it never runs).
class CountingSkill : public ActiveSkill {
  public:
    CountingSkill() {
        usesEnergy = false;
        usesSkillState = false;
        cooldownTime = 0;
    }
    std::vector<double> tries;
    std::vector<const Unit*> targetsTried;
    int ends = 0;
    bool accept = false;
    bool BeginCast(Unit* castTarget) override {
        tries.push_back(eng::Time::time);
        targetsTried.push_back(castTarget);
        return accept;
    }
    void EndCast() override {
        ++ends;
        ActiveSkill::EndCast();
    }
};

class FightTest : public battle_testing::BattleTest {
  protected:
    FightTest() : battle(MakeBattle()) {
        AddWalkerTemplate("FtWalker", "", "");
        // The controller records its places at its start; let that pass before the map is
        // laid out, so that BuildPlaces below is the only record of it.
        Frames(1);
    }

    // A top-level place whose ground line runs through the points (world coordinates).
    eng::Object* AddPlace(std::vector<eng::Vec2> points) {
        eng::Object* container = battle.placeTr.get();
        eng::Object* place =
            scene.CreateObject("Place" + std::to_string(container->children().size()), container);
        AddEdge(place, std::move(points));
        return place;
    }
    // The next sub-place in the chain of a top-level place.
    eng::Object* AddSubPlace(eng::Object* parent, std::vector<eng::Vec2> points) {
        eng::Object* subs = parent->FindChild(BattleController::kSubPlacesName);
        if (!subs) subs = scene.CreateObject(BattleController::kSubPlacesName, parent);
        eng::Object* place =
            scene.CreateObject("Sub" + std::to_string(subs->children().size()), subs);
        AddEdge(place, std::move(points));
        return place;
    }
    // Records every place; call once the map is laid out.
    void BuildPlaces() {
        battle.BuildPlaces();
        eng::PhysicsWorld::Of(scene).Sync();
    }
    MapPlace& Top(int i) { return *battle.plcInfoList.at(std::size_t(i)); }
    MapPlace& Sub(int top, int i) { return *Top(top).subPlaces.at(std::size_t(i)); }

    // A walking unit with its feet at the point, on a side, with a fresh record.
    Unit& Walker(eng::Vec2 at, int side, int moveSpeed = 100, bool fly = false,
                 const char* templ = "FtWalker") {
        eng::Object* o = scene.Instantiate(templ, {at.x, at.y, 0}, 0, battle.unitTr.get());
        Unit& u = *o->GetComponent<Unit>();
        u.isFly = fly;
        u.defaultPlayerId = side;
        auto record = std::make_shared<UnitAttributes>();
        record->SetBaseStats(100, 10, 0, 0, 0, 0, moveSpeed);
        u.SetAttributes(record);
        return u;
    }
    static FSM& Fsm(Unit& u) { return *u.GetFSM(); }
    static HumanAI& Ai(Unit& u) { return *u.GetComponent<HumanAI>(); }
    // Sets the hit points to a share of the maximum.
    static void SetHpPercent(Unit& u, int percent) {
        UnitAttributes& a = *u.attributes;
        a.AddHp(-a.GetMaxHp());
        a.AddHp(a.GetMaxHp() * percent / 100);
    }

    BattleController& battle;

    // A walking unit's template: feet at the object's position (the capsule stands on it),
    // range children by the names the unit looks for, and extra fields for its Unit and
    // HumanAI components (each a JSON member list starting with a comma, or empty).
    static void AddWalkerTemplate(const std::string& name, const std::string& unitFields,
                                  const std::string& aiFields) {
        std::string walker = R"({"name": "Walker",
            "layer": "Unit",
            "components": [
                {"type": "Rigidbody", "fixedRotation": true},
                {"type": "BoxCollider", "size": [1, 2], "offset": [0, 1], "isTrigger": true},
                {"type": "Animator", "controller": [
                    {"name": "Idle", "clip": "test_idle"},
                    {"name": "Walk", "clip": "test_idle"}]},
                {"type": "Unit", "body": "Body", "animator": "."@UNIT@},
                {"type": "FSM"},
                {"type": "HumanAI"@AI@}],
            "children": [
                {"name": "Body"},
                {"name": "Physics", "layer": "Unit", "components": [
                    {"type": "CapsuleCollider", "size": [1, 2], "offset": [0, 1]}]},
                {"name": "@ALERT@", "layer": "Trigger", "components": [
                    {"type": "BoxCollider", "size": [6, 3], "isTrigger": true}]},
                {"name": "@ATTACK@", "layer": "Trigger", "components": [
                    {"type": "BoxCollider", "size": [4, 2], "offset": [0, 1],
                     "isTrigger": true}]}]})";
        Replace(walker, "@ALERT@", Unit::kAlertChild);
        Replace(walker, "@ATTACK@", Unit::kAttackChild);
        Replace(walker, "@UNIT@", unitFields);
        Replace(walker, "@AI@", aiFields);
        eng::Assets::AddTemplate(name, eng::Data::Parse(walker, "fight_fixture"));
    }
    static void Replace(std::string& text, const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at))
            text.replace(at, from.size(), to);
    }

  private:
    void AddEdge(eng::Object* place, std::vector<eng::Vec2> points) {
        eng::Object* edge = scene.CreateObject(BattleController::kEdgeChildName, place);
        edge->AddComponent<eng::EdgeCollider>().SetPoints(std::move(points));
    }
};

}  // namespace fight_testing
