#pragma once
// A battle map for the world pieces: the fight test's battlefield plus the fall whirl and the
// pickup sound in the template library, three drop points and the world's texts.
#include <memory>

#include "battle/battle_controller.hpp"
#include "battle/world/drop_area.hpp"
#include "battle/world/recover_item.hpp"
#include "combat/states/fsm.hpp"
#include "core/text_table.hpp"
#include "core/unit_fight_fixture.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/assets.hpp"
#include "engine/core/data.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace world_testing {

class WorldTest : public fight_testing::FightTest {
  protected:
    static constexpr const char* kWhirl = "WorldTestWhirl";

    WorldTest() {
        eng::Assets::AddTemplate(
            kWhirl,
            eng::Data::Parse(R"({"name": "WorldTestWhirl", "scale": [1.5, 2, 1]})", "test"));
        library->effects[DropArea::kFallEffect] = kWhirl;
        library->audios.resize(4);
        pickupSound = &scene.CreateObject("pickup sound")->AddComponent<eng::AudioSource>();
        library->audios[RecoverItem::kPickupAudio] = pickupSound;
        drops = scene.CreateObject("Drops");
        for (float x : {10.0f, 20.0f, 30.0f})
            scene.CreateObject("point", drops)->transform().SetPosition({x, 5, 0});
        battle->dropPointsTr = drops;
    }

    // A fighter that a trigger can see: a moving body and its own box.
    Unit& Body(int side, int maxHp, int hp, const std::string& name = "fighter") {
        Unit& u = Fighter(side, maxHp, name);
        u.attributes->hp = hp;
        u.entityCollider = &u.object().AddComponent<eng::BoxCollider>();
        Frames(1);  // the physics takes the new body in
        return u;
    }
    eng::Collider* ColliderOf(Unit& u) { return u.entityCollider.get(); }

    eng::Object* drops = nullptr;
    eng::AudioSource* pickupSound = nullptr;
};

}  // namespace world_testing
