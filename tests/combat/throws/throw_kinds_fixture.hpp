#pragma once
// Fighters and a shelf for the thrown kinds: the fighters of the state-machine tests (attack
// 7, inner power 9, kinematic boxes, real triggers), the shipped templates of the kinds, a
// counted hit effect in effect slot 23, and the shipped fields in the skill-entity slots the
// balls fill.
#include <memory>
#include <string>

#include "../fsm_fixture.hpp"
#include "combat/states/hitback_state.hpp"
#include "combat/throws/throw.hpp"
#include "core/template_library.hpp"
#include "effects/entities/skill_entity.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"
#include "engine/physics/rigidbody.hpp"
#include "skills/perks/perk_system.hpp"

namespace throws_testing {

using fsm_testing::Fighter;

// Answers every thrown object the way the deflecting traits do: dispel (0) or knock back (1).
class ThrowAnswer : public PassiveSkill {
  public:
    explicit ThrowAnswer(int how) : how_(how) {}
    void Tick() override {}
    int OnThrowHit(Throw& t) override {
        ++answers;
        if (how_ == 0)
            t.Dispel();
        else
            t.Back();
        return 1;
    }
    int answers = 0;

  private:
    int how_;
};

inline int CountNamed(const eng::Scene& scene, const std::string& name) {
    int n = 0;
    for (eng::Object* o : scene.roots())
        if (o->name() == name && !o->IsDestroying()) ++n;
    return n;
}

class ThrowKindsTest : public fsm_testing::FsmTest {
  protected:
    static constexpr const char* kSwordHit = "ThrowKindsSwordHit";

    ThrowKindsTest() {
        PerkSystem::ResetInstance();
        eng::Assets::AddTemplate(kSwordHit,
                                 eng::Data::Parse(R"({"name": "ThrowKindsSwordHit"})", "test"));
        TemplateLibrary& library = *TemplateLibrary::instance;
        library.effects[23] = kSwordHit;
        library.skEntitys.assign(20, eng::TemplateRef());
        library.skEntitys[SkillEntity::kPoisonousCircle] = "sk_poisonous_circle";
        library.skEntitys[SkillEntity::kFountain] = "sk_fountain";
        library.skEntitys[SkillEntity::kThunderPower] = "sk_thunder_power";
    }
    ~ThrowKindsTest() override { PerkSystem::ResetInstance(); }

    template <class T>
    T* Make(const char* templ, eng::Vec3 at) {
        eng::Object* o = scene.Instantiate(templ, at);
        T* t = o->GetComponent<T>();
        EXPECT_NE(t, nullptr) << templ;
        return t;
    }
    // A fighter that a push moves: dynamic, without gravity, of mass 1.
    eng::Rigidbody& Loose(Fighter& f) {
        auto* body = f.unit->GetComponent<eng::Rigidbody>();
        body->SetBodyType(eng::Rigidbody::BodyType::Dynamic);
        body->SetGravityScale(0);
        body->SetMass(1);
        return *body;
    }
    // The owner becomes the battle unit holding the bits in the perk mask.
    void GivePerk(Unit& u, int PerkSystem::*mask, int bits) {
        battle->btlUnit = &u;
        PerkSystem::GetInstance().*mask |= bits;
    }
    // The first skill entity of the kind in the scene, or none.
    template <class T = SkillEntity>
    T* Field() {
        for (eng::Object* o : scene.roots())
            if (!o->IsDestroying())
                if (auto* p = o->GetComponent<T>()) return p;
        return nullptr;
    }
    static bool InHitback(Fighter& f) { return f.unit->GetFSM()->HasActiveState<HitbackState>(); }
    static float X(const eng::Component& c) { return c.transform().position().x; }
    static float Y(const eng::Component& c) { return c.transform().position().y; }
    template <class Pred>
    int FramesUntil(Pred done, int limit = 1200) {
        for (int n = 1; n <= limit; ++n) {
            Frames(1);
            if (done()) return n;
        }
        return -1;
    }
};

}  // namespace throws_testing
