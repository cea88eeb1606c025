#pragma once
// Units of the shipped templates on a real map for the control-state tests: a long ground
// place, a ledge above it, the scene's shelf with the star and dust effects and sounds, and
// real physics, animators and routines at fixed steps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/battle_controller.hpp"
#include "battle/battle_fixture.hpp"
#include "combat/ai/human_ai.hpp"
#include "combat/states/fsm.hpp"
#include "core/player_registry.hpp"
#include "core/template_library.hpp"
#include "core/unit.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/edge_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "skills/perks/perk_system.hpp"

namespace states_testing {

class StatesTest : public battle_testing::BattleTest {
  protected:
    static constexpr float kLedgeY = 4;

    StatesTest() {
        eng::Object* shelf = scene.CreateObject("Library");
        library = &shelf->AddComponent<TemplateLibrary>();
        library->effects.assign(TemplateLibrary::kHitEffect + 1, eng::TemplateRef());
        library->effects[0] = "FxLandDust";
        library->effects[15] = "FxStars";
        library->effects[TemplateLibrary::kHitEffect] = "FxHit";
        for (int i = 0; i < 5; ++i)
            library->audios.push_back(&scene.CreateObject("Audio" + std::to_string(i), shelf)
                                           ->AddComponent<eng::AudioSource>());
        TemplateLibrary::instance = library;
        battle = &MakeBattle();
        camera = scene.CreateObject("Camera", &battle->object());
        battle->mCamera = &camera->AddComponent<eng::Camera>();
        Frames(1);
        ground = AddPlace("Ground", {{-60, 0}, {60, 0}});
        ledge = AddPlace("Ledge", {{14, kLedgeY}, {24, kLedgeY}});
        battle->BuildPlaces();
        eng::PhysicsWorld::Of(scene).Sync();
        eng::Time::timeScale = 1;
    }
    ~StatesTest() override { TemplateLibrary::instance = nullptr; }

    eng::Object* AddPlace(const std::string& name, std::vector<eng::Vec2> points) {
        eng::Object* place = scene.CreateObject(name, battle->placeTr.get());
        scene.CreateObject(BattleController::kEdgeChildName, place)
            ->AddComponent<eng::EdgeCollider>()
            .SetPoints(std::move(points));
        return place;
    }
    MapPlace* Place(int i) { return battle->plcInfoList.at(std::size_t(i)).get(); }

    // A unit of a shipped template with its feet at the point, its brain off, and a record
    // that neither dodges, blocks nor strikes critically.
    Unit& Spawn(const char* templ, eng::Vec2 at, int side, int attack = 10, int hp = 1000) {
        eng::Object* o = scene.Instantiate(templ, {at.x, at.y, 0}, 0, battle->unitTr.get());
        Unit& u = *o->GetComponent<Unit>();
        u.defaultPlayerId = side;
        auto record = std::make_shared<UnitAttributes>();
        record->SetBaseStats(hp, attack, 0, 0, 0, 0, 100);
        record->crtBase = 0;
        u.SetAttributes(record);
        if (HumanAI* ai = u.GetComponent<HumanAI>()) ai->SetEnabled(false);
        return u;
    }
    // The player's fighter, as the battle unit.
    Unit& Hero(eng::Vec2 at = {0, 0.02f}) {
        Unit& u = Spawn("WuXia", at, 0);
        battle->btlUnit = &u;
        return u;
    }
    static FSM& Fsm(Unit& u) { return *u.GetFSM(); }
    static int Hp(Unit& u) { return u.attributes->hp; }
    static float Y(Unit& u) { return u.transform().position().y; }
    static float X(Unit& u) { return u.transform().position().x; }
    // Frames until the predicate holds (at most `limit`); how many it took, or -1.
    template <class Pred>
    int FramesUntil(Pred done, int limit = 1200) {
        for (int n = 1; n <= limit; ++n) {
            Frames(1);
            if (done()) return n;
        }
        return -1;
    }

    TemplateLibrary* library = nullptr;
    BattleController* battle = nullptr;
    eng::Object* camera = nullptr;
    eng::Object* ground = nullptr;
    eng::Object* ledge = nullptr;
};

}  // namespace states_testing
