#pragma once
// A battlefield for the skill-entity kinds: the fight fixture's battle, library and floating
// texts, with the shipped field templates in their slots, fighters that range triggers see,
// and a passive that notes every hit a unit takes with the time it came.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/damage_flags.hpp"
#include "core/unit_fight_fixture.hpp"
#include "effects/entities/skill_entity.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_layers.hpp"

namespace field_testing {

// One hit as the target's passives saw it, before defence.
struct Hit {
    double gameTime;
    double realTime;
    int amount;
    int flags;
    const Unit* attacker;
    AttackDistance distance;
};

class HitRecorder : public PassiveSkill {
  public:
    std::vector<Hit> hits;
    int OnHit(Unit* attacker, int amount, int flags, AttackDistance distance, Skill*) override {
        hits.push_back(
            {eng::Time::time, eng::Time::unscaledTime, amount, flags, attacker, distance});
        return amount;
    }
};

class FieldTest : public fight_testing::FightTest {
  protected:
    FieldTest() {
        eng::PhysicsLayers::Reload();
        library->effects.resize(TemplateLibrary::kHitEffect + 1);
        library->effects[10] = "FxBoom";
        for (int i = 0; i < 28; ++i) library->images.push_back("image" + std::to_string(i));
        library->skEntitys = {"sk_flame_hood",
                              "",
                              "",
                              "",
                              "",
                              "",
                              "",
                              "sk_poisonous_circle",
                              "sk_caltrop",
                              "sk_lighting_storm",
                              "sk_bomb",
                              "sk_fountain",
                              "",
                              "",
                              "",
                              "",
                              "sk_thunder_power",
                              "sk_thunderous"};
    }
    ~FieldTest() override { eng::Random::ClearScript(); }

    // Runs the battle at a game speed: game time runs that much faster than real time.
    static void SetGameSpeed(float speed) {
        BalanceConfig::gameSpeed = speed;
        eng::Time::timeScale = speed;
    }

    // A fighter standing at the point with the box that range triggers see (as many boxes as
    // asked), a picture 2.4 tall, and a recorder of the hits it takes.
    Unit& Body(int side, eng::Vec2 at, int maxHp = 1000, int boxes = 1) {
        Unit& u = Fighter(side, maxHp);
        u.object().SetLayer(eng::Layers::FromName("Unit"));
        // They stand where the test puts them.
        u.GetComponent<HumanAI>()->SetEnabled(false);
        u.sprite->SetSprite("units/wuxia_idle");
        u.transform().SetPosition({at.x, at.y, 0});
        for (int i = 0; i < boxes; ++i) {
            auto& box = u.object().AddComponent<eng::BoxCollider>();
            box.SetSize({0.9f, 1.2f});
            box.SetOffset({0, 1.2f});
            box.SetTrigger(true);
        }
        u.GetPlayer()->AddUnit(u);
        auto recorder = std::make_shared<HitRecorder>();
        recorder->Bind(u);
        recorders_.push_back(recorder);
        return u;
    }
    // The hits the unit took so far.
    const std::vector<Hit>& HitsOn(const Unit& u) const {
        for (const auto& r : recorders_)
            if (r->owner.get() == &u) return r->hits;
        static const std::vector<Hit> none;
        return none;
    }
    void MoveTo(Unit& u, eng::Vec2 at) { u.transform().SetPosition({at.x, at.y, 0}); }

    // A field from a template at the point, bound to the owner (when given) without a skill.
    template <class Kind>
    Kind& Spawn(const char* templateName, eng::Vec2 at, Unit* owner) {
        eng::Object* o = scene.Instantiate(templateName, eng::Vec3{at.x, at.y, 0});
        Kind* k = o->GetComponent<Kind>();
        EXPECT_NE(k, nullptr) << templateName;
        if (owner) k->Bind(*owner, nullptr);
        return *k;
    }

    // Frames until the game or real clock has advanced by the seconds.
    void GameSeconds(double s) {
        const double end = eng::Time::time + s;
        while (eng::Time::time < end - 1e-6) Frames(1);
    }
    void RealSeconds(double s) {
        const double end = eng::Time::unscaledTime + s;
        while (eng::Time::unscaledTime < end - 1e-6) Frames(1);
    }

    // Every live entity of a kind in the scene.
    template <class Kind>
    std::vector<Kind*> All() {
        std::vector<Kind*> out;
        std::vector<eng::Object*> open(scene.roots().begin(), scene.roots().end());
        while (!open.empty()) {
            eng::Object* o = open.back();
            open.pop_back();
            if (o->IsDestroying()) continue;
            if (Kind* k = o->GetComponent<Kind>()) out.push_back(k);
            for (eng::Object* c : o->children()) open.push_back(c);
        }
        return out;
    }

  private:
    std::vector<std::shared_ptr<HitRecorder>> recorders_;
};

}  // namespace field_testing
