#pragma once
// Fighters for the state machine and thrown-object tests: a unit on a kinematic body with its
// entity box, an attack range that reports contacts to its state machine, and an animator
// whose attack and spell clips raise the strike and spell events.
#include <memory>
#include <string>
#include <vector>

#include "combat/states/attack_state.hpp"
#include "combat/states/fsm.hpp"
#include "combat/unit_anim_call_back.hpp"
#include "core/core_fixture.hpp"
#include "core/template_library.hpp"
#include "effects/passive/passive_skill.hpp"
#include "engine/animation/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collider.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/core/time.hpp"
#include "skills/active_skill.hpp"

namespace fsm_testing {

// Stands in for the range trigger of a unit template: every contact of the attack box goes to
// the state machine, as the range trigger does for the child named as the attack range.
class AttackRangeRelay : public eng::Component {
  public:
    eng::Handle<FSM> fsm;
    void OnTriggerEnter(eng::Collider* other) override {
        if (FSM* m = fsm.get()) m->OnUnitEnter(other);
    }
    void OnTriggerExit(eng::Collider* other) override {
        if (FSM* m = fsm.get()) m->OnUnitExit(other);
    }
};

// A state machine that counts the targets its scan offers.
class CountingFSM : public FSM {
  public:
    int offers = 0;
    bool TryAttack(Unit* unit) override {
        ++offers;
        return FSM::TryAttack(unit);
    }
};

// Every hit that reaches the unit past its dodge roll.
struct Hit {
    int amount;
    int flags;
    AttackDistance distance;
    float time;
};
class HitLog : public PassiveSkill {
  public:
    std::vector<Hit> hits;
    void Tick() override {}
    int OnHit(Unit* /*attacker*/, int amount, int flags, AttackDistance distance,
              Skill* /*skill*/) override {
        hits.push_back({amount, flags, distance, static_cast<float>(eng::Time::time)});
        return amount;
    }
};

// An active skill that records what the state machine asks of it. Like the real kinds, a
// skill that takes the unit over plays the spell in its own start.
class ProbeSkill : public ActiveSkill {
  public:
    bool refuse = false;
    int begins = 0, ticks = 0, endCasts = 0, stateExits = 0, spellStarts = 0;
    bool BeginCast(Unit* castTarget) override {
        ++begins;
        if (refuse) return false;
        ActiveSkill::BeginCast(castTarget);
        if (usesSkillState)
            if (Unit* u = owner.get()) u->PlayAction(ActionType::Spell);
        return true;
    }
    void Tick() override { ++ticks; }
    void EndCast() override {
        ++endCasts;
        ActiveSkill::EndCast();
    }
    void OnStateExit() override { ++stateExits; }
    void OnSpellStart() override { ++spellStarts; }
};

struct Fighter {
    Unit* unit = nullptr;
    CountingFSM* fsm = nullptr;
    eng::Animator* anim = nullptr;
    std::shared_ptr<HitLog> log;
};

class FsmTest : public core_testing::CoreTest {
  protected:
    FsmTest() {
        battle = &StartBattle(nullptr);
        eng::Time::timeScale = 1;
        // The scene's shelf: every effect slot a silent spark, every sound slot silent, so
        // the states that spawn numbered effects or play numbered sounds find them.
        eng::Object* shelf = scene.CreateObject("library");
        auto& library = shelf->AddComponent<TemplateLibrary>();
        library.effects.assign(30, eng::TemplateRef("throw_fsm_spark"));
        for (int i = 0; i < 8; ++i)
            library.audios.push_back(&shelf->AddComponent<eng::AudioSource>());
        TemplateLibrary::instance = &library;
    }
    ~FsmTest() override {
        BattleController::instance = nullptr;
        TemplateLibrary::instance = nullptr;
    }

    // Attack 7, inner power 9, no defence, no critical hits, no dodge; standing still even
    // while it walks.
    Fighter MakeFighter(int side, eng::Vec3 at, const std::string& name = "fighter",
                        int attackSpeed = 0, float rangeWidth = 4) {
        Fighter f;
        eng::Object* o = scene.CreateObject(name);
        o->transform().SetPosition(at);
        o->SetLayer(eng::Layers::FromName("Unit"));
        o->AddComponent<eng::Rigidbody>().SetBodyType(eng::Rigidbody::BodyType::Kinematic);
        auto& box = o->AddComponent<eng::BoxCollider>();
        box.SetSize({1, 2});
        box.SetTrigger(true);
        f.unit = &o->AddComponent<Unit>();
        f.unit->attributes = std::make_shared<UnitAttributes>();
        f.unit->attributes->SetBaseStats(100, 7, 0, 0, attackSpeed, 9, 0);
        f.unit->attributes->crtBase = 0;
        f.unit->SetPlayer(PlayerRegistry::GetInstance().GetPlayers()[std::size_t(side)].get());
        f.fsm = &o->AddComponent<CountingFSM>();

        eng::Object* range = scene.CreateObject(Unit::kAttackChild, o);
        range->SetLayer(eng::Layers::FromName("Trigger"));
        auto& rangeBox = range->AddComponent<eng::BoxCollider>();
        rangeBox.SetSize({rangeWidth, 2});
        rangeBox.SetTrigger(true);
        range->AddComponent<AttackRangeRelay>().fsm = f.fsm;
        f.unit->atkCollider = &rangeBox;

        eng::Object* art = scene.CreateObject("Anim", o);
        f.anim = &art->AddComponent<eng::Animator>();
        f.anim->AddState({"Idle", "test_fsm_pose", "", 1});
        f.anim->AddState({"Walk", "test_fsm_pose", "", 1});
        f.anim->AddState({"Attack", "test_fsm_attack", "", 1});
        f.anim->AddState({"Spell", "test_fsm_spell", "", 1});
        art->AddComponent<UnitAnimCallBack>().mFSM = f.fsm;
        f.unit->animator = f.anim;

        f.log = std::make_shared<HitLog>();
        f.unit->psvSkills.push_back(f.log);
        return f;
    }

    std::shared_ptr<ProbeSkill> MakeSkill(Unit& owner, bool takesUnitOver) {
        auto s = std::make_shared<ProbeSkill>();
        s->owner = &owner;
        s->usesSkillState = takesUnitOver;
        s->usesEnergy = false;
        return s;
    }

    static int Hp(const Fighter& f) { return f.unit->attributes->hp; }

    BattleController* battle = nullptr;
};

}  // namespace fsm_testing
