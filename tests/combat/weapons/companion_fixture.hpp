#pragma once
// Owners with a companion weapon hovering by them (at their second mount point), plain
// targets, and a template library holding what the companions spawn: a bolt line in the
// lightning slot and two beams in the turret slots. Real animator, physics and triggers.
#include <string>

#include "core/template_library.hpp"
#include "effects/entities/laser.hpp"
#include "effects/entities/skill_entity.hpp"
#include "weapon_fixture.hpp"

namespace weapon_testing {

struct Stats {
    int attack = 20;
    int innerPower = 0;
    int innerDefence = 0;
    int attackSpeed = 100;
    int moveSpeed = 100;
    int maxHp = 1000;
    int externalDefence = 0;
};

class CompanionTest : public WeaponTest {
  protected:
    CompanionTest() {
        eng::Assets::AddTemplate("WtBolt", eng::Data::Parse(R"({"name": "Bolt", "components": [
            {"type": "LineEffect", "width": 0.1, "segments": 6, "jitter": 0.3}]})",
                                                           "companion_fixture"));
        for (const char* name : {"WtLaser", "WtLaserStrong"})
            eng::Assets::AddTemplate(name, eng::Data::Parse(std::string(R"({"name": ")") + name + R"(",
              "components": [{"type": "Rigidbody", "bodyType": "Kinematic"},
                             {"type": "Laser", "renderer": "Beam", "collider2D": "Beam"}],
              "children": [{"name": "Beam", "layer": "Trigger", "components": [
                {"type": "SpriteRenderer", "sprite": "white", "drawMode": "Tiled",
                 "size": [1, 0.5], "pivot": [0, 0.5]},
                {"type": "BoxCollider", "size": [1, 0.5], "offset": [0.5, 0], "isTrigger": true},
                {"type": "TriggerEntity"}]}]})",
                                                            "companion_fixture"));
        auto& shelf = scene.CreateObject("Library")->AddComponent<TemplateLibrary>();
        shelf.effects.assign(TemplateLibrary::kHitEffect + 1, eng::TemplateRef());
        shelf.effects[TemplateLibrary::kLightningLine] = "WtBolt";
        shelf.effects[TemplateLibrary::kDeathEffect] = "FxDeath";
        shelf.skEntitys.assign(SkillEntity::kHorn + 1, eng::TemplateRef());
        shelf.skEntitys[SkillEntity::kTurretLaser] = "WtLaser";
        shelf.skEntitys[SkillEntity::kTurretLaserStrong] = "WtLaserStrong";
        TemplateLibrary::instance = &shelf;
    }

    // An owner whose companion is the weapon component `kind` with extra `fields` (a member
    // list starting with a comma, or empty) and a range `range` wide and 3 tall; `extra`
    // adds children (starting with a comma) and `own` components on the companion's object.
    static void AddCompanion(const std::string& name, const std::string& kind,
                             const std::string& fields, float range = 8,
                             const std::string& extra = "", const std::string& own = "") {
        std::string t = R"({"name": "Owner", "layer": "Unit",
          "components": [
            {"type": "Rigidbody", "bodyType": "Kinematic", "fixedRotation": true},
            {"type": "BoxCollider", "size": [1, 2], "offset": [0, 1], "isTrigger": true},
            {"type": "Unit", "body": "Body", "weapon": "Holder/Root/Mid/Companion",
             "mountPos": "Body/Mount", "mountPos2": "Body/Mount2"},
            {"type": "FSM"}],
          "children": [
            {"name": "Body", "children": [
              {"name": "Mount", "position": [0, 1.5, 0]},
              {"name": "Mount2", "position": [0.5, 2.5, 0]}]},
            {"name": "Holder", "position": [0.5, 2.5, 0], "children": [
              {"name": "Root", "components": [{"type": "AudioSource", "clip": "wp_swing"}],
               "children": [{"name": "Mid", "children": [
                {"name": "Companion",
                 "components": [
                  {"type": "Rigidbody", "bodyType": "Kinematic", "fixedRotation": true},
                  {"type": "Animator", "defaultState": "Idle",
                   "controller": [{"name": "Idle", "clip": "wp_idle"}]}@OWN@,
                  {"type": "@KIND@", "animator": ".", "body": ".", "sprite": "Art",
                   "faceLeft": false@FIELDS@}],
                 "children": [
                  {"name": "Art", "components": [{"type": "SpriteRenderer",
                                                  "sprite": "weapons/jian"}]}@RANGE@@CHILDREN@]}]}]}]}]})";
        Replace(t, "@KIND@", kind);
        Replace(t, "@FIELDS@", fields);
        // A range of 0 or less: no range child (the blade meets units with its own box).
        Replace(t, "@RANGE@",
                range <= 0 ? std::string()
                           : R"(, {"name": "AtkRange", "layer": "Trigger", "components": [
                    {"type": "BoxCollider", "size": [)" + std::to_string(range) +
                                 R"(, 3], "isTrigger": true},
                    {"type": "TriggerEntity", "wp": ".."}]})");
        Replace(t, "@CHILDREN@", extra);
        Replace(t, "@OWN@", own);
        eng::Assets::AddTemplate(name, eng::Data::Parse(t, "companion_fixture"));
    }

    Unit& PlaceWith(const char* templ, eng::Vec2 at, int side, const Stats& s) {
        eng::Object* o = scene.Instantiate(templ, {at.x, at.y, 0}, 0, battle.unitTr.get());
        Unit& u = *o->GetComponent<Unit>();
        u.defaultPlayerId = side;
        auto record = std::make_shared<UnitAttributes>();
        record->SetBaseStats(s.maxHp, s.attack, s.externalDefence, s.innerDefence, s.attackSpeed,
                             s.innerPower, s.moveSpeed);
        record->crtBase = 0;  // no critical hits: the tests count exact damage
        u.SetAttributes(record);
        return u;
    }
    template <class W>
    static W& Companion(Unit& u) {
        return *dynamic_cast<W*>(u.weapon.get());
    }
    // Seconds of game time (frame time over the battle's speed) as whole frames.
    static int GameFrames(float seconds) {
        return static_cast<int>(std::ceil(seconds * BalanceConfig::gameSpeed * 60.0f));
    }
};

}  // namespace weapon_testing
