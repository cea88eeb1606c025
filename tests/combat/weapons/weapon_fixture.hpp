#pragma once
// Armed units on a battle: an owner with its weapon in the holder, root, intermediate and
// weapon objects a unit template carries, with the weapon's own animator and range trigger,
// and plain targets. Units are kinematic: they stand where they are put, and a test moves them
// in and out of ranges by hand. Everything else (animator, physics, triggers) is the real one.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/battle_controller.hpp"
#include "battle/battle_fixture.hpp"
#include "combat/states/fsm.hpp"
#include "combat/weapons/weapon.hpp"
#include "core/unit.hpp"
#include "core/unit_attributes.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/physics/physics_world.hpp"

namespace weapon_testing {

inline void Replace(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

class WeaponTest : public battle_testing::BattleTest {
  protected:
    WeaponTest() : battle(MakeBattle()) {
        AddOwnerTemplate("WtSword", "Weapon", "wp_jian_attack", "");
        AddTargetTemplate("WtTarget", R"({"type": "BoxCollider", "size": [1, 2], "offset": [0, 1],
                                          "isTrigger": true})");
        // Two boxes side by side on the unit's own object, 0.2 apart.
        AddTargetTemplate("WtTwin", R"({"type": "BoxCollider", "size": [1, 2],
                                        "offset": [-0.6, 1], "isTrigger": true},
                                       {"type": "BoxCollider", "size": [1, 2], "offset": [0.6, 1],
                                        "isTrigger": true})");
        Frames(1);
    }

    // An armed owner's template: the weapon component `kind` with extra `fields` (a JSON member
    // list starting with a comma, or empty), whose attack state plays `clip`. The weapon's
    // range is 8 wide and 3 tall around the holder, which rests 1.5 above the feet; like the
    // shipped weapons, it rides the weapon's own kinematic body.
    static void AddOwnerTemplate(const std::string& name, const std::string& kind,
                                 const std::string& clip, const std::string& fields,
                                 const std::string& extraChildren = "") {
        std::string t = R"({"name": "Owner", "layer": "Unit",
          "components": [
            {"type": "Rigidbody", "bodyType": "Kinematic", "fixedRotation": true},
            {"type": "BoxCollider", "size": [1, 2], "offset": [0, 1], "isTrigger": true},
            {"type": "Animator", "controller": [
              {"name": "Idle", "clip": "test_idle"},
              {"name": "Control", "clip": "unit_control"}]},
            {"type": "Unit", "body": "Body", "animator": ".", "weapon": "Holder/Root/Mid/Blade",
             "mountPos": "Body/Mount", "mountPos2": "Body/Mount2"},
            {"type": "FSM"}],
          "children": [
            {"name": "Body", "children": [
              {"name": "Mount", "position": [0, 1.5, 0]},
              {"name": "Mount2", "position": [0.5, 2.5, 0]}]},
            {"name": "Holder", "position": [0, 1.5, 0], "children": [
              {"name": "Root", "components": [{"type": "AudioSource", "clip": "wp_swing"}],
               "children": [{"name": "Mid", "children": [
                {"name": "Blade",
                 "components": [
                  {"type": "Rigidbody", "bodyType": "Kinematic", "fixedRotation": true},
                  {"type": "Animator", "defaultState": "Idle",
                   "controller": [{"name": "Idle", "clip": "wp_idle"},
                                  {"name": "@ACTION@", "clip": "@CLIP@", "next": "Idle"}],
                   "transitions": [{"to": "Idle", "param": "Idle", "equals": true}]},
                  {"type": "@KIND@", "animator": ".", "body": ".", "sprite": "Art",
                   "isWeapon": true, "faceLeft": false@FIELDS@}],
                 "children": [
                  {"name": "Art", "components": [{"type": "SpriteRenderer",
                                                  "sprite": "weapons/jian"}]},
                  {"name": "AtkRange", "layer": "Trigger", "components": [
                    {"type": "BoxCollider", "size": [8, 3], "isTrigger": true},
                    {"type": "TriggerEntity", "wp": ".."}]}@CHILDREN@]}]}]}]}]})";
        Replace(t, "@KIND@", kind);
        Replace(t, "@CLIP@", clip);
        Replace(t, "@ACTION@", fields.find("Attack3") != std::string::npos ? "Attack3" : "Attack");
        Replace(t, "@FIELDS@", fields);
        Replace(t, "@CHILDREN@", extraChildren);
        eng::Assets::AddTemplate(name, eng::Data::Parse(t, "weapon_fixture"));
    }
    static void AddTargetTemplate(const std::string& name, const std::string& colliders) {
        std::string t = R"({"name": "Target", "layer": "Unit",
          "components": [
            {"type": "Rigidbody", "bodyType": "Kinematic", "fixedRotation": true},
            @COLLIDERS@,
            {"type": "Unit", "body": "Body"},
            {"type": "FSM"}],
          "children": [{"name": "Body"}]})";
        Replace(t, "@COLLIDERS@", colliders);
        eng::Assets::AddTemplate(name, eng::Data::Parse(t, "weapon_fixture"));
    }

    // A unit of the template at its feet's point, on a side, with a fresh record.
    Unit& Place(const char* templ, eng::Vec2 at, int side, int attack = 20, int attackSpeed = 100,
                int moveSpeed = 100, int maxHp = 1000) {
        eng::Object* o = scene.Instantiate(templ, {at.x, at.y, 0}, 0, battle.unitTr.get());
        Unit& u = *o->GetComponent<Unit>();
        u.defaultPlayerId = side;
        auto record = std::make_shared<UnitAttributes>();
        record->SetBaseStats(maxHp, attack, 0, 0, attackSpeed, 0, moveSpeed);
        u.SetAttributes(record);
        return u;
    }
    static Weapon& WeaponOf(Unit& u) { return *u.weapon.get(); }
    static int Hp(Unit& u) { return u.attributes->GetHp(); }
    static void MoveTo(Unit& u, eng::Vec2 at) { u.transform().SetPosition({at.x, at.y, 0}); }
    // Runs frames until the condition holds (at most `limit`); returns the frames it took.
    template <class F>
    int FramesUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Frames(1);
        }
        return done() ? limit : -1;
    }

    BattleController& battle;
};

}  // namespace weapon_testing
